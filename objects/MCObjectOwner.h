#pragma once
// What a design object sees of the document it belongs to. The designer implements it;
// objects reach their owner only through here, so that they do not depend on the
// designer's editing, files or windows.
#include "base/MCUtils.h"

class QObject;
class TMCGraphic;
class TMCSheet;
class TmcDataSet;

class TMCObjectOwner {
 public:
  virtual ~TMCObjectOwner() = default;

  // --- view ------------------------------------------------------------------
  virtual int Zoom() const = 0;
  virtual int PixelsPerInch() const = 0;
  virtual int ScrollX() const = 0;
  virtual int ScrollY() const = 0;

  // --- the label the objects stand on (as shown: turned in landscape) ---------
  virtual const TMCSheet& LabelSheet() const = 0;

  // --- data ------------------------------------------------------------------
  // The data set data fields follow (not owned; may be null). Objects hear of a change
  // through TMCGraphic::DataSourceChanged.
  virtual TmcDataSet* DataSource() const = 0;

  // --- what objects tell their owner ----------------------------------------
  // The object must be painted again.
  virtual void ObjectRepaint(TMCGraphic& object) = 0;
  // The object changed the design.
  virtual void ObjectModified(TMCGraphic& object) = 0;
  // The object's grab handles (or its group's) must be placed again.
  virtual void RefreshHandles(TMCGraphic* object) = 0;
  virtual void Deselect(TMCGraphic* object) = 0;

  // --- in-place editing ------------------------------------------------------
  // The widget an in-place editor opens on (null when no window shows the owner).
  virtual QObject* EditSurface() const = 0;
  // Whether the object still belongs to the owner (an open editor checks before it writes).
  virtual bool OwnsObject(const TMCGraphic* object) const = 0;
  virtual void InPlaceEditStarted(TMCGraphic& object) = 0;
  virtual void InPlaceEditEnded(TMCGraphic& object) = 0;
};
