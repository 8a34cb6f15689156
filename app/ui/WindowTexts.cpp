// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ui/WindowTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include "app/Translations.h"

namespace mc {

namespace {

// Empty text comes back unchanged; any other text is looked up by its UTF-8 form in the "Tessary"
// context, and the source text is returned when no translation exists.
QString T(const QString& text) {
  if (text.isEmpty()) return text;
  return QCoreApplication::translate("Tessary", text.toUtf8().constData());
}

// A caption without its accelerator marks and trailing colon or dots.
QString Plain(QString text) {
  // Example: "&Open (&O)..." loses "(&O)", then the '&', then its trailing dots, leaving "Open";
  // "Name:" becomes "Name".
  text.remove(QRegularExpression(QStringLiteral("\\(&[^)]*\\)")));
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text.trimmed();
}

// Controls that no caption or label describes, by object name.
struct TControlName {
  const char* Object;
  const char* Name;
};
// Object names must match exactly; the first entry that matches wins.
const TControlName kControlNames[] = {
    {"Designer", "Design"},          {"KeySink", "Design"},       {"cbFontName", "Font name"},
    {"cbFontSize", "Font size"},     {"lbProducts", "Products"},  {"lbProductCode", "Label sheets"},
    {"edPrinter1", "Name of printer 1"}, {"edPrinter2", "Name of printer 2"}, {"edPath", "Path"},
    {"dgActiveMember", "Data"},
};

QString KnownName(const QWidget* w) {
  for (const TControlName& n : kControlNames)
    if (w->objectName() == QLatin1String(n.Object)) return QCoreApplication::translate("Tessary", n.Name);
  return QString();
}

}  // namespace

// Only a top-level window with a title gets its title translated.
void TranslateWindowTexts(QWidget* window) {
  if (!window) return;
  if (window->isWindow() && !window->windowTitle().isEmpty()) window->setWindowTitle(T(window->windowTitle()));
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // Prepending the window lets its own tool tip and status tip be translated along with its
  // children.
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!w->toolTip().isEmpty()) w->setToolTip(T(w->toolTip()));
    if (!w->statusTip().isEmpty()) w->setStatusTip(T(w->statusTip()));
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) l->setText(T(l->text()));
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) b->setText(T(b->text()));
    // Group boxes and menus are passed through even with an empty title, which T returns
    // unchanged.
    if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(T(g->title()));
    if (auto* m = qobject_cast<QMenu*>(w)) m->setTitle(T(m->title()));
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) t->setTabText(i, T(t->tabText(i)));
  }
  QList<QAction*> actions = window->findChildren<QAction*>();
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    // Every action found below the window is translated once per walk; separators carry no text
    // and are skipped.
    a->setText(T(a->text()));
    if (!a->statusTip().isEmpty()) a->setStatusTip(T(a->statusTip()));
  }
}

// Builds a map from controls to label text, then walks every widget through a fallback chain of
// names, then copies box names onto the inner line edits of spin and combo boxes.
void NameControls(QWidget* window) {
  if (!window) return;
  // Buddies: labels name the controls they stand for.
  QHash<QWidget*, QString> byLabel;
  for (QLabel* l : window->findChildren<QLabel*>())
    if (l->buddy()) byLabel.insert(l->buddy(), Plain(l->text()));
  for (QFormLayout* form : window->findChildren<QFormLayout*>())
    for (int row = 0; row < form->rowCount(); ++row) {
      auto* label = form->itemAt(row, QFormLayout::LabelRole);
      auto* field = form->itemAt(row, QFormLayout::FieldRole);
      if (!label || !field || !field->widget()) continue;
      if (auto* l = qobject_cast<QLabel*>(label->widget())) byLabel.insert(field->widget(), Plain(l->text()));
    }
  // A label just before a control in a row of a box or grid layout names it.
  auto pair = [&byLabel](QLayoutItem* first, QLayoutItem* second) {
    auto* l = first && first->widget() ? qobject_cast<QLabel*>(first->widget()) : nullptr;
    QWidget* w = second ? second->widget() : nullptr;
    // Pairs from box and grid layouts never override a buddy or form label, and a label beside
    // another label names nothing.
    if (l && w && !qobject_cast<QLabel*>(w) && !byLabel.contains(w) && !Plain(l->text()).isEmpty())
      byLabel.insert(w, Plain(l->text()));
  };
  // Only a label to the left of, or above, its neighbour counts, in the layout's item order.
  for (QBoxLayout* box : window->findChildren<QBoxLayout*>())
    for (int i = 0; i + 1 < box->count(); ++i) pair(box->itemAt(i), box->itemAt(i + 1));
  // Grid cells pair (r, c) with (r, c+1); empty cells give null items, which pair ignores.
  for (QGridLayout* grid : window->findChildren<QGridLayout*>())
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c + 1 < grid->columnCount(); ++c) pair(grid->itemAtPosition(r, c), grid->itemAtPosition(r, c + 1));
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Controls that already have a name are skipped, and so are those with the NoFocus policy
    // (value 0).
    if (!w->accessibleName().isEmpty() || !w->focusPolicy()) continue;
    QString name;
    // Fallback order: button caption, then mapped label, then tool tip, then a small group box's
    // title, then the fixed table, and for tab widgets the tab captions joined with ", ".
    if (auto* b = qobject_cast<QAbstractButton*>(w)) name = Plain(b->text());
    if (name.isEmpty()) name = byLabel.value(w);
    if (name.isEmpty()) name = Plain(w->toolTip());
    // findChildren counts all descendants: a group holding one spin box counts the box and its
    // line edit, which is 2, so the group's title still applies.
    if (name.isEmpty())
      if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()); g && g->findChildren<QWidget*>().size() <= 2)
        name = Plain(g->title());
    if (name.isEmpty()) name = KnownName(w);
    if (name.isEmpty())
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        QStringList pages;
        for (int i = 0; i < tabs->count(); ++i) pages << Plain(tabs->tabText(i));
        name = pages.join(QStringLiteral(", "));
      }
    if (!name.isEmpty()) w->setAccessibleName(name);
  }
  // The editing line of a spin box or an editable combo box is named like its box.
  for (QLineEdit* line : window->findChildren<QLineEdit*>()) {
    // The first loop has already run, so a box named there passes its name on here.
    QWidget* box = line->parentWidget();
    if (!line->accessibleName().isEmpty() || !(qobject_cast<QAbstractSpinBox*>(box) || qobject_cast<QComboBox*>(box)))
      continue;
    QString name = box->accessibleName();
    if (name.isEmpty() && byLabel.contains(box)) name = byLabel.value(box);
    if (name.isEmpty()) name = KnownName(box);
    // As a last resort, the name comes from whatever name Qt's accessibility interface reports for
    // the box.
    if (name.isEmpty())
      if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box)) name = a->text(QAccessible::Name);
    if (!name.isEmpty()) line->setAccessibleName(name);
  }
}

// Filtering the whole application means every object's events pass through eventFilter for as long
// as this object lives.
TWindowTexts::TWindowTexts(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool TWindowTexts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // The dynamic property marks the window, so both walks run on its first Show only and later
    // shows skip them.
    if (w->isWindow() && !w->property("tessaryTexts").toBool()) {
      w->setProperty("tessaryTexts", true);
      TranslateWindowTexts(w);
      NameControls(w);
    }
  }
  // The event is never consumed; it always goes on to its target.
  return QObject::eventFilter(watched, event);
}

}  // namespace mc
