// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The kinds of design object in one table: what a new kind brings (its record tag, its
// names, its drawing tool, the size a single click gives it, its property dialog and the
// factory that makes it) is one row here plus its class. The designer creates objects,
// the file readers pick tags and the main window builds its drawing tools from it.
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

#include "objects/MCObjectTypes.h"

class TMCGraphic;

struct TMCObjectKind {
  TObjectType Kind = otNone;
  // The tag the kind's records carry in design files (arrows are lines, rounded
  // rectangles rectangles, clip art images).
  TObjectType RecordTag = otNone;
  // The kind's name (KindCaption; dialogs add " property").
  QString Caption;
  // The drawing tool: its action's object name, caption and tag (100 + n); no tool
  // when ToolTag is 0.
  QString ToolName;
  QString ToolCaption;
  int ToolTag = 0;
  // Width x height in mm of an object placed with a single click.
  QSizeF DefaultSize;
  // The editor kind of its property dialog (empty: none).
  QString Dialog;
  // Text kinds take their bounds after their fields, since auto size may move them.
  bool TextRecord = false;
  // Makes an object of the kind; empty for kinds whose objects do not exist yet.
  std::function<std::unique_ptr<TMCGraphic>()> Create;
  // The tool exists but is not shown.
  bool ToolHidden = false;
};

namespace mc {
// Every kind, in the order of the drawing tools.
const std::vector<TMCObjectKind>& ObjectKinds();
// The row of a kind; null for kinds that are not design objects (sheet, designer, ...).
const TMCObjectKind* FindObjectKind(TObjectType kind);
// The kind a drawing tool's tag selects (otNone for the select tool and unknown tags).
TObjectType KindOfToolTag(int tag);
// A new object of a kind; null when the kind has no object.
std::unique_ptr<TMCGraphic> CreateObjectOfKind(TObjectType kind);
}  // namespace mc
