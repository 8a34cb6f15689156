/*
 * Builds and runs the "Data Print" dialog. The user picks a member range, designs a column report
 * (fields, fonts, margins, header and footer) or loads one from a .dgp file or a catalog template,
 * and previews it. All settings live in layout_: ShowSettings, ShowColumns and ShowColumn copy
 * them into the widgets while loading_ is set, and the handlers made in Connect write user changes
 * back. Preview first narrows members_ to the chosen range, then fills a preview window whose
 * Regenerate callback builds every page again. Catalog templates come from table TA340 through
 * ReadReportTemplateRows.
 */
#include "data/ui/fmPrintDataRange.h"

#include <QtCore/QFileInfo>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "base/Messages.h"
#include "data/Connection.h"
#include "data/ui/DataWindowParts.h"
#include "data/ui/DataWindowBase.h"
#include "print/ui/fmDataPreview.h"
#include "print/ui/fmDataPrintProg.h"

namespace mc {

// Returns an empty list when there is no catalog, it is not connected, TA340 does not exist, or
// the query fails. Rows come in sort_ordr order, with at most 10000 read. A column missing from
// the result has index -1, and value(-1) gives an invalid variant, so that field reads as an empty
// string.
std::vector<TmcReportTemplateRow> ReadReportTemplateRows(TmcConnection* catalog) {
  std::vector<TmcReportTemplateRow> rows;
  if (!catalog || !catalog->Connected() || catalog->FindTable(QStringLiteral("TA340")).isEmpty()) return rows;
  QSqlQuery q(catalog->Database());
  // Each row is read once, so a forward-only query is enough.
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("select * from ta340 order by sort_ordr"))) return rows;
  const QSqlRecord r = q.record();
  const int name = r.indexOf(QStringLiteral("TMPL_NAME")), desc = r.indexOf(QStringLiteral("TMPL_DESC"));
  const int imgx = r.indexOf(QStringLiteral("TMPL_IMGX")), file = r.indexOf(QStringLiteral("TMPL_FILE"));
  while (q.next() && rows.size() < 10000)
    rows.push_back({q.value(name).toString(), q.value(desc).toString(), q.value(imgx).toString(),
                    q.value(file).toString()});
  return rows;
}

namespace {

// The picture of a catalog template with its description written over it.
class TTemplatePicture : public QWidget {
 public:
  // The minimum size keeps room for a picture and a few lines of description.
  explicit TTemplatePicture(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 300); }
  void Show(const QPixmap& picture, const QString& text) {
    picture_ = picture;
    text_ = text;
    update();
  }
  const QPixmap& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // drawPixmap into rect() stretches the picture to the whole widget, ignoring its aspect ratio;
    // the text is drawn over it with a 6-pixel inset.
    if (!picture_.isNull()) p.drawPixmap(rect(), picture_);
    p.setPen(Qt::black);
    p.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
  }

 private:
  QPixmap picture_;
  QString text_;
};

// Every setting spin box runs from 0 to max in steps of 0.5 with one decimal.
QDoubleSpinBox* Spin(QWidget* parent, const char* name, double max) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(0, max);
  s->setSingleStep(0.5);
  s->setDecimals(1);
  return s;
}

using dataui::Button;

QRadioButton* Radio(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QRadioButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// Alignment buttons: Left 0, Center 2, Right 1.
void ShowAlignment(std::uint8_t a, QRadioButton* left, QRadioButton* center, QRadioButton* right) {
  (a == taRightJustify ? right : a == taCenter ? center : left)->setChecked(true);
}

QFont ToQFont(const TmcReportFont& f) {
  QFont font(f.Name);
  // The stored size is clamped to 1..1000 because setPointSize needs a positive size.
  font.setPointSize(std::clamp(f.Size, 1, 1000));
  font.setBold(f.Style & fsBold);
  font.setItalic(f.Style & fsItalic);
  font.setUnderline(f.Style & fsUnderline);
  font.setStrikeOut(f.Style & fsStrikeOut);
  return font;
}

}  // namespace

