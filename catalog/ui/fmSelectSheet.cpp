/*
 * Builds the sheet selection window and keeps its three cascading lists in step with a
 * TSheetSelection, which holds the catalog, the filter and the current company, product and code
 * indexes. A change in an upper list writes its index into the selection and then refills every
 * list below it, ending in ShowSheet, which repaints the preview and the status line. The filling_
 * flag stops the list signals raised by clear() and setCurrentRow() during a refill from writing
 * back into the selection. Start-up mode arrives as a posted custom event, so the window opens
 * modally only once the event loop delivers it, and OK then hands over to StartNewDesign.
 */
#include "catalog/ui/fmSelectSheet.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Messages.h"
#include "catalog/ui/fmModifySheet.h"
#include "print/ui/MCPvSheetView.h"

namespace mc {

TfmSelectSheet::TfmSelectSheet(QSqlDatabase catalog, const QString& imageFolder, QWidget* parent)
    : QDialog(parent), selection_(std::make_unique<TSheetSelection>(std::move(catalog), imageFolder)) {
  setObjectName(QStringLiteral("fmSelectSheet"));
  setWindowTitle(QStringLiteral("New"));
  setSizeGripEnabled(true);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(12, 12, 12, 12);
  root->setSpacing(8);

  // Find box.
  auto* findRow = new QHBoxLayout;
  auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("edFilter"));
  filter_->setPlaceholderText(QStringLiteral("Product code, description, paper or grid (e.g. 5160, A4 3x8)"));
  filter_->setClearButtonEnabled(true);
  findLabel->setBuddy(filter_);
  matches_ = new QLabel(this);
  matches_->setMinimumWidth(110);
  matches_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  findRow->addWidget(findLabel);
  findRow->addWidget(filter_, 1);
  findRow->addWidget(matches_);
  root->addLayout(findRow);

  // Lists and preview.
  auto* body = new QHBoxLayout;
  body->setSpacing(10);
  auto* lists = new QGridLayout;
  lists->setVerticalSpacing(4);
  auto* companyTitle = new QLabel(QStringLiteral("Sheet Size"), this);
  company_ = new QComboBox(this);
  company_->setObjectName(QStringLiteral("cbCompany"));
  company_->setMaxVisibleItems(20);
  companyTitle->setBuddy(company_);
  auto* productTitle = new QLabel(QStringLiteral("Products"), this);
  products_ = new QListWidget(this);
  products_->setObjectName(QStringLiteral("lbProducts"));
  auto* codeTitle = new QLabel(QStringLiteral("Product Code"), this);
  codes_ = new QListWidget(this);
  codes_->setObjectName(QStringLiteral("lbProductCode"));
  products_->setMinimumWidth(220);
  codes_->setMinimumWidth(150);
  lists->addWidget(companyTitle, 0, 0, 1, 2);
  lists->addWidget(company_, 1, 0, 1, 2);
  lists->addWidget(productTitle, 2, 0);
  lists->addWidget(codeTitle, 2, 1);
  lists->addWidget(products_, 3, 0);
  lists->addWidget(codes_, 3, 1);
  lists->setColumnStretch(0, 3);
  lists->setColumnStretch(1, 2);
  lists->setRowStretch(3, 1);
  body->addLayout(lists, 1);

