// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ui/HelpPages.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace mc {

namespace {

// Page is a file of the help folder, optionally followed by "#" and an anchor.
struct TWindowPage {
  const char* Window;  // class name without its namespace
  const char* Page;
};

// Several windows share a page, and the lookup takes the first row whose class name matches.
const TWindowPage kPages[] = {
    {"TfmMain", "main.html"},
    {"TfmSelectSheet", "new.html"},
    {"TfmModifySheet", "edit-label.html"},
    {"TfmListEditor", "edit-label.html"},
    {"TfmTextProperty", "properties.html#text"},
    {"TfmWordArtProperty", "properties.html#wordart"},
    {"TfmShapeProperty", "properties.html#shape"},
    {"TfmGradientProperty", "properties.html#gradient"},
    {"TfmTableProperty", "properties.html#table"},
    {"TfmBarcodeProperty", "properties.html#barcode"},
    {"TfmZipBarcodeProperty", "properties.html#zipbarcode"},
    {"Tfm2DBarcodeProperty", "properties.html#barcode2d"},
    {"TfmImageProperty", "properties.html#image"},
    {"TfmPrintRange", "print-range.html"},
    {"TfmSetMargin", "printer-margin.html"},
    {"TfmPreview", "preview.html"},
    {"TfmPrintProg", "preview.html"},
    {"TfrmEnvSet", "options.html"},
    {"TClipArtPathDialog", "clipart.html"},
    {"TfmPosition", "position.html"},
    {"TfmInputData", "data-management.html"},
    {"TfrmAddGroup", "data-management.html"},
    {"TfrmMemberProperty", "data-management.html"},
    {"TfrmManageGroup", "data-management.html"},
    {"TfrmConditionalSearch", "data-management.html"},
    {"TfrmPrintRange", "data-management.html"},
    {"TfrmCreateDatabase", "data-files.html"},
    {"TfrmModifyStructure", "data-files.html"},
    {"TfrmSelectConverted", "data-files.html"},
    {"TfrmDataConversion", "data-files.html"},
    {"TfrmDataSearch", "data-files.html"},
    {"TFirstRunWindow", "first-run.html"},
};

// Walks the class and then its base classes, keeping only the part after the last ':', so
// "mc::TfrmEnvSet" matches "TfrmEnvSet". A subclass of a listed window therefore gets its base's
// page; an empty string means no class in the chain is listed.
QString PageOfClass(const QMetaObject* meta) {
  for (; meta; meta = meta->superClass()) {
    QString name = QString::fromLatin1(meta->className());
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    for (const TWindowPage& p : kPages)
      if (name == QLatin1String(p.Window)) return QString::fromLatin1(p.Page);
  }
  return QString();
}

}  // namespace

QString HelpPageOf(const QWidget* window) {
  // The window's own classes are tried first, then each parent widget's, so a dialog without a
  // page uses its owner's page; a null window gives "index.html".
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (const QString page = PageOfClass(w->metaObject()); !page.isEmpty()) return page;
  return QStringLiteral("index.html");
}

QStringList HelpPagesOfWindows() {
  // Starts with three pages no window names, then adds each table page with its anchor cut off;
  // for example "properties.html#text" adds "properties.html" once.
  QStringList pages{QStringLiteral("index.html"), QStringLiteral("keywords.html"), QStringLiteral("batch.html")};
  for (const TWindowPage& p : kPages) {
    const QString page = QString::fromLatin1(p.Page).section(QLatin1Char('#'), 0, 0);
    if (!pages.contains(page)) pages << page;
  }
  return pages;
}

THelpKey::THelpKey(std::function<void(const QString& page)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {
  // Filters every event of the application; the destructor removes the filter only if the
  // application still exists.
  qApp->installEventFilter(this);
}

THelpKey::~THelpKey() {
  if (qApp) qApp->removeEventFilter(this);
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
  // Only a plain F1 on a widget is taken. The window is the active modal widget, else the active
  // window, else the window of the widget that received the key. The key press is consumed even
  // when open_ is empty.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
    const QWidget* window = QApplication::activeModalWidget();
    if (!window) window = QApplication::activeWindow();
    if (!window) window = static_cast<QWidget*>(watched)->window();
    if (open_) open_(HelpPageOf(window));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace mc
