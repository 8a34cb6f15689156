/*
 * Builds an edit form for one member row of the address book, with one editor per member field
 * chosen by the field's type, and writes the form back on OK. The constructor puts the member
 * table into append or edit state before the editors are loaded, so the dialog always works on an
 * open record that accept posts and reject cancels. fields_ and editors_ are parallel lists: entry
 * i of one names the field whose editor is entry i of the other. In the address form a delivery
 * choice also fills the delivery fields, and with continuous entry each OK posts the member and
 * opens a new one without closing.
 */
#include "data/ui/frmMemberProperty.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "base/Folders.h"
#include "base/Messages.h"
#include "foreign/ForeignData.h"
#include "data/MemberColumns.h"
#include "data/ui/DataFileWindows.h"
#include "data/ui/MemberGrid.h"
#include "data/ui/DataWindowParts.h"

namespace mc {

using namespace dataui;

// --- Member Property ---------------------------------------------------------

TfrmMemberProperty::TfrmMemberProperty(TmcAddressBook& book, bool adding, bool addressForm, QWidget* parent)
    : QDialog(parent), book_(book), addressForm_(addressForm) {
  setObjectName(QStringLiteral("frmMemberProperty"));
  setWindowTitle(addressForm ? QStringLiteral("Address Entry") : QStringLiteral("Member Property"));
  auto* layout = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* body = new QWidget(scroll);
  auto* form = new QFormLayout(body);
  fields_ = book.MemberFields();
  const TmcMemberTable& members = book.Members();
  for (const QString& name : fields_) {
    // Each name from MemberFields is looked up in the table's field definitions, whose type and
    // size decide the kind and limits of the editor.
    const TmcFieldDef& def = members.Fields()[members.FieldIndex(name)];
    QWidget* editor = nullptr;
    if (def.Type == TmcFieldType::ftBoolean) {
      editor = new QCheckBox(body);
    } else if (def.Type == TmcFieldType::ftMemo) {
      auto* memo = new QPlainTextEdit(body);
      // Memo editors are fixed at four text lines high; for example, a font height of 15 pixels
      // gives 60 pixels.
      memo->setFixedHeight(memo->fontMetrics().height() * 4);
      editor = memo;
    } else {
      auto* line = new QLineEdit(body);
      // A size of 0 or less leaves the length unlimited.
      if (def.Size > 0) line->setMaxLength(def.Size);
      // These kinds are shown but read-only, and StoreEditors and NothingEntered skip read-only
      // line edits, so their values are never written back.
      if (def.Type == TmcFieldType::ftAutoInc || def.Type == TmcFieldType::ftBlob || def.Type == TmcFieldType::ftBytes)
        line->setReadOnly(true);
      editor = line;
    }
    // The object name is the field name, so an editor can be found by name as well as through
    // Editor.
    editor->setObjectName(name);
    form->addRow(name, editor);
    editors_ << editor;
  }
  scroll->setWidget(body);
  layout->addWidget(scroll);
  if (addressForm) {
    Delivery = new QComboBox(this);
    Delivery->addItems({QStringLiteral("House"), QStringLiteral("Company")});
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sort mail:"), this));
    row->addWidget(Delivery);
    row->addStretch();
    layout->addLayout(row);
  }
  Continuous = new QCheckBox(addressForm ? QStringLiteral("연속입력") : QStringLiteral("Continuous"), this);
  // Continuous entry is offered, and checked by default, only when adding; accept tests isHidden,
  // so it never applies when editing.
  Continuous->setChecked(adding);
  Continuous->setVisible(adding);
  layout->addWidget(Continuous);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmMemberProperty::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmMemberProperty::reject);
  resize(480, 560);
  adding_ = adding;
  // The record is opened before LoadEditors, which reads the current row: a new blank row when
  // adding, the existing member otherwise.
  if (adding) book_.AppendMember();
  else book_.Members().Edit();
  // When adding in the address form, the field "존칭" is preset to "귀하" if the table has it;
  // NothingEntered ignores that preset.
  if (adding && addressForm_ && book_.Members().FieldIndex(QStringLiteral("존칭")) >= 0)
    book_.Members().SetValue(QStringLiteral("존칭"), QStringLiteral("귀하"));
  LoadEditors();
}

QWidget* TfrmMemberProperty::Editor(const QString& field) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return editors_[i];
  return nullptr;
}

void TfrmMemberProperty::SetText(const QString& field, const QString& text) {
  QWidget* editor = Editor(field);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) memo->setPlainText(text);
  // Check boxes take only the exact text "True" as checked; any other text, including "true",
  // unchecks them.
  if (auto* box = qobject_cast<QCheckBox*>(editor)) box->setChecked(text == QLatin1String("True"));
}

