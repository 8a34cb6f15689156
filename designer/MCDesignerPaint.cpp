// The design view's drawing: every object through the recording it makes (RecordView) and
// the page drawing of printed pages, then the marks only the design shows.
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <algorithm>
#include <optional>

#include "designer/MCDesigner.h"
#include "objects/MCBarcode.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "objects/MCWordArt.h"
#include "page/mcRecording.h"

namespace {

// The faint marks along the corners of a text box (Length pixels along each edge; 999 draws
// the whole edge).
void PaintTextGuides(QPainter& painter, const QRect& client, const TTextGuides& guides) {
  const int w = client.width(), h = client.height();
  const int l = guides.Length;
  int f, e;
  if (l == 999) {
    f = w - 1;
    e = h - 1;
  } else {
    f = l < w ? l : w - 1;
    e = l < h ? l : h - 1;
  }
  const QColor c = mc::ObjectColor(guides.Color);
  if (f > 0) {
    painter.fillRect(0, 0, f, 1, c);
    painter.fillRect(w - f, 0, f, 1, c);
    painter.fillRect(0, h - 1, f, 1, c);
    painter.fillRect(w - f, h - 1, f, 1, c);
  }
  if (e > 0) {
    painter.fillRect(0, 0, 1, e, c);
    painter.fillRect(w - 1, 0, 1, e, c);
    painter.fillRect(0, h - e, 1, e, c);
    painter.fillRect(w - 1, h - e, 1, e, c);
  }
}

// A barcode whose text gives no symbol: a red cross over the object with the reason.
void PaintBarcodeError(QPainter& painter, const QRect& client, const QString& reason) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(client.adjusted(0, 0, -1, -1));
  painter.drawLine(client.topLeft(), client.bottomRight());
  painter.drawLine(client.topRight(), client.bottomLeft());
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::clamp(client.height() / 6, 8, 14));
  painter.setFont(font);
  painter.drawText(client.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, reason);
  painter.restore();
}

// Why a barcode object shows no symbol (empty for every other object and a good symbol).
QString SymbolError(const TMCGraphic& o) {
  if (const auto* b = dynamic_cast<const TMCBarcode*>(&o)) return b->RenderError();
  if (const auto* b = dynamic_cast<const TMC2DBarcode*>(&o)) return b->RenderError();
  return {};
}

// The part of the painter's surface that can show anything, in its logical coordinates;
// nothing when it is not known (a picture being recorded).
std::optional<QRectF> VisibleArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (!device) return std::nullopt;
  const int type = device->devType();
  if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget) return std::nullopt;
  const QTransform inverse = painter.transform().inverted();
  QRectF area = inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
  if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty())
    area &= inverse.mapRect(QRectF(engine->systemClip().boundingRect()));
  if (painter.hasClipping()) area &= painter.clipBoundingRect();
  return area;
}

// Where an object may draw: its bounds with room for outlines, shadows and overhanging text.
QRect Reach(const TmcViewMapping& view, const TMCGraphic& o) {
  const QRect b = view.Bounds(o).normalized();
  const int m = std::max(b.width(), b.height()) / 2 + std::abs(view.MmToPixels(o.FPenWidth)) + 8;
  return b.adjusted(-m, -m, m, m);
}

// The pen of the reversible frames: dotted, one pixel, inverting what lies under it.
void UseFramePen(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster)
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

// The frame's rectangle through the middle of its edge pixels.
QRectF FrameRect(const QRect& r) {
  const QRect n = r.normalized();
  return QRectF(n.x() + 0.5, n.y() + 0.5, std::max(0, n.width() - 1), std::max(0, n.height() - 1));
}

// One frame at r: a line between the corners its direction names, a rounded rectangle's
// figure, a word art's box with the shape of its text, any other object's rectangle.
void PaintDragFrame(QPainter& painter, const TMCGraphic& o, const QRect& r) {
  painter.save();
  UseFramePen(painter);
  if (const auto* line = dynamic_cast<const TMCLine*>(&o)) {
    // r is the would-be line box as dragged; the ends sit on its corners.
    const auto e = mc::LineEnds(line->LineDirection, r.width(), r.height(), 0);
    painter.drawLine(e[0] + r.topLeft(), e[1] + r.topLeft());
  } else if (const auto* rect = dynamic_cast<const TMCRect*>(&o); rect && rect->IsRound()) {
    painter.drawPath(rect->FigurePath(FrameRect(r)));
  } else if (const auto* art = dynamic_cast<const TMCWordArt*>(&o)) {
    const QRect n = r.normalized();
    painter.drawRect(FrameRect(r));
    const TWordArtLayout l = art->Layout(n.width(), n.height());
    painter.translate(n.topLeft());
    if (art->Art.WordartType == wtLine) {
      painter.drawPolygon(l.TextBox);
    } else if (!l.Empty) {
      const int rad = l.Radius, inner = l.Radius - l.TextHeight;
      const QRect outerBox(0, 0, 2 * rad, 2 * rad);
      const QRect innerBox(rad - inner, rad - inner, 2 * inner, 2 * inner);
      if (l.FullCircle) {
        painter.drawEllipse(outerBox);
        if (inner > 0) painter.drawEllipse(innerBox);
      } else {
        const int start = l.SpanEnd * 16 / 10, span = (l.SpanStart - l.SpanEnd) * 16 / 10;
        painter.drawPie(outerBox, start, span);
        if (inner > 0) painter.drawArc(innerBox, start, span);
      }
    }
  } else {
    painter.drawRect(FrameRect(r));
  }
  painter.restore();
}

}  // namespace