  auto* previewBox = new QGroupBox(this);
  previewBox->setObjectName(QStringLiteral("gbPreview"));
  auto* previewLayout = new QGridLayout(previewBox);
  previewLayout->setContentsMargins(6, 6, 6, 6);
  preview_ = new TmcPvSheet(previewBox);
  preview_->setObjectName(QStringLiteral("PreviewSheet"));
  preview_->setFixedSize(213, 300);
  // The preview spans both grid rows, and the two missing-picture labels share those cells with
  // it, so they overlay the sheet picture instead of taking room beside it.
  previewLayout->addWidget(preview_, 0, 0, 2, 1);
  missingText_ = new QLabel(QStringLiteral("Can`t find image file"), previewBox);
  missingText_->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
  missingName_ = new QLabel(previewBox);
  missingName_->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
  missingName_->setWordWrap(true);
  missingText_->setAlignment(Qt::AlignCenter);
  missingName_->setAlignment(Qt::AlignCenter);
  previewLayout->addWidget(missingText_, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
  previewLayout->addWidget(missingName_, 1, 0, Qt::AlignTop | Qt::AlignHCenter);
  // Both labels stay hidden until ShowSheet finds that the selection reports a missing picture.
  missingText_->hide();
  missingName_->hide();
  body->addWidget(previewBox, 0, Qt::AlignTop);
  root->addLayout(body, 1);

  landscape_ = new QCheckBox(QStringLiteral("Landscape"), this);
  landscape_->setObjectName(QStringLiteral("cbLandscape"));
  root->addWidget(landscape_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lbStatus"));
  status_->setFrameShape(QFrame::StyledPanel);
  status_->setFrameShadow(QFrame::Sunken);
  status_->setMinimumHeight(24);
  status_->setContentsMargins(6, 2, 6, 2);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  root->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  labelEditing_ = new QPushButton(QStringLiteral("Label Editing"), this);
  labelEditing_->setObjectName(QStringLiteral("btLabelEditing"));
  labelEditing_->setAutoDefault(false);
  labelEditing_->setToolTip(QStringLiteral("Add, change or remove label sheets of the catalog"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setAutoDefault(false);
  for (QPushButton* b : {labelEditing_, ok_, cancel}) b->setMinimumWidth(90);
  buttons->addWidget(labelEditing_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &TfmSelectSheet::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(codes_, &QListWidget::itemDoubleClicked, this, &TfmSelectSheet::Accept);
  // Each list handler ignores changes while filling_ is set, because during a refill the index is
  // taken from the selection, and clear() would otherwise store -1 into it.
  connect(company_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_) return;
    selection_->SetCompanyIndex(i);
    FillProducts();
  });
  connect(products_, &QListWidget::currentRowChanged, this, [this](int i) {
    if (filling_) return;
    selection_->SetProductIndex(i);
    FillCodes();
  });
  connect(codes_, &QListWidget::currentRowChanged, this, [this](int i) {
    if (filling_) return;
    selection_->SetCodeIndex(i);
    ShowSheet();
  });
  // This handler has no filling_ check: it fires on typing, and FindSheetByNames blocks the box's
  // signals when it clears it. Every keystroke refilters and refills all three lists.
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    selection_->SetFilter(text);
    FillCompanies();
  });
  connect(landscape_, &QCheckBox::toggled, this, [this] { ShowSheet(); });
  // After the editor closes, whether through the seam or the real modal window, Reload re-reads
  // the catalog so added or changed sheets show up.
  connect(labelEditing_, &QPushButton::clicked, this, [this] {
    if (EditLabels) {
      EditLabels(*this);
    } else {
      // The editor uses the designer's ruler unit when a designer is set, otherwise millimetres.
      TfmModifySheet editor(*this, Designer ? Designer->RulerUnit() : ruMM, this);
      editor.exec();
    }
    Reload();
  });
  // Typing into the lists goes to the find box.
  for (QWidget* w : {static_cast<QWidget*>(products_), static_cast<QWidget*>(codes_)}) w->installEventFilter(this);

  // The catalog is opened and the starting company chosen before the first fill, which then
  // cascades down to the preview.
  selection_->Open();
  selection_->PositionOnHomeCompany();
  FillCompanies();
  resize(760, 520);
}

TfmSelectSheet::~TfmSelectSheet() = default;

bool TfmSelectSheet::Landscape() const { return landscape_->isChecked(); }
void TfmSelectSheet::SetLandscape(bool on) { landscape_->setChecked(on); }

// Refills the company box from the selection, shows the match count and continues the cascade; n =
// 1 gives "1 sheet", while n = 1200 gives "1,200 sheets" in an English locale because %L1 uses the
// locale's digit grouping.
void TfmSelectSheet::FillCompanies() {
  filling_ = true;
  company_->clear();
  for (const TSelCompany* c : selection_->Companies()) company_->addItem(c->Name);
  // Restoring the selection's own index after clear() keeps the current company across refills;
  // filling_ stays set until after this call so neither step writes back.
  company_->setCurrentIndex(selection_->CompanyIndex());
  filling_ = false;
  const int n = selection_->MatchCount();
  matches_->setText(n == 1 ? QStringLiteral("1 sheet") : QStringLiteral("%L1 sheets").arg(n));
  FillProducts();
}

void TfmSelectSheet::FillProducts() {
  filling_ = true;
  products_->clear();
  for (const TSelProduct* p : selection_->Products()) products_->addItem(p->Name);
  products_->setCurrentRow(selection_->ProductIndex());
  filling_ = false;
  FillCodes();
}

void TfmSelectSheet::FillCodes() {
  filling_ = true;
  codes_->clear();
  for (const TSelCode* c : selection_->Codes()) {
    auto* item = new QListWidgetItem(c->Name);
    item->setToolTip(c->Description);
    codes_->addItem(item);
  }
  codes_->setCurrentRow(selection_->CodeIndex());
  filling_ = false;
  ShowSheet();
}

// Painting stays disabled while the sheet info, picture and labels change, and is enabled again
// only after all of them are set.
void TfmSelectSheet::ShowSheet() {
  preview_->SetPaintEnabled(false);
  missingText_->hide();
  missingName_->hide();
  TmcSheetInfo info = selection_->SheetInfo();
  // The shadow colour is carried over from the preview's current info, so a catalog row never
  // replaces it.
  info.ShadowColor = preview_->SheetInfo().ShadowColor;
  preview_->SetSheetInfo(info);
  QImage picture;
  // A picture is loaded only for image-style labels with a non-blank path; otherwise the empty
  // QImage clears any earlier picture.
  if (info.LabelStyle == stImage && !info.ImagePath.trimmed().isEmpty()) picture.load(info.ImagePath.trimmed());
  preview_->SetPicture(picture);
  // The missing-picture note follows the selection's own check, not whether load() above
  // succeeded.
  if (!selection_->MissingPicture().isEmpty()) {
    missingText_->show();
    missingName_->setText(selection_->MissingPicture());
    missingName_->show();
  }
  preview_->SetPaintEnabled(true);
  status_->setText(selection_->StatusText());
  ok_->setEnabled(true);
}

void TfmSelectSheet::Reload() {
  selection_->Open();
  FillCompanies();
}

void TfmSelectSheet::ApplySheetTo(TmcDesigner& designer) { selection_->ApplySheetTo(designer, Landscape()); }

// A found sheet clears the filter with its signals blocked, so the textChanged handler does not
// refilter and move away from the found names; the lists are refilled either way.
bool TfmSelectSheet::FindSheetByNames(const QString& company, const QString& product, const QString& code) {
  const bool found = selection_->FindSheetByNames(company, product, code);
  if (found) {
    const QSignalBlocker block(filter_);
    filter_->clear();
  }
  FillCompanies();
  return found;
}

// Parameters arrive as company, code, product and are passed on in FindSheetByNames' company,
// product, code order.
bool TfmSelectSheet::SelectDefaultSheet(TmcDesigner& designer, const QString& company, const QString& code,
                                        const QString& product) {
  const bool found = FindSheetByNames(company, product, code);
  if (found)
    ApplySheetTo(designer);
  else
    selection_->SelectDefaultSheet(designer, QString(), QString(), QString());  // empty names, sheet hidden
  return found;
}

void TfmSelectSheet::RequestStartup() {
  QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kStartupRequest)));
}