// members_ is built on the source table's connection and closed in the destructor; the range
// filter and the report rows work on it.
TfmPrintDataRange::TfmPrintDataRange(const TmcReportMembers& source, TmcConnection* catalog,
                                     const QString& templateFolder, QWidget* parent)
    : QDialog(parent), source_(source), templateFolder_(templateFolder),
      members_(source.MemberTable().Connection()) {
  setObjectName(QStringLiteral("TfmPrintDataRange"));
  setWindowTitle(QStringLiteral("Data Print"));
  // Templates must be read before BuildReturnAddress, which sizes its grid from templates_.
  templates_ = ReadReportTemplateRows(catalog);

  auto* layout = new QVBoxLayout(this);
  auto* range = new QGroupBox(QStringLiteral("Print Range"), this);
  auto* rangeLayout = new QHBoxLayout(range);
  rbAll = Radio(range, QStringLiteral("All Group, All Member"), "rbAll");
  rbGroup = Radio(range, QStringLiteral("Current Group Member"), "rbGroup");
  rbSelect = Radio(range, QStringLiteral("Selected Member"), "rbSelect");
  for (QRadioButton* b : {rbAll, rbGroup, rbSelect}) rangeLayout->addWidget(b);
  layout->addWidget(range);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  auto* design = new QWidget(Pages);
  auto* designLayout = new QVBoxLayout(design);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Sheet :"), design));
  cbPaperSize = new QComboBox(design);
  cbPaperSize->setObjectName(QStringLiteral("cbPaperSize"));
  cbPaperSize->addItems(ReportPaperNames());
  top->addWidget(cbPaperSize);
  auto* orientation = new QGroupBox(QStringLiteral("Direction"), design);
  orientation->setObjectName(QStringLiteral("rgOrientation"));
  auto* orientationLayout = new QHBoxLayout(orientation);
  rbPortrait = Radio(orientation, QStringLiteral("Port..."), "rbPortrait");
  rbLandscape = Radio(orientation, QStringLiteral("Land..."), "rbLandscape");
  orientationLayout->addWidget(rbPortrait);
  orientationLayout->addWidget(rbLandscape);
  top->addWidget(orientation);
  top->addStretch(1);
  btOpen = Button(design, QStringLiteral("Open..."), "btOpen");
  btSave = Button(design, QStringLiteral("Save..."), "btSave");
  top->addWidget(btOpen);
  top->addWidget(btSave);
  designLayout->addLayout(top);
  DesignPages = new QTabWidget(design);
  DesignPages->setObjectName(QStringLiteral("DesignPages"));
  // The Build functions create the member widgets; Connect and ShowSettings below use them, so
  // they must run first.
  DesignPages->addTab(BuildSelectField(), QStringLiteral("Select Field"));
  DesignPages->addTab(BuildFieldProperty(), QStringLiteral("Field Property"));
  DesignPages->addTab(BuildOther(), QStringLiteral("Other"));
  DesignPages->addTab(BuildHeader(true), QStringLiteral("Header"));
  DesignPages->addTab(BuildHeader(false), QStringLiteral("Footer"));
  designLayout->addWidget(DesignPages, 1);
  Pages->addTab(design, QStringLiteral("Report Design"));
  Pages->addTab(BuildReturnAddress(), QStringLiteral("Return Address"));
  layout->addWidget(Pages, 1);

  auto* bottom = new QHBoxLayout;
  cbSinglePage = new QCheckBox(QStringLiteral("Only first page preview"), this);
  cbSinglePage->setObjectName(QStringLiteral("cbSinglePage"));
  cbSinglePage->setChecked(true);
  cbSinglePage->setToolTip(QStringLiteral("Preview Speed is enhanced in case of lots of sheets."));
  btPreview = new QPushButton(QStringLiteral("Preview"), this);
  btPreview->setObjectName(QStringLiteral("btPreview"));
  btPreview->setDefault(true);
  btCancel = Button(this, QStringLiteral("Cancel"), "btCancel");
  bottom->addWidget(cbSinglePage);
  bottom->addStretch(1);
  bottom->addWidget(btPreview);
  bottom->addWidget(btCancel);
  layout->addLayout(bottom);

  // File and font choosing are held in function members. These defaults open Qt dialogs, and
  // OpenTemplate, SaveTemplate and EditFont do nothing when the members are empty.
  ChooseTemplateFile = [](QWidget* parent, bool save) {
    QFileDialog dialog(parent, save ? QStringLiteral("Save") : QStringLiteral("Open"), QString(),
                       QStringLiteral("Report Template File(*.dgp)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save) dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dgp"));
    // Cancel gives an empty name, which callers treat as no choice.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  ChooseFont = [](TmcReportFont& font, QWidget* parent) {
    // The font dialog with the font's colour beside it. It lists the fonts installed: a name
    // it lacks ("Times New Roman" here) shows as the font that stands in for it, and stays
    // the name unless another font is chosen.
    QFont shown = ToQFont(font);
    shown.setFamily(QFontInfo(shown).family());
    QFontDialog dialog(shown, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    TColor color = font.Color;
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
      QPushButton* colorButton = box->addButton(QStringLiteral("Color..."), QDialogButtonBox::ActionRole);
      colorButton->setObjectName(QStringLiteral("btFontColor"));
      // The colour is kept in a local and copied into the font only when the dialog is accepted,
      // so Cancel leaves the colour as it was.
      QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&dialog, &color] {
        const QColor chosen = QColorDialog::getColor(ToQColor(color), &dialog);
        if (chosen.isValid()) color = FromQColor(chosen);
      });
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    font.Color = color;
    if (chosen.family() != shown.family()) font.Name = chosen.family();
    // pointSize is -1 for a font sized in pixels, so the stored size is kept at least 1.
    font.Size = std::max(1, chosen.pointSize());
    // The style is rebuilt from the four flags alone, so any other bits of the old style are
    // cleared.
    font.Style = static_cast<std::uint8_t>((chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                                           (chosen.underline() ? fsUnderline : 0) |
                                           (chosen.strikeOut() ? fsStrikeOut : 0));
    return true;
  };

  // On show: the member fields, the range of the address book window, the defaults.
  available_ = ReportAvailableFields(source.MemberTable(), source.HiddenColumns());
  // lbAllField and available_ share one order, so a list row indexes available_ directly in
  // AddField.
  lbAllField->addItems(available_);
  // Range kind 1 selects "Selected Member", 3 selects "All Group, All Member", and any other value
  // selects the current group; RangeKind() maps back the same way.
  const int kind = source.RangeKind();
  (kind == 1 ? rbSelect : kind == 3 ? rbAll : rbGroup)->setChecked(true);
  // Signal connections come before the first show, and ShowSettings sets loading_, so showing the
  // defaults writes nothing back. TemplateRowChanged is called directly because the first template
  // row was chosen before dgTemplate was connected.
  Connect();
  ShowSettings();
  ShowColumns(-1);
  TemplateRowChanged();
  resize(640, 520);
}