void TmcDesigner::PaintDragFrames(QPainter& painter, const TDragTrack& track) const {
  for (const QRect& r : track.Frames()) PaintDragFrame(painter, track.Object(), r);
}

TmcDesigner::TViewResolution TmcDesigner::ViewResolution() const {
  const long long zoomed = static_cast<long long>(PixelsPerInch()) * std::max(1, zoom_);
  if (zoomed % 100 == 0) return {static_cast<int>(std::max(1LL, zoomed / 100)), 1.0};
  const int ppi = static_cast<int>((zoomed + 99) / 100);
  return {ppi, static_cast<double>(zoomed) / 100.0 / ppi};
}

void TmcDesigner::ObjectRepaint(TMCGraphic& object) {
  if (const auto it = views_.find(&object); it != views_.end()) it->second.Stale = true;
  Q_EMIT Repaint();
}

const TmcRecording& TmcDesigner::ViewRecording(TMCGraphic& object) {
  TViewRecord& v = views_[&object];
  if (!v.Recording) v.Recording = std::make_shared<TmcRecording>();
  const TViewKey key{object.FLeft,     object.FTop, object.FWidth, object.FHeight,
                     object.FPenWidth, object.Pen,  object.Brush};
  if (v.Stale || !(v.Key == key)) {
    object.RecordView(v.Recording->Restart());
    v.Stale = false;
    v.Key = key;
  }
  return *v.Recording;
}

void TmcDesigner::DrawObject(QPainter& painter, TMCGraphic& object, const TViewResolution& resolution) {
  const TmcRecording& recording = ViewRecording(object);
  if (recording.Empty()) return;
  if (resolution.Scale == 1) {
    recording.Draw(painter, resolution.Ppi, QPoint(scrollX_, scrollY_));
    return;
  }
  painter.save();
  painter.translate(-scrollX_, -scrollY_);
  painter.scale(resolution.Scale, resolution.Scale);
  recording.Draw(painter, resolution.Ppi, QPoint(0, 0));
  painter.restore();
}

void TmcDesigner::PaintDesignMarks(QPainter& painter, TMCGraphic& object) {
  auto* art = dynamic_cast<TMCWordArt*>(&object);
  const bool textGuides = ShowTextGuides && !art && dynamic_cast<const TMCCustomLabel*>(&object);
  const bool artGuides = art && art->Art.ShowGuide && art->Art.WordartType == wtArc;
  const QString error = SymbolError(object);
  if (!textGuides && !artGuides && error.isEmpty()) return;
  const QRect bounds = Mapping().Bounds(object);
  if (bounds.width() <= 0 || bounds.height() <= 0) return;
  const QRect client(0, 0, bounds.width(), bounds.height());
  painter.save();
  painter.translate(bounds.topLeft());
  painter.setClipRect(client, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (textGuides) PaintTextGuides(painter, client, TextGuides());
  if (artGuides) PaintWordArtGuides(painter, art->Layout(client.width(), client.height()), art->Art);
  if (!error.isEmpty()) PaintBarcodeError(painter, client, error);
  painter.restore();
}

void TmcDesigner::PaintObject(QPainter& painter, TMCGraphic& object) {
  if (!object.Visible()) return;
  if (!OwnsObject(&object)) {
    TmcRecording recording;
    object.RecordView(recording.Restart());
    const TViewResolution r = ViewResolution();
    painter.save();
    painter.translate(-scrollX_, -scrollY_);
    painter.scale(r.Scale, r.Scale);
    recording.Draw(painter, r.Ppi, QPoint(0, 0));
    painter.restore();
  } else {
    DrawObject(painter, object, ViewResolution());
  }
  PaintDesignMarks(painter, object);
}

void TmcDesigner::Paint(QPainter& painter) {
  if (!Sheet.Visible()) return;
  RebuildLabelRegion();
  Sheet.PaintFace(painter, labelRegion_, zoom_, PixelsPerInch(), scrollX_, scrollY_);
  painter.save();
  if (clipToLabel_) painter.setClipPath(labelRegion_);
  const TViewResolution resolution = ViewResolution();
  const std::optional<QRectF> area = VisibleArea(painter);
  const TmcViewMapping view = Mapping();
  for (TMCGraphic* o : objects_) {
    if (!o->Visible()) continue;
    // Objects out of sight are not drawn (nor recorded again until they come into sight).
    if (area && !QRectF(Reach(view, *o)).intersects(*area)) continue;
    DrawObject(painter, *o, resolution);
    PaintDesignMarks(painter, *o);
  }
  painter.restore();
  PaintOverlays(painter);  // drag frames are not clipped to the label
}
