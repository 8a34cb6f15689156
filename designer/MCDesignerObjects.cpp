// SPDX-License-Identifier: GPL-2.0-or-later
// The designer's object factory and the objects' calls back into the designer.
#include <QtGui/QPainter>
#include <memory>

#include "designer/MCDesigner.h"

#include <algorithm>
#include "designer/MCEditing.h"
#include "objects/MCLabel.h"
#include "objects/MCObjectKinds.h"

TMCGraphic* TmcDesigner::CreateObject(TObjectType kind) {
  // An unknown kind gives no object, and nothing is added to the design.
  std::unique_ptr<TMCGraphic> object = mc::CreateObjectOfKind(kind);
  if (!object) return nullptr;
  object->SetDesigner(this);
  object->SetZoom(zoom_);
  object->SetRulerUnit(rulerUnit_);
  object->PageId = NewObjectPageId;
  // The raw pointer is taken before the move, because object is empty afterwards.
  TMCGraphic* created = object.get();
  AddObject(std::move(object));
  return created;
}

TMCGraphic* TmcDesigner::CreateObjectInteractive(TObjectType kind, const QRect& r) {
  TMCGraphic* object = CreateObject(kind);
  if (!object) return nullptr;
  // When the creation edit is declined, the object leaves the design again and no undo step is
  // recorded.
  if (!object->Edit(emCreate)) {
    TakeObject(object);  // the returned owner frees it
    return nullptr;
  }
  object->SetBoundsRect(r);
  // Text kinds get a fixed size with word wrap, and their lines are reflowed to the drawn
  // rectangle.
  if (kind == otLabel || kind == otData || kind == otFxLabel) {
    auto* text = static_cast<TMCCustomLabel*>(object);
    text->SetAutoSize(false);
    text->SetWordWrap(true);
    text->ReflowLines();
  }
  object->Show();
  ClearSelection();
  Select(object);
  SetModified(true);
  RecordCreation(object);
  return object;
}

TMCGraphic* TmcDesigner::DrawObjectAt(const QPoint& start, const QPoint& end) {
  const TObjectType kind = DrawObjectType;
  TMCGraphic* object = nullptr;
  if (kind != otNone) {
    const QRect r = mc::DrawnObjectRect(kind, start, end, [this](long double mm) { return MmToPixels(mm); });
    object = CreateObjectInteractive(kind, r);
    // An Fx label made by a single click, where start equals end, is centred. A failed creation
    // gives a null pointer, so the cast also gives null.
    if (auto* fx = dynamic_cast<TMCFxLabel*>(object); fx && start == end) fx->SetAlignment(taCenter);
    // Plain labels go straight into in-place editing once they are selected.
    if (object && object->ObjectKind == otLabel) object->Edit(emInPlace);
    // Single draw mode drops the tool after one attempt, even when creation was declined.
    if (SingleDrawMode) {
      DrawObjectType = otNone;
      Q_EMIT AfterDrawObjectTypeChange(otNone);
    }
  }
  return object;
}

void TmcDesigner::SetDataSource(TmcDataSet* dataSource) {
  // The same source again changes nothing and does not notify any object.
  if (dataSource_ == dataSource) return;
  dataSource_ = dataSource;
  for (TMCGraphic* object : objects_) object->DataSourceChanged();
  // Objects waiting in the history follow too, so that none keeps a source that goes away.
  for (const auto* list : {&undoList_, &redoList_})
    for (const auto& step : *list)
      if (step->Detached)
        for (const auto& entry : step->Detached->Objects)
          if (entry.Object) entry.Object->DataSourceChanged();
}

bool TmcDesigner::OwnsObject(const TMCGraphic* object) const {
  // A linear search of the stacking order, so the cost grows with the object count.
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

void TmcDesigner::InPlaceEditStarted(TMCGraphic& object) {
  // The object being edited leaves the selection, and the designer remembers it as the in-place
  // edit object.
  Deselect(&object);
  InPlaceEditObject = &object;
}

void TmcDesigner::InPlaceEditEnded(TMCGraphic& object) {
  // Clears the pointer only when it still names this object, so ending an edit that was already
  // replaced has no effect.
  if (InPlaceEditObject == &object) InPlaceEditObject = nullptr;
}