TfmPrintDataRange::~TfmPrintDataRange() { members_.Close(); }

QWidget* TfmPrintDataRange::BuildSelectField() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("All Fields"), page), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Selected Field"), page), 0, 2);
  lbAllField = new QListWidget(page);
  lbAllField->setObjectName(QStringLiteral("lbAllField"));
  lbSelectedField1 = new QListWidget(page);
  lbSelectedField1->setObjectName(QStringLiteral("lbSelectedField1"));
  auto* buttons = new QVBoxLayout;
  sbAddField = Button(page, QStringLiteral(">"), "sbAddField");
  sbRemoveField = Button(page, QStringLiteral("<"), "sbRemoveField");
  sbRemoveFieldAll = Button(page, QStringLiteral("<<"), "sbRemoveFieldAll");
  buttons->addStretch(1);
  for (QPushButton* b : {sbAddField, sbRemoveField, sbRemoveFieldAll}) buttons->addWidget(b);
  buttons->addStretch(1);
  grid->addWidget(lbAllField, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(lbSelectedField1, 1, 2);
  return page;
}

QWidget* TfmPrintDataRange::BuildFieldProperty() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  lbSelectedField2 = new QListWidget(page);
  lbSelectedField2->setObjectName(QStringLiteral("lbSelectedField2"));
  row->addWidget(lbSelectedField2, 1);
  auto* form = new QFormLayout;
  edHeaderName = new QLineEdit(page);
  edHeaderName->setObjectName(QStringLiteral("edHeaderName"));
  seColumnWidth = Spin(page, "seColumnWidth", 1000);
  seColumnMargin = Spin(page, "seColumnMargin", 1000);
  auto* align = new QGroupBox(QStringLiteral("Alignement"), page);
  auto* alignLayout = new QHBoxLayout(align);
  rbAlignLeft = Radio(align, QStringLiteral("Left"), "rbAlignLeft");
  rbAlignCenter = Radio(align, QStringLiteral("Center"), "rbAlignCenter");
  rbAlignRight = Radio(align, QStringLiteral("Right"), "rbAlignRight");
  for (QRadioButton* b : {rbAlignLeft, rbAlignCenter, rbAlignRight}) alignLayout->addWidget(b);
  btColumnFont = Button(page, QStringLiteral("Field content Font..."), "btColumnFont");
  form->addRow(QStringLiteral("Field Subject:"), edHeaderName);
  form->addRow(QStringLiteral("Field Width :"), seColumnWidth);
  form->addRow(align);
  form->addRow(QStringLiteral("Distance:"), seColumnMargin);
  form->addRow(btColumnFont);
  row->addLayout(form, 1);
  return page;
}