// startupMode_ is set only while the modal run lasts; Accept reads it to decide whether OK starts
// a new design. Other custom events go to the base class.
void TfmSelectSheet::customEvent(QEvent* event) {
  if (event->type() != static_cast<QEvent::Type>(kStartupRequest)) {
    QDialog::customEvent(event);
    return;
  }
  startupMode_ = true;
  if (RunModal)
    RunModal(*this);
  else
    exec();
  startupMode_ = false;
}

// Double-clicking a code also comes here, so both routes start a new design in start-up mode
// before the window closes.
void TfmSelectSheet::Accept() {
  if (startupMode_ && StartNewDesign) StartNewDesign(*this);
  accept();
}

void TfmSelectSheet::done(int result) {
  QDialog::done(result);
  startupMode_ = false;  // closing in any way ends start-up mode
}

// Each time the window is shown, Landscape follows the designer's orientation and focus goes to
// the code list, so keys typed at once are redirected by eventFilter.
void TfmSelectSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (Designer) landscape_->setChecked(Designer->Landscape);
  codes_->setFocus();
}


// Printable keys pressed without Ctrl or Alt on either list are inserted into the find box and
// consumed, so the list's own keyboard search never sees them; arrows and other keys with no
// printable text pass through.
bool TfmSelectSheet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      filter_->setFocus();
      filter_->insert(text);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mc
