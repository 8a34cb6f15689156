/*
 * A small search dialog over a member table. It offers the table's fields, skipping system
 * columns, and a keyword box. Find passes both to the table's Locate with the partial-key option,
 * which moves the table's current record. The dialog stays open for repeated searches, and Close
 * rejects it.
 */
#include "data/ui/frmDataSearch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "base/CodePage.h"
#include "base/Messages.h"
#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "foreign/ForeignData.h"
#include "data/MemberColumns.h"
#include "data/MemberTable.h"
#include "data/CsvExport.h"
#include "data/ui/MemberGrid.h"
#include "base/Folders.h"

namespace mc {

// --- Data Search --------------------------------------------------------------------------

TfrmDataSearch::TfrmDataSearch(TmcMemberTable& table, QWidget* parent) : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("frmDataSearch"));
  setWindowTitle(QStringLiteral("Data Search"));
  auto* form = new QFormLayout(this);
  FieldNames = new QComboBox;
  // Columns for which IsSystemColumn holds are never offered for searching.
  for (const QString& n : table.FieldNames())
    if (!IsSystemColumn(n)) FieldNames->addItem(n);
  Keyword = new QLineEdit;
  form->addRow(QStringLiteral("Field Name :"), FieldNames);
  form->addRow(QStringLiteral("Keyword :"), Keyword);
  auto* buttons = new QDialogButtonBox;
  FindButton = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::ActionRole);
  CloseButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  form->addRow(buttons);
  // The click discards Find's result, so a failed search gives no message.
  connect(FindButton, &QPushButton::clicked, this, &TfrmDataSearch::Find);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmDataSearch::Find() {
  // An empty field choice or an inactive table answers false without calling Locate.
  if (FieldNames->currentText().isEmpty() || !table_.Active()) return false;
  // Leading and trailing spaces are trimmed from the keyword before the partial-key search.
  return table_.Locate(FieldNames->currentText(), Keyword->text().trimmed(), loPartialKey);
}

}  // namespace mc