QWidget* TfmPrintDataRange::BuildOther() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* title = new QFormLayout;
  edTitle = new QLineEdit(page);
  edTitle->setObjectName(QStringLiteral("edTitle"));
  title->addRow(QStringLiteral("Title :"), edTitle);
  layout->addLayout(title);
  auto* margins = new QGroupBox(QStringLiteral("Margin"), page);
  auto* grid = new QGridLayout(margins);
  seLeftMargin = Spin(margins, "seLeftMargin", 100);
  seTopMargin = Spin(margins, "seTopMargin", 100);
  seBottomMargin = Spin(margins, "seBottomMargin", 100);
  seRightMargin = Spin(margins, "seRightMargin", 100);
  grid->addWidget(new QLabel(QStringLiteral("Left :"), margins), 0, 0);
  grid->addWidget(seLeftMargin, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Top :"), margins), 0, 2);
  grid->addWidget(seTopMargin, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Bottom :"), margins), 1, 0);
  grid->addWidget(seBottomMargin, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Right :"), margins), 1, 2);
  grid->addWidget(seRightMargin, 1, 3);
  layout->addWidget(margins);
  cbOddEven = new QCheckBox(QStringLiteral("Print even / odd color"), page);
  cbOddEven->setObjectName(QStringLiteral("cbOddEven"));
  layout->addWidget(cbOddEven);
  btColumnHeaderFont = Button(page, QStringLiteral("Field subject Font..."), "btColumnHeaderFont");
  layout->addWidget(btColumnHeaderFont, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return page;
}

// One builder serves both pages. Only the header page gets the distance spin box, and the new
// widgets are stored in the header or the footer members.
QWidget* TfmPrintDataRange::BuildHeader(bool header) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* visible = new QCheckBox(header ? QStringLiteral("Print header") : QStringLiteral("Print footer"), page);
  visible->setObjectName(header ? QStringLiteral("cbHeaderVisible") : QStringLiteral("cbFooterVisible"));
  layout->addWidget(visible);
  auto* align = new QGroupBox(QStringLiteral("Alignment"), page);
  auto* alignLayout = new QHBoxLayout(align);
  auto* left = Radio(align, QStringLiteral("Left"), header ? "rbHeaderAlignLeft" : "rbFooterAlignLeft");
  auto* center = Radio(align, QStringLiteral("Center"), header ? "rbHeaderAlignCenter" : "rbFooterAlignCenter");
  auto* right = Radio(align, QStringLiteral("Right"), header ? "rbHeaderAlignRight" : "rbFooterAlignRight");
  for (QRadioButton* b : {left, center, right}) alignLayout->addWidget(b);
  layout->addWidget(align);
  auto* line = new QCheckBox(header ? QStringLiteral("Division line") : QStringLiteral("Division Line"), page);
  line->setObjectName(header ? QStringLiteral("cbHeaderShowLine") : QStringLiteral("cbFooterShowLine"));
  layout->addWidget(line);
  auto* caption = new QLineEdit(page);
  caption->setObjectName(header ? QStringLiteral("edHeaderCaption") : QStringLiteral("edFooterCaption"));
  layout->addWidget(caption);
  auto* font = Button(page, QStringLiteral("Font..."), header ? "btHeaderFont" : "btFooterFont");
  if (header) {
    auto* distance = new QHBoxLayout;
    lbHeaderDistance = new QLabel(QStringLiteral("Distance:"), page);
    seHeaderDistance = Spin(page, "seHeaderDistance", 100);
    distance->addWidget(lbHeaderDistance);
    distance->addWidget(seHeaderDistance);
    distance->addStretch(1);
    layout->addLayout(distance);
    cbHeaderVisible = visible;
    rbHeaderAlignLeft = left;
    rbHeaderAlignCenter = center;
    rbHeaderAlignRight = right;
    cbHeaderShowLine = line;
    edHeaderCaption = caption;
    btHeaderFont = font;
  } else {
    cbFooterVisible = visible;
    rbFooterAlignLeft = left;
    rbFooterAlignCenter = center;
    rbFooterAlignRight = right;
    cbFooterShowLine = line;
    edFooterCaption = caption;
    btFooterFont = font;
  }
  layout->addWidget(font, 0, Qt::AlignLeft);
  layout->addStretch(1);
  return page;
}

QWidget* TfmPrintDataRange::BuildReturnAddress() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  // One row per catalog template, in catalog order, so grid row i is templates_[i].
  dgTemplate = new QTableWidget(static_cast<int>(templates_.size()), 1, page);
  dgTemplate->setObjectName(QStringLiteral("dgTemplate"));
  dgTemplate->setHorizontalHeaderLabels({QStringLiteral("TMPL_NAME")});
  dgTemplate->horizontalHeader()->setStretchLastSection(true);
  dgTemplate->verticalHeader()->hide();
  dgTemplate->setSelectionBehavior(QAbstractItemView::SelectRows);
  dgTemplate->setSelectionMode(QAbstractItemView::SingleSelection);
  dgTemplate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int i = 0; i < static_cast<int>(templates_.size()); ++i)
    dgTemplate->setItem(i, 0, new QTableWidgetItem(templates_[static_cast<std::size_t>(i)].Name));
  layout->addWidget(dgTemplate, 1);
  auto* right = new QVBoxLayout;
  imgTemplate = new TTemplatePicture(page);
  imgTemplate->setObjectName(QStringLiteral("imgTemplate"));
  right->addWidget(imgTemplate, 1);
  btApplyTemplate = Button(page, QStringLiteral("Apply"), "btApplyTemplate");
  right->addWidget(btApplyTemplate, 0, Qt::AlignRight);
  layout->addLayout(right, 1);
  // This happens before Connect, so no handler runs; the constructor calls TemplateRowChanged
  // itself.
  if (!templates_.empty()) dgTemplate->setCurrentCell(0, 0);
  return page;
}

