/*
 * Shows the rows of one catalog list (all companies, or the products or codes under the parent row
 * id) and lets the user append, rename or delete them. Each action writes through the catalog
 * functions, reports a failure with Messages and leaves the list as it was, then Fill rebuilds the
 * list from the database and reselects a row. Each item keeps its row id in Qt::UserRole, so
 * Modify and Delete address the row by id, not by text. Picking a row copies its name into the
 * box; Enter or closing the window posts a typed name that no row holds yet.
 */
#include "catalog/ui/fmListEditor.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Messages.h"

namespace mc {

TfmListEditor::TfmListEditor(QSqlDatabase db, TCatalogList list, qlonglong parent, const QString& current,
                             QWidget* parentWidget)
    : QDialog(parentWidget), db_(std::move(db)), kind_(list), parent_(parent) {
  const char* title = list == TCatalogList::Companies ? "Product Company   Append/Modify/Delete"
                      : list == TCatalogList::Products ? "Label Type   Append/Modify/Delete"
                                                       : "Label Code Append/Modify/Delete";
  const char* column = list == TCatalogList::Companies ? "COMP_NAME"
                       : list == TCatalogList::Products ? "Label Type"
                                                        : "Label Code";
  setWindowTitle(QLatin1String(title));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QLatin1String(column), this), 0, 0);
  list_ = new QListWidget(this);
  name_ = new QLineEdit(this);
  // Longest name per list: 40 for companies, 50 for products, 30 for codes.
  name_->setMaxLength(list == TCatalogList::Companies ? 40 : list == TCatalogList::Products ? 50 : 30);
  layout->addWidget(list_, 1, 0);
  layout->addWidget(name_, 2, 0);
  auto* buttons = new QVBoxLayout;
  // Each button's lambda keeps its caption and dispatches by comparing it; Close calls accept,
  // which ends in done, so a pending name is posted there too.
  for (const char* caption : {"Append", "Modify", "Delete", "Close"}) {
    auto* b = new QPushButton(QLatin1String(caption), this);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    const QString c = QLatin1String(caption);
    connect(b, &QPushButton::clicked, this, [this, c] {
      if (c == QLatin1String("Append")) Append();
      if (c == QLatin1String("Modify")) Modify();
      if (c == QLatin1String("Delete")) Delete();
      if (c == QLatin1String("Close")) accept();
    });
  }
  buttons->addStretch(1);
  layout->addLayout(buttons, 1, 1, 2, 1);
  // Picking a row puts its name in the box, so Modify renames that row to whatever the box then
  // holds, and PendingName stays false until the text is edited.
  connect(list_, &QListWidget::currentTextChanged, name_, &QLineEdit::setText);
  // Enter posts a name the list does not hold as a new row; renaming is "Modify".
  connect(name_, &QLineEdit::returnPressed, this, [this] {
    if (PendingName()) Append();
  });
  Fill(current);
  resize(380, 320);
}

// When select names no row, the first row becomes current; on an empty list item(0) is null and no
// row is current.
void TfmListEditor::Fill(const QString& select) {
  list_->clear();
  for (const TCatalogListRow& r : CatalogListRows(db_, kind_, parent_)) {
    auto* item = new QListWidgetItem(r.Name, list_);
    item->setData(Qt::UserRole, r.Id);
  }
  const auto found = list_->findItems(select, Qt::MatchExactly);
  list_->setCurrentItem(found.isEmpty() ? list_->item(0) : found.front());
}

QString TfmListEditor::CurrentName() const { return list_->currentItem() ? list_->currentItem()->text() : QString(); }

void TfmListEditor::Append() {
  const QString name = name_->text().trimmed();
  // An empty or blank name is ignored.
  if (name.isEmpty()) return;
  QString error;
  if (!AppendCatalogRow(db_, kind_, parent_, name, &error)) {
    Messages().Error(error);
    return;
  }
  Fill(name);
}

void TfmListEditor::Modify() {
  QListWidgetItem* item = list_->currentItem();
  const QString name = name_->text().trimmed();
  // Needs both a current row and a non-blank new name; the row is renamed by its stored id.
  if (!item || name.isEmpty()) return;
  QString error;
  if (!RenameCatalogRow(db_, kind_, item->data(Qt::UserRole).toLongLong(), name, &error)) {
    Messages().Error(error);
    return;
  }
  Fill(name);
}

void TfmListEditor::Delete() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  if (!Messages().Question(QStringLiteral("Are you sure you want to remove ") + item->text() +
                           QStringLiteral(" item and its all data?")))
    return;
  QString error;
  if (!DeleteCatalogRow(db_, kind_, item->data(Qt::UserRole).toLongLong(), &error)) {
    Messages().Error(error);
    return;
  }
  // The position is kept across the refill and clamped to the new last row: deleting index 4 of 5
  // rows gives min(4, 3) = 3; on an empty list it is -1 and nothing is current.
  const int row = list_->currentRow();
  Fill(QString());
  list_->setCurrentRow(std::min(row, list_->count() - 1));
}

bool TfmListEditor::PendingName() const {
  const QString name = name_->text().trimmed();
  // The match is exact and case-sensitive, so "Avery" and "avery" count as different names.
  return !name.isEmpty() && list_->findItems(name, Qt::MatchExactly).isEmpty();
}

// Accept and reject both end here, so Close, Escape and the window's close button all post a
// pending name first.
void TfmListEditor::done(int result) {
  // Closing posts a typed name that is not in the list yet, so nothing typed is lost.
  if (PendingName()) Append();
  QDialog::done(result);
}

}  // namespace mc
