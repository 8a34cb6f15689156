// The designer's object factory and the objects' calls back into the designer.
#include <QtGui/QPainter>
#include <memory>

#include "designer/MCDesigner.h"
#include "designer/MCEditing.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "objects/MCWordArt.h"

TMCGraphic* TmcDesigner::CreateObject(TObjectType kind) {
  std::unique_ptr<TMCGraphic> object;
  switch (kind) {
    case otLabel:
      object = std::make_unique<TMCLabel>();
      break;
    case otMemo:
      object = std::make_unique<TMCMemo>();
      break;
    case otData:
      object = std::make_unique<TMCData>();
      break;
    case otWordArt:
      object = std::make_unique<TMCWordArt>();
      break;
    case otFxLabel:
      object = std::make_unique<TMCFxLabel>();
      break;
    case otLine:
    case otArrow:
      object = std::make_unique<TMCLine>(kind == otArrow);
      break;
    case otRect:
    case otRoundRect:
      object = std::make_unique<TMCRect>(kind == otRoundRect);
      break;
    case otEllipse:
      object = std::make_unique<TMCEllipse>();
      break;
    case otGradRect:
      object = std::make_unique<TMCGradRect>();
      break;
    case otTable:
      object = std::make_unique<TMCTable>();
      break;
    default:
      return nullptr;
  }
  object->SetDesigner(this);
  object->SetZoom(zoom_);
  object->SetRulerUnit(rulerUnit_);
  object->PageId = NewObjectPageId;
  TMCGraphic* created = object.get();
  AddObject(std::move(object));
  return created;
}

TMCGraphic* TmcDesigner::CreateObjectInteractive(TObjectType kind, const QRect& r) {
  TMCGraphic* object = CreateObject(kind);
  if (!object) return nullptr;
  if (!object->Edit(emCreate)) {
    TakeObject(object);  // the returned owner frees it
    return nullptr;
  }
  object->SetBoundsRect(r);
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
  // The undo history records the creation here once the designer keeps one.
  return object;
}

TMCGraphic* TmcDesigner::DrawObjectAt(const QPoint& start, const QPoint& end) {
  const TObjectType kind = DrawObjectType;
  TMCGraphic* object = nullptr;
  if (kind != otNone) {
    const QRect r = mc::DrawnObjectRect(kind, start, end, [this](long double mm) { return MmToPixels(mm); });
    object = CreateObjectInteractive(kind, r);
    if (auto* fx = dynamic_cast<TMCFxLabel*>(object); fx && start == end) fx->SetAlignment(taCenter);
    if (object && object->ObjectKind == otLabel) object->Edit(emInPlace);
    if (SingleDrawMode) {
      DrawObjectType = otNone;
      Q_EMIT AfterDrawObjectTypeChange(otNone);
    }
  }
  return object;
}

void TmcDesigner::SetDataSource(TmcDataSet* dataSource) {
  if (dataSource_ == dataSource) return;
  dataSource_ = dataSource;
  Q_EMIT DataSourceChanged();
}