void TfmPrintDataRange::Connect() {
  // stored wraps a settings handler so it does nothing while loading_ is set and refreshes the
  // buttons after storing. The handlers keep references into layout_.Info; these stay valid
  // because LoadReportTemplate assigns new contents to layout_ and does not replace the member.
  auto stored = [this](auto f) {
    return [this, f](auto... args) {
      if (loading_) return;
      f(args...);
      UpdateButtons();
    };
  };
  TmcPreviewInfo& i = layout_.Info;
  connect(cbPaperSize, qOverload<int>(&QComboBox::currentIndexChanged), this,
          stored([&i](int index) { i.PaperSize = static_cast<TmcPaperSize>(std::max(0, index)); }));
  // Only the landscape button is watched: it toggles whenever the direction changes, on meaning
  // landscape and off portrait.
  connect(rbLandscape, &QRadioButton::toggled, this, stored([&i](bool on) { i.Orientation = on ? 1 : 0; }));
  // textEdited fires only for user typing, not for setText in ShowSettings.
  connect(edTitle, &QLineEdit::textEdited, this, stored([&i](const QString& t) { i.Title = t; }));
  const std::pair<QDoubleSpinBox*, long double*> spins[] = {{seLeftMargin, &i.LeftMargin},
                                                            {seTopMargin, &i.TopMargin},
                                                            {seBottomMargin, &i.BottomMargin},
                                                            {seRightMargin, &i.RightMargin},
                                                            {seHeaderDistance, &i.HeaderDistance}};
  // Each margin and distance spin box writes its own long double field of the settings.
  for (auto [spin, value] : spins)
    connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            stored([value = value](double v) { *value = static_cast<long double>(v); }));
  connect(cbOddEven, &QCheckBox::toggled, this, stored([&i](bool on) { i.OddEvenBackColor = on; }));
  // The font buttons are not wrapped by stored: they open a dialog and change no enabled state.
  connect(btColumnHeaderFont, &QPushButton::clicked, this, [this] { EditFont(layout_.Info.ColumnHeaderFont); });
  connect(btHeaderFont, &QPushButton::clicked, this, [this] { EditFont(layout_.Info.HeaderFont); });
  connect(btFooterFont, &QPushButton::clicked, this, [this] { EditFont(layout_.Info.FooterFont); });
  connect(cbHeaderVisible, &QCheckBox::toggled, this, stored([this, &i](bool on) {
            i.HeaderVisible = on;
            UpdateHeaderFooter();
          }));
  connect(cbFooterVisible, &QCheckBox::toggled, this, stored([this, &i](bool on) {
            i.FooterVisible = on;
            UpdateHeaderFooter();
          }));
  connect(cbHeaderShowLine, &QCheckBox::toggled, this, stored([&i](bool on) { i.HeaderShowLine = on; }));
  connect(cbFooterShowLine, &QCheckBox::toggled, this, stored([&i](bool on) { i.FooterShowLine = on; }));
  connect(edHeaderCaption, &QLineEdit::textEdited, this, stored([&i](const QString& t) { i.HeaderCaption = t; }));
  connect(edFooterCaption, &QLineEdit::textEdited, this, stored([&i](const QString& t) { i.FooterCaption = t; }));
  // Each radio writes its alignment only when turned on, so the previous button turning off
  // changes nothing.
  const std::tuple<QRadioButton*, std::uint8_t*, std::uint8_t> aligns[] = {
      {rbHeaderAlignLeft, &i.HeaderAlignment, taLeftJustify},  {rbHeaderAlignCenter, &i.HeaderAlignment, taCenter},
      {rbHeaderAlignRight, &i.HeaderAlignment, taRightJustify}, {rbFooterAlignLeft, &i.FooterAlignment, taLeftJustify},
      {rbFooterAlignCenter, &i.FooterAlignment, taCenter},     {rbFooterAlignRight, &i.FooterAlignment, taRightJustify}};
  for (auto [button, value, a] : aligns)
    connect(button, &QRadioButton::toggled, this, stored([value = value, a = a](bool on) {
              if (on) *value = a;
            }));

  // Columns.
  connect(sbAddField, &QPushButton::clicked, this, &TfmPrintDataRange::AddField);
  connect(sbRemoveField, &QPushButton::clicked, this, &TfmPrintDataRange::RemoveField);
  connect(sbRemoveFieldAll, &QPushButton::clicked, this, &TfmPrintDataRange::RemoveAllFields);
  connect(lbAllField, &QListWidget::itemDoubleClicked, this, [this] { AddField(); });
  connect(lbSelectedField1, &QListWidget::itemDoubleClicked, this, [this] { RemoveField(); });
  connect(lbAllField, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(lbSelectedField1, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(lbSelectedField2, &QListWidget::currentRowChanged, this, [this] { ShowColumn(); });
  // Column property edits go to the column chosen in lbSelectedField2 and leave the buttons alone,
  // since the number of columns does not change.
  connect(edHeaderName, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (TmcColumnInfo* c = ChosenColumn(); c && !loading_) c->ColumnHeaderName = t;
  });
  connect(seColumnWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double v) {
    if (TmcColumnInfo* c = ChosenColumn(); c && !loading_) c->ColumnWidth = v;
  });
  connect(seColumnMargin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double v) {
    if (TmcColumnInfo* c = ChosenColumn(); c && !loading_) c->ColumnMargin = v;
  });
  const std::pair<QRadioButton*, std::uint8_t> columnAligns[] = {
      {rbAlignLeft, taLeftJustify}, {rbAlignCenter, taCenter}, {rbAlignRight, taRightJustify}};
  for (auto [button, a] : columnAligns)
    connect(button, &QRadioButton::toggled, this, [this, a = a](bool on) {
      TmcColumnInfo* c = ChosenColumn();
      // Choosing an alignment sets both the content and the title alignment of the column;
      // ShowColumn shows only the content alignment.
      if (!on || !c || loading_) return;
      c->Alignment = a;
      c->ColumnHeaderAlignment = a;
    });
  connect(btColumnFont, &QPushButton::clicked, this, [this] {
    if (TmcColumnInfo* c = ChosenColumn()) EditFont(c->Font);
  });

  connect(btOpen, &QPushButton::clicked, this, &TfmPrintDataRange::OpenTemplate);
  connect(btSave, &QPushButton::clicked, this, &TfmPrintDataRange::SaveTemplate);
  connect(dgTemplate, &QTableWidget::currentCellChanged, this, [this] { TemplateRowChanged(); });
  connect(dgTemplate, &QTableWidget::cellDoubleClicked, this, [this] {
    // A double click applies the template only when Apply is enabled, that is, when its file
    // exists.
    if (btApplyTemplate->isEnabled()) ApplyTemplate();
  });
  connect(btApplyTemplate, &QPushButton::clicked, this, &TfmPrintDataRange::ApplyTemplate);
  connect(btPreview, &QPushButton::clicked, this, &TfmPrintDataRange::Preview);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmPrintDataRange::EditFont(TmcReportFont& font) {
  if (ChooseFont) ChooseFont(font, this);
}

