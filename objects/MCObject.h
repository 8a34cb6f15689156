#pragma once
// Base of every design object.
#include <QtCore/QRect>
#include <QtCore/QString>

#include "app/Editors.h"
#include "objects/MCObjectTypes.h"

class QPainter;
class TmcDesigner;

class TMCGraphic : public mc::TEditable {
 public:
  explicit TMCGraphic(TObjectType kind) : ObjectKind(kind) {}
  ~TMCGraphic() override = default;
  TMCGraphic(const TMCGraphic&) = delete;
  TMCGraphic& operator=(const TMCGraphic&) = delete;

  TObjectType ObjectKind = otNone;
  TmcDesigner* Designer = nullptr;

  // Screen painting in designer client pixels.
  virtual void Paint(QPainter& /*painter*/) {}
  virtual bool HitTest(int /*x*/, int /*y*/) const { return false; }
  QString EditorKind() const override { return {}; }
};