void TfrmMemberProperty::LoadEditors() {
  const TmcMemberTable& members = book_.Members();
  for (int i = 0; i < fields_.size(); ++i) {
    const QString text = members.DisplayText(fields_[i]);
    if (auto* line = qobject_cast<QLineEdit*>(editors_[i])) line->setText(text);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editors_[i])) memo->setPlainText(text);
    // Check boxes read the raw value, while the text editors read the display text.
    if (auto* box = qobject_cast<QCheckBox*>(editors_[i])) box->setChecked(members.Value(fields_[i]).toBool());
  }
  // Only the display text "회사" selects Company (index 1); any other value, including an empty one,
  // selects House.
  if (Delivery) Delivery->setCurrentIndex(members.DisplayText(QStringLiteral("발송구분")) == QStringLiteral("회사") ? 1 : 0);
  if (!editors_.isEmpty()) editors_.first()->setFocus();
}

bool TfrmMemberProperty::StoreEditors() {
  TmcMemberTable& members = book_.Members();
  try {
    for (int i = 0; i < fields_.size(); ++i) {
      QVariant value;
      if (auto* line = qobject_cast<QLineEdit*>(editors_[i])) {
        // Read-only editors leave the table's own value untouched.
        if (line->isReadOnly()) continue;
        value = line->text();
      } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editors_[i])) {
        value = memo->toPlainText();
      } else if (auto* box = qobject_cast<QCheckBox*>(editors_[i])) {
        value = box->isChecked();
      }
      // In edit state an unchanged value is skipped, so untouched fields are not rewritten; in
      // insert state every editor value is written.
      if (members.DisplayText(fields_[i]) == value.toString() && members.State() == TmcTableState::dsEdit) continue;
      // An empty editor over a null value is skipped, so untouched fields stay null instead of
      // becoming empty strings.
      if (value.toString().isEmpty() && members.Value(fields_[i]).isNull()) continue;
      members.SetValue(fields_[i], value);
    }
    if (Delivery && members.FieldIndex(QStringLiteral("발송구분")) >= 0) {
      const bool company = Delivery->currentIndex() == 1;
      members.SetValue(QStringLiteral("발송구분"), company ? QStringLiteral("회사") : QStringLiteral("집"));
      // kCompany and kHome name the source field for each delivery target; a null source, or one
      // the table lacks, writes an empty string.
      const TDeliveryBlock& b = company ? kCompany : kHome;
      const std::pair<const char*, const char*> copies[] = {
          {"발송이름", b.name},     {"발송주소", b.address},    {"발송우편번호", b.zip},
          {"발송회사", b.company},  {"발송부서", b.department}, {"발송직위", b.position}};
      // Targets the table lacks are skipped, so the copy works with any subset of these six
      // fields.
      for (const auto& [target, source] : copies) {
        if (members.FieldIndex(QString::fromUtf8(target)) < 0) continue;
        const QVariant v = source && members.FieldIndex(QString::fromUtf8(source)) >= 0
                               ? members.Value(QString::fromUtf8(source))
                               : QVariant(QString());
        members.SetValue(QString::fromUtf8(target), v);
      }
    }
    // Post runs only after every value is set; a TDatabaseError from any SetValue or from Post
    // shows its text and returns false, leaving the record open for correction.
    members.Post();
    return true;
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return false;
  }
}

bool TfrmMemberProperty::NothingEntered() const {
  for (int i = 0; i < fields_.size(); ++i) {
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editors_[i])) {
      if (line->isReadOnly()) continue;
      text = line->text();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editors_[i])) {
      text = memo->toPlainText();
    } else {
      continue;  // a check box alone does not make a member
    }
    text = text.trimmed();
    // The form's own preset ("귀하") is not something the user entered.
    if (addressForm_ && fields_[i] == QStringLiteral("존칭") && text == QStringLiteral("귀하")) continue;
    if (!text.isEmpty()) return false;
  }
  return true;
}

void TfrmMemberProperty::accept() {
  // A new member needs at least one value: OK on an empty form (easily pressed once more at
  // the end of continuous entry) must not add a blank member.
  if (adding_ && NothingEntered()) {
    Messages().Information(QStringLiteral("The member has no values yet: enter them, or press Cancel."));
    if (!editors_.isEmpty()) editors_.first()->setFocus();
    return;
  }
  // When storing fails, the dialog stays open with the record still in edit or insert state.
  if (!StoreEditors()) return;
  if (!Continuous->isHidden() && Continuous->isChecked()) {
    try {
      // The previous member is already posted here; a new row is appended and the preset is
      // repeated, as in the constructor.
      book_.AppendMember();
      if (addressForm_ && book_.Members().FieldIndex(QStringLiteral("존칭")) >= 0)
        book_.Members().SetValue(QStringLiteral("존칭"), QStringLiteral("귀하"));
    } catch (const TDatabaseError& e) {
      Messages().Error(e.Text());
      // If the next row cannot be appended, the dialog closes as accepted, because the member just
      // stored stays posted.
      QDialog::accept();
      return;
    }
    // The editors are refilled from the new blank row, and the dialog stays open.
    LoadEditors();
    return;
  }
  QDialog::accept();
}

void TfrmMemberProperty::reject() {
  // Cancel discards only the record still open; with continuous entry, members posted by earlier
  // OKs remain.
  book_.Members().Cancel();
  QDialog::reject();
}

}  // namespace mc
