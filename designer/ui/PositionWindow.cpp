/*
 * Builds and drives the position and alignment tool window. The constructor lays out the four
 * geometry fields in two rows and the eight align buttons below them. It wires each button to the
 * Align callback with its code, and Ctrl+Z to the Undo callback. Four designer signals all call
 * Refresh, which shows the single selected object's millimetre geometry (divided by 25.4 when the
 * ruler is in inches) and re-enables the buttons. When shown, the window is moved by
 * PlacePositionWindow against the design area's screen rectangle, and closing it emits Closed.
 */
#include "designer/ui/PositionWindow.h"

#include <QtGui/QCloseEvent>
#include <algorithm>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "base/Environment.h"
#include "designer/MCDesigner.h"

namespace {

// Tooltip text for each alignment code; 12 and 22 share a text, and every code not listed here
// gets the default.
QString HintOf(int code) {
  switch (code) {
    case 11:
      return QStringLiteral("Alignment Left");
    case 12:
    case 22:
      return QStringLiteral("Alignment Center");
    case 13:
      return QStringLiteral("Alignment Right");
    case 14:
      return QStringLiteral("Alignment Horizontal");
    case 21:
      return QStringLiteral("Alignment Top");
    case 23:
      return QStringLiteral("Alignment Bottom");
    default:
      return QStringLiteral("Alignment Vertical");
  }
}

// A small picture of what the button does: a guide line and two bars placed against it,
// or three boxes evenly spaced.
QIcon AlignIcon(int code) {
  // Example for code 12 (horizontal, centre): the guide line is at x = 7, and bars of length 12
  // and 8 start at 8 - 6 = 2 and 8 - 4 = 4, both centred on 8. For kind 3 they start at 14 - len,
  // so they end at 14. Kind 4 draws three 4-pixel boxes at 1, 6 and 11.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const bool horizontal = code < 20;  // the first row moves objects left and right
  const int kind = code % 10;         // 1 start, 2 centre, 3 end, 4 equal
  auto bar = [&](int along, int length, int across) {
    // along: position on the alignment axis; across: position on the other axis.
    if (horizontal)
      p.fillRect(QRect(along, across, length, 3), QColor(0x30, 0x60, 0xB0));
    else
      p.fillRect(QRect(across, along, 3, length), QColor(0x30, 0x60, 0xB0));
  };
  if (kind == 4) {
    for (int i = 0; i < 3; ++i) {
      if (horizontal)
        p.fillRect(QRect(1 + i * 5, 5, 4, 6), QColor(0x30, 0x60, 0xB0));
      else
        p.fillRect(QRect(5, 1 + i * 5, 6, 4), QColor(0x30, 0x60, 0xB0));
    }
    return QIcon(pm);
  }
  const int guide = kind == 1 ? 1 : kind == 2 ? 7 : 14;
  p.setPen(Qt::black);
  if (horizontal)
    p.drawLine(guide, 0, guide, 15);
  else
    p.drawLine(0, guide, 15, guide);
  const int lengths[2] = {12, 8};
  for (int i = 0; i < 2; ++i) {
    const int len = lengths[i];
    const int start = kind == 1 ? 2 : kind == 2 ? 8 - len / 2 : 14 - len;
    bar(start, len, 3 + i * 6);
  }
  return QIcon(pm);
}

}  // namespace

