#pragma once
// Kinds of design object. The ordinal is the kind tag of object records in streams.
#include <cstdint>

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

// Fill styles, numbered as in object records.
enum TBrushStyle : std::uint8_t {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7,
};

// Outline styles, numbered as in object records.
enum TPenStyle : std::uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6,
};

// Raster modes of an outline pen.
enum TPenMode : std::uint8_t {
  pmBlack = 0,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor,
};

// Horizontal and vertical alignment of text objects, numbered as in object records.
enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TTextLayout : std::uint8_t { tlTop = 0, tlCenter = 1, tlBottom = 2 };

// Word art layouts and arc directions.
enum TWordArtType : std::uint8_t { wtLine = 0, wtArc = 1 };
enum TArcDirection : std::uint8_t { adCW = 0, adCCW = 1 };

// Font style bits as stored in records.
enum TFontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