int TfmPrintDataRange::RangeKind() const {
  // Maps the radio buttons back to kinds 1 and 3, with 2 (current group) as the default, matching
  // the constructor.
  if (rbSelect->isChecked()) return 1;
  if (rbAll->isChecked()) return 3;
  return 2;
}

void TfmPrintDataRange::ShowSettings() {
  // While loading_ is set, the handlers skip writing the shown values back into layout_.
  loading_ = true;
  const TmcPreviewInfo& i = layout_.Info;
  cbPaperSize->setCurrentIndex(std::clamp(static_cast<int>(i.PaperSize), 0, cbPaperSize->count() - 1));
  (i.Orientation == 1 ? rbLandscape : rbPortrait)->setChecked(true);
  edTitle->setText(i.Title);
  seLeftMargin->setValue(static_cast<double>(i.LeftMargin));
  seTopMargin->setValue(static_cast<double>(i.TopMargin));
  seBottomMargin->setValue(static_cast<double>(i.BottomMargin));
  seRightMargin->setValue(static_cast<double>(i.RightMargin));
  cbOddEven->setChecked(i.OddEvenBackColor);
  cbHeaderVisible->setChecked(i.HeaderVisible);
  ShowAlignment(i.HeaderAlignment, rbHeaderAlignLeft, rbHeaderAlignCenter, rbHeaderAlignRight);
  cbHeaderShowLine->setChecked(i.HeaderShowLine);
  edHeaderCaption->setText(i.HeaderCaption);
  seHeaderDistance->setValue(static_cast<double>(i.HeaderDistance));
  cbFooterVisible->setChecked(i.FooterVisible);
  ShowAlignment(i.FooterAlignment, rbFooterAlignLeft, rbFooterAlignCenter, rbFooterAlignRight);
  cbFooterShowLine->setChecked(i.FooterShowLine);
  edFooterCaption->setText(i.FooterCaption);
  loading_ = false;
  // Called after loading_ is cleared, since these only enable and disable widgets.
  UpdateHeaderFooter();
  UpdateButtons();
}

