/*
 * Offers the given catalog sheets in a list, one row each, showing company, type, label and
 * description, with a Landscape box and OK and Cancel buttons. Rows follow the vector's order, so
 * Chosen maps the current row straight back to the stored sheet. Double-clicking a row accepts the
 * dialog just as OK does. Callers read Chosen and Landscape after the dialog returns.
 */
#include "app/ui/SheetChooser.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace mc {

TSheetChooser::TSheetChooser(std::vector<TCatalogSheet> sheets, QWidget* parent)
    : QDialog(parent), sheets_(std::move(sheets)) {
  setWindowTitle(QStringLiteral("New"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  for (const TCatalogSheet& s : sheets_)
    list_->addItem(QStringLiteral("%1 / %2 / %3 — %4").arg(s.Company, s.Type, s.Label, s.Info.LabelDescription));
  // Preselecting the first row means OK without a click yields the first sheet; an empty list
  // leaves the row at -1, so Chosen gives nothing.
  if (!sheets_.empty()) list_->setCurrentRow(0);
  landscape_ = new QCheckBox(QStringLiteral("Landscape"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(list_);
  layout->addWidget(landscape_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(520, 320);
}

std::optional<TCatalogSheet> TSheetChooser::Chosen() const {
  const int row = list_->currentRow();
  // No current row, or a row the vector lacks, gives std::nullopt.
  if (row < 0 || row >= static_cast<int>(sheets_.size())) return std::nullopt;
  return sheets_[static_cast<size_t>(row)];
}

bool TSheetChooser::Landscape() const { return landscape_->isChecked(); }

}  // namespace mc
