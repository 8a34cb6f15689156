// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Kinds of design object. The ordinal is the kind tag of object records in streams.
#include <cstdint>

#include "page/mcDrawing.h"

enum TObjectType : std::uint8_t {
  otLabel = 0,
  otMemo = 1,
  otLine = 2,
  otArrow = 3,
  otRect = 4,
  otEllipse = 5,
  otData = 6,
  otBarcode = 7,
  otZipBarcode = 8,
  otImage = 9,
  otWordArt = 10,
  otFxLabel = 11,
  otClipArt = 12,
  otRoundRect = 13,
  otGradRect = 14,
  otTable = 15,
  ot2DBarcode = 16,
  otSheet = 17,
  otDesigner = 18,
  otGroupInfo = 19,
  otNone = 20,
};

enum TRulerUnit : std::uint8_t { ruMM = 0, ruInch = 1 };

// Why an object's Edit is called.
enum TEditMode : int { emCreate = 1, emProperties = 2, emInPlace = 3 };