void TfmPrintDataRange::ShowColumns(int chosen) {
  loading_ = true;
  lbSelectedField1->clear();
  lbSelectedField2->clear();
  for (const TmcColumnInfo& c : layout_.Columns) {
    lbSelectedField1->addItem(c.FieldName);
    lbSelectedField2->addItem(c.FieldName);
  }
  // Row -1 leaves both lists with no current row, and ShowColumn then disables the column property
  // widgets.
  lbSelectedField1->setCurrentRow(chosen);
  lbSelectedField2->setCurrentRow(chosen);
  loading_ = false;
  ShowColumn();
}

TmcColumnInfo* TfmPrintDataRange::ChosenColumn() {
  const int row = lbSelectedField2->currentRow();
  // nullptr when no column is chosen or the row lies outside layout_.Columns.
  if (row < 0 || row >= static_cast<int>(layout_.Columns.size())) return nullptr;
  return &layout_.Columns[static_cast<std::size_t>(row)];
}

void TfmPrintDataRange::ShowColumn() {
  const TmcColumnInfo* c = ChosenColumn();
  loading_ = true;
  // The property widgets are enabled only while a column is chosen; with none, the text becomes
  // empty and the widths 0.
  for (QWidget* w : std::initializer_list<QWidget*>{edHeaderName, seColumnWidth, seColumnMargin, rbAlignLeft,
                                                    rbAlignCenter, rbAlignRight, btColumnFont})
    w->setEnabled(c != nullptr);
  edHeaderName->setText(c ? c->ColumnHeaderName : QString());
  seColumnWidth->setValue(c ? static_cast<double>(c->ColumnWidth) : 0);
  seColumnMargin->setValue(c ? static_cast<double>(c->ColumnMargin) : 0);
  // With no column chosen, the alignment radios keep their previous state while disabled.
  if (c) ShowAlignment(c->Alignment, rbAlignLeft, rbAlignCenter, rbAlignRight);
  loading_ = false;
}

void TfmPrintDataRange::UpdateButtons() {
  const bool columns = !layout_.Columns.empty();
  sbAddField->setEnabled(lbAllField->currentRow() >= 0);
  sbRemoveField->setEnabled(lbSelectedField1->currentRow() >= 0);
  sbRemoveFieldAll->setEnabled(columns);
  btPreview->setEnabled(columns);
  btSave->setEnabled(columns);
}

void TfmPrintDataRange::UpdateHeaderFooter() {
  const bool header = cbHeaderVisible->isChecked(), footer = cbFooterVisible->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{edHeaderCaption, btHeaderFont, cbHeaderShowLine, rbHeaderAlignLeft,
                                                    rbHeaderAlignCenter, rbHeaderAlignRight, seHeaderDistance,
                                                    lbHeaderDistance})
    w->setEnabled(header);
  for (QWidget* w : std::initializer_list<QWidget*>{edFooterCaption, btFooterFont, cbFooterShowLine, rbFooterAlignLeft,
                                                    rbFooterAlignCenter, rbFooterAlignRight})
    w->setEnabled(footer);
}

void TfmPrintDataRange::AddField() {
  const int row = lbAllField->currentRow();
  if (row < 0) return;
  // ForField builds the default column for the field name. The same field can be added more than
  // once.
  layout_.Columns.push_back(TmcColumnInfo::ForField(available_.value(row)));
  // ShowColumns sets the property list to lbSelectedField1's row, so the property list's own
  // choice is saved here and restored, or set to 0 when there was none. Then the all-fields list
  // moves on a row, so repeated clicks add consecutive fields: adding row 2 of 5 moves to row 3.
  const int chosen2 = lbSelectedField2->currentRow();
  ShowColumns(lbSelectedField1->currentRow());
  lbSelectedField2->setCurrentRow(chosen2 >= 0 ? chosen2 : 0);
  if (row + 1 < lbAllField->count()) lbAllField->setCurrentRow(row + 1);
  UpdateButtons();
}

void TfmPrintDataRange::RemoveField() {
  // The chosen column goes, even when another column shows the same field.
  const int row = lbSelectedField1->currentRow();
  if (row < 0 || row >= static_cast<int>(layout_.Columns.size())) return;
  layout_.Columns.erase(layout_.Columns.begin() + row);
  const int count = static_cast<int>(layout_.Columns.size());
  // Chooses the same position, or the new last one: removing row 4 of 5 leaves 4 columns and
  // chooses row 3. Removing the only column chooses none.
  ShowColumns(count == 0 ? -1 : std::min(row, count - 1));
  UpdateButtons();
}

