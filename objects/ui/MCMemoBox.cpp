// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/ui/MCMemoBox.h"

#include <QtGui/QFocusEvent>
#include <algorithm>

#include "objects/MCObjectOwner.h"
#include "objects/MCLabel.h"

// CR LF must be replaced before lone CR, or each CR LF would become two breaks; "a\r\nb" becomes
// "a\nb".
QString TmcMemoBox::ToEditorText(const QString& caption) {
  QString s = caption;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Normalising first turns any mix of breaks into exactly one CR LF each.
QString TmcMemoBox::ToCaption(const QString& editorText) {
  QString s = ToEditorText(editorText);
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return s;
}

TmcMemoBox::TmcMemoBox(TMCLabel& label, QWidget* parent)
    : QPlainTextEdit(parent), label_(&label), owner_(label.Designer), ownerAlive_(dynamic_cast<QObject*>(label.Designer)) {
  // The owner can be watched only when it is a QObject; this flag records whether that is the
  // case.
  ownerWatched_ = !ownerAlive_.isNull();
  setObjectName(QStringLiteral("MemoBox"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(0);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, mc::ObjectColor(mc::clMoneyGreen));
  pal.setColor(QPalette::Text, mc::ObjectColor(label.Font().Color));
  setPalette(pal);
  setFont(label.InPlaceEditorFont());
  setPlainText(ToEditorText(label.Caption()));
  // The placeholder caption is selected, so the first keystroke replaces it.
  if (label.Caption() == QLatin1String("Enter contents")) selectAll();
  setGeometry(label.InPlaceEditorRect());
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    TMCLabel* l = Label();
    if (!l) return;
    l->InPlaceTextChanged(ToCaption(toPlainText()));
    setGeometry(l->InPlaceEditorRect());
  });
  show();
  setFocus(Qt::OtherFocusReason);
}

TmcMemoBox::~TmcMemoBox() { Finish(); }

TMCLabel* TmcMemoBox::Label() const {
  // Returns null once editing has finished, the owner is gone, the label has left its owner or is
  // no longer being edited.
  if (!owner_ || (ownerWatched_ && !ownerAlive_) || finished_) return nullptr;
  if (!owner_->OwnsObject(label_)) return nullptr;
  return label_->Editing() ? label_ : nullptr;
}

void TmcMemoBox::Finish() {
  if (finished_) return;
  TMCLabel* l = Label();
  // The flag is set before EndInPlaceEdit, so a re-entrant call returns at once.
  finished_ = true;
  if (l) l->EndInPlaceEdit();
}

void TmcMemoBox::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (finished_) return;
  Finish();
  hide();
  // deleteLater, because the object is still inside its own event handler.
  deleteLater();
}