// The fields go in rows i / 2 and columns (i % 2) * 2 + 1, so X and Y share the first row and W
// and H the second. The button grid takes row 2 across all four columns. Its rows are i / 4, so
// codes 11 to 14 fill the first row and 21 to 24 the second. The fields are created read-only.
TfmPosition::TfmPosition(TmcDesigner* designer, QWidget* designArea, QWidget* parent)
    // A tool window of the main window: above it, not above every other program.
    : QWidget(parent, Qt::Tool), designer_(designer), designArea_(designArea) {
  setObjectName(QStringLiteral("fmPosition"));
  setWindowTitle(QStringLiteral("Position & Aligntment"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  const char* names[4] = {"edX", "edY", "edW", "edH"};
  const char* captions[4] = {"X:", "Y:", "W:", "H:"};
  QLineEdit** fields[4] = {&EditX, &EditY, &EditW, &EditH};
  for (int i = 0; i < 4; ++i) {
    auto* caption = new QLabel(QLatin1String(captions[i]), this);
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(names[i]));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFixedWidth(72);
    caption->setBuddy(field);
    *fields[i] = field;
    grid->addWidget(caption, i / 2, (i % 2) * 2);
    grid->addWidget(field, i / 2, (i % 2) * 2 + 1);
  }
  auto* buttons = new QGridLayout;
  buttons->setSpacing(2);
  for (size_t i = 0; i < kAlignCodes.size(); ++i) {
    const int code = kAlignCodes[i];
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("btnAlign%1").arg(code));
    b->setProperty("tag", code);
    b->setToolTip(HintOf(code));
    b->setIcon(AlignIcon(code));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, code] {
      if (Align) Align(code);
    });
    AlignButtons[i] = b;
    buttons->addWidget(b, static_cast<int>(i / 4), static_cast<int>(i % 4));
  }
  grid->addLayout(buttons, 2, 0, 1, 4);

  auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
  connect(undo, &QShortcut::activated, this, [this] {
    if (Undo) Undo();
  });

  connect(designer_, &TmcDesigner::AfterSelectedChange, this, &TfmPosition::Refresh);
  connect(designer_, &TmcDesigner::ChangeModified, this, &TfmPosition::Refresh);
  connect(designer_, &TmcDesigner::RulerChanged, this, &TfmPosition::Refresh);
  connect(designer_, &TmcDesigner::Repaint, this, &TfmPosition::Refresh);
  // Align is still empty at this point, so UpdateButtons disables every button; they are enabled
  // only by a Refresh after Align has been assigned.
  ClearPosition();
  UpdateButtons();
  // Wide enough for the whole caption beside the title bar's buttons.
  setMinimumWidth(std::max(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + 96));
}

// Linear search over the eight codes; a code not in kAlignCodes gives nullptr.
QToolButton* TfmPosition::AlignButton(int code) const {
  for (size_t i = 0; i < kAlignCodes.size(); ++i)
    if (kAlignCodes[i] == code) return AlignButtons[i];
  return nullptr;
}

// Example: 12.3456 shows as "12.346". A tiny negative value such as -0.0004 rounds to "-0.000",
// which is shown as "0.000" instead.
QString TfmPosition::FormatLength(long double value) {
  QString s = QString::number(static_cast<double>(value), 'f', 3);
  if (s == QLatin1String("-0.000")) s = QStringLiteral("0.000");
  return s;
}

// A field that already shows the text and state is left alone, so frequent calls to Refresh (one
// per Repaint) don't rewrite it.
void TfmPosition::SetField(QLineEdit* field, const QString& text, bool enabled) {
  if (field->text() != text) field->setText(text);
  if (field->isEnabled() != enabled) field->setEnabled(enabled);
}

void TfmPosition::ClearPosition() {
  const QString zero = FormatLength(0);
  for (QLineEdit* f : {EditX, EditY, EditW, EditH}) SetField(f, zero, false);
}

// Fields are filled only for exactly one selected entry that has an object; none or several
// selected show disabled zeros. Example: an FWidth of 50.8 mm shows as 2.000 in inches.
void TfmPosition::Refresh() {
  const auto& selection = designer_->Selection();
  if (selection.size() == 1 && selection.front().Object) {
    const TMCGraphic* o = selection.front().Object;
    const bool inch = designer_->RulerUnit() == ruInch;
    auto unit = [inch](long double mm) { return inch ? mm / 25.4L : mm; };
    SetField(EditX, FormatLength(unit(o->FLeft)), true);
    SetField(EditY, FormatLength(unit(o->FTop)), true);
    SetField(EditW, FormatLength(unit(o->FWidth)), true);
    SetField(EditH, FormatLength(unit(o->FHeight)), true);
  } else {
    ClearPosition();
  }
  UpdateButtons();
}

// Equal-spacing codes (ending in 4) need at least three selected items, the others two; without
// Align every button stays disabled.
void TfmPosition::UpdateButtons() {
  const size_t items = designer_->Selection().size();
  for (size_t i = 0; i < kAlignCodes.size(); ++i) {
    const bool equal = kAlignCodes[i] % 10 == 4;
    AlignButtons[i]->setEnabled(Align && items >= (equal ? 3u : 2u));
  }
}

// Nothing moves when the design area has been destroyed (the QPointer is null) or has no screen.
// The area is taken in global coordinates to match frameGeometry, and the window moves only when
// the placement differs from where it is.
void TfmPosition::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!designArea_) return;
  const QScreen* screen = designArea_->screen();
  if (!screen) return;
  const QRect area(designArea_->mapToGlobal(QPoint(0, 0)), designArea_->size());
  const QPoint place = mc::PlacePositionWindow(frameGeometry(), screen->availableGeometry(), area);
  if (place != frameGeometry().topLeft()) move(place);
}

// Closed is emitted after the base handler, which leaves the event accepted, so the window does
// close.
void TfmPosition::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  Q_EMIT Closed();
}