void TfmPrintDataRange::RemoveAllFields() {
  layout_.Columns.clear();
  ShowColumns(-1);
  UpdateButtons();
}

bool TfmPrintDataRange::LoadReportTemplate(const QString& fileName) {
  TmcReportLayout read;
  QString error;
  TmcReportTemplateRead result;
  // When loading fails, layout_ is left unchanged. When the file loads but result.Ok is false, the
  // layout is still taken and the error text is shown afterwards.
  if (!mc::LoadReportTemplate(fileName, read, &error, &result)) {
    Messages().Error(error);
    return false;
  }
  // The whole layout is replaced, columns included, and then shown again from the start.
  layout_ = read;
  ShowSettings();
  ShowColumns(layout_.Columns.empty() ? -1 : 0);
  UpdateButtons();
  if (!result.Ok) Messages().Error(error);
  return true;
}

bool TfmPrintDataRange::SaveReportTemplate(const QString& fileName) {
  QString error;
  if (mc::SaveReportTemplate(fileName, layout_, &error)) return true;
  Messages().Error(error);
  return false;
}

void TfmPrintDataRange::OpenTemplate() {
  const QString file = ChooseTemplateFile ? ChooseTemplateFile(this, false) : QString();
  if (!file.isEmpty()) LoadReportTemplate(file);
}

void TfmPrintDataRange::SaveTemplate() {
  // Saving needs at least one column, as the Save button's enabled state does.
  if (layout_.Columns.empty()) return;
  QString file = ChooseTemplateFile ? ChooseTemplateFile(this, true) : QString();
  if (file.isEmpty()) return;
  // A name with no suffix gets ".dgp".
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".dgp");
  SaveReportTemplate(file);
}

int TfmPrintDataRange::TemplateRow() const {
  const int row = dgTemplate->currentRow();
  // -1 when no grid row is current.
  return row >= 0 && row < static_cast<int>(templates_.size()) ? row : -1;
}

void TfmPrintDataRange::TemplateRowChanged() {
  const int row = TemplateRow();
  auto* picture = static_cast<TTemplatePicture*>(imgTemplate);
  if (row < 0) {
    picture->Show({}, {});
    btApplyTemplate->setEnabled(false);
    return;
  }
  const TmcReportTemplateRow& t = templates_[static_cast<std::size_t>(row)];
  QPixmap pixmap;
  // Picture and file names are relative to templateFolder_. A missing picture file shows only the
  // description on a white background.
  const QString image = templateFolder_ + t.Picture;
  if (!t.Picture.isEmpty() && QFileInfo(image).isFile()) pixmap.load(image);
  picture->Show(pixmap, t.Description);
  // Apply is enabled only when the template names a file that exists in the folder.
  btApplyTemplate->setEnabled(!t.File.isEmpty() && QFileInfo(templateFolder_ + t.File).isFile());
}

void TfmPrintDataRange::ApplyTemplate() {
  const int row = TemplateRow();
  if (row < 0 || !btApplyTemplate->isEnabled()) return;
  LoadReportTemplate(templateFolder_ + templates_[static_cast<std::size_t>(row)].File);
}

bool TfmPrintDataRange::ApplyMemberRange() {
  try {
    // Narrows members_ to the chosen range. A database error shows its message and answers false,
    // which stops the preview.
    mc::ApplyMemberRange(members_, source_, RangeKind());
    return true;
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return false;
  }
}

bool TfmPrintDataRange::GenerateReport(TmcPreview& preview, bool firstPageOnly) {
  // The progress window is passed to the generator and hidden when generation ends.
  TfmDataPrintProg progress(this);
  progress.show();
  bool ok = true;
  try {
    // The report rows are read from members_ without the source's hidden columns.
    const TmcMemberReportRows rows(members_, source_.HiddenColumns());
    mc::GenerateReport(preview, layout_, rows, firstPageOnly, &progress);
  } catch (const TDatabaseError& e) {
    ok = false;
    progress.hide();
    Messages().Error(e.Text());
  }
  progress.hide();
  // The preview goes to its first page whether or not generation succeeded.
  preview.FirstPage();
  return ok;
}

void TfmPrintDataRange::Preview() {
  // Needs at least one column and a range that could be applied.
  if (layout_.Columns.empty() || !ApplyMemberRange()) return;
  TfmDataPreview window(this);
  window.ReportTitle = layout_.Info.Title;
  // Regenerate always builds every page; the "Only first page preview" choice applies only to the
  // first build below.
  window.Regenerate = [this](TmcPreview& preview) { return GenerateReport(preview, false); };
  // When the first build fails, the preview window is not shown.
  if (!GenerateReport(window.Preview(), cbSinglePage->isChecked())) return;
  window.UpdateNavigation();
  ExecDataDialog(window);
}

}  // namespace mc
