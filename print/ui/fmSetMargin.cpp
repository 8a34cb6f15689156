/*
 * Builds the printer margin dialog. It holds two printer profiles, each a name plus a left and a
 * top correction in mm, and the checked radio button picks the active one. Every handler reads the
 * controls through Profiles(). MoveFrame adds the active corrections to the base margins taken
 * from the preview page, so the red dotted frame follows the values. Load fills the controls with
 * loading_ raised, so its own signals don't count as changes. RunSetMargin saves only after OK
 * with changes, and TestPrint sends a separate measuring page to the kept printer.
 */
#include "print/ui/fmSetMargin.h"
#include "print/ui/PrintSetup.h"

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Environment.h"
#include "base/Messages.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "print/ui/DialogButtons.h"
#include "print/ui/fmPreview.h"
#include "print/ui/mcPreviewView.h"

namespace mc {

namespace {

// Stored on each spin box as its "tag" property: 10 marks a left correction, 20 a top one.
constexpr int kLeftTag = 10;
constexpr int kTopTag = 20;

// One decimal, steps of 0.1 mm and a range of ±500 mm; for example, the up arrow on 1.2 gives 1.3.
QDoubleSpinBox* Correction(QWidget* parent, const char* name, int tag) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setDecimals(1);
  s->setSingleStep(0.1);
  s->setRange(-500, 500);
  s->setProperty("tag", tag);
  s->setMinimumWidth(80);
  return s;
}

// Enables or disables w and sets its Base colour in all three palette groups to the application's
// Base colour (on) or Button colour (off), so the inactive profile's fields show a greyed
// background.
void Paint(QWidget* w, bool on) {
  w->setEnabled(on);
  QPalette pal = w->palette();
  const QColor base = QApplication::palette().color(on ? QPalette::Base : QPalette::Button);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) pal.setColor(group, QPalette::Base, base);
  w->setPalette(pal);
}

}  // namespace

TfmSetMargin::TfmSetMargin(QWidget* parent)
    : QDialog(parent), preview_(std::make_unique<TmcPreview>()), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("fmSetMargin"));
  // "Test Print" goes to the printer kept from "Print Setup".
  ApplyPrinterChoice(*printer_);
  setWindowTitle(QStringLiteral("Adjust Printer Margin"));

  auto* profiles = new QGridLayout;
  rbPrinter1 = new QRadioButton(QStringLiteral("Printer 1"), this);
  rbPrinter1->setObjectName(QStringLiteral("rbPrinter1"));
  rbPrinter2 = new QRadioButton(QStringLiteral("Printer 2"), this);
  rbPrinter2->setObjectName(QStringLiteral("rbPrinter2"));
  edPrinter1 = new QLineEdit(QStringLiteral("Printer 1"), this);
  edPrinter1->setObjectName(QStringLiteral("edPrinter1"));
  edPrinter2 = new QLineEdit(QStringLiteral("Printer 2"), this);
  edPrinter2->setObjectName(QStringLiteral("edPrinter2"));
  // These tables let one loop build both profiles alike: row i holds profile i's left and top
  // spin-box slots, their object names, its group-box slot, radio button and name edit.
  QDoubleSpinBox** edits[2][2] = {{&seMargin11, &seMargin12}, {&seMargin21, &seMargin22}};
  const char* names[2][2] = {{"seMargin11", "seMargin12"}, {"seMargin21", "seMargin22"}};
  QGroupBox** groups[2] = {&gbMargin1, &gbMargin2};
  QRadioButton* radios[2] = {rbPrinter1, rbPrinter2};
  QLineEdit* nameEdits[2] = {edPrinter1, edPrinter2};
  for (int i = 0; i < 2; ++i) {
    auto* g = new QGroupBox(QStringLiteral("Adjust Margin (Unit:mm)"), this);
    g->setObjectName(i == 0 ? QStringLiteral("gbMargin1") : QStringLiteral("gbMargin2"));
    *groups[i] = g;
    auto* row = new QHBoxLayout(g);
    *edits[i][0] = Correction(g, names[i][0], kLeftTag);
    *edits[i][1] = Correction(g, names[i][1], kTopTag);
    row->addWidget(new QLabel(QStringLiteral("Left :"), g));
    row->addWidget(*edits[i][0]);
    row->addSpacing(10);
    row->addWidget(new QLabel(QStringLiteral("Top :"), g));
    row->addWidget(*edits[i][1]);
    row->addStretch(1);
    // Each profile takes two grid rows: radio and name on row 2i, and its group spanning both
    // columns on row 2i+1. Profile 2, for example, uses rows 2 and 3.
    profiles->addWidget(radios[i], i * 2, 0);
    profiles->addWidget(nameEdits[i], i * 2, 1);
    profiles->addWidget(g, i * 2 + 1, 0, 1, 2);
  }

  // The help group: which way a negative and a positive value move the print.
  auto* help = new QGroupBox(QStringLiteral("Adjust Margin"), this);
  auto* helpGrid = new QGridLayout(help);
  auto mark = [help](const char* text) {
    auto* l = new QLabel(QLatin1String(text), help);
    l->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    return l;
  };
  helpGrid->addWidget(mark("- Valu"), 0, 0);
  helpGrid->addWidget(new QLabel(QStringLiteral("Move print positon to left "), help), 0, 1);
  helpGrid->addWidget(mark("+ Valu"), 1, 0);
  helpGrid->addWidget(new QLabel(QStringLiteral("Move print positon to right"), help), 1, 1);
  helpGrid->addWidget(mark("- Valu"), 2, 0);
  helpGrid->addWidget(new QLabel(QStringLiteral("Move print positon to Top"), help), 2, 1);
  helpGrid->addWidget(mark("+ Valu"), 3, 0);
  helpGrid->addWidget(new QLabel(QStringLiteral("Move print positon to Bottom"), help), 3, 1);

  // The small page with the red dotted margin frame.
  auto* previewGroup = new QGroupBox(QStringLiteral("Preview"), this);
  auto* previewBox = new QVBoxLayout(previewGroup);
  // Only the margin frame is drawn on the small page, and it is drawn in red.
  preview_->Header.Visible = false;
  preview_->Footer.Visible = false;
  preview_->Margins.Visible = true;
  prvMgn = new TmcPreviewView(preview_.get(), previewGroup);
  prvMgn->setObjectName(QStringLiteral("prvMgn"));
  prvMgn->MinZoom = 10;
  prvMgn->SetZoom(12);
  prvMgn->MarginColor = Qt::red;
  prvMgn->Shadow.Width = 2;
  // The page is a fixed picture, with no panning, zooming or scroll bars. The view is sized to the
  // page image at zoom 12 plus 4 px for its frame.
  prvMgn->AllowPanning = prvMgn->AllowDragZoom = prvMgn->AllowMouseZoom = false;
  prvMgn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  prvMgn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  prvMgn->setFixedSize(prvMgn->PageImageSize() + QSize(4, 4));
  previewBox->addWidget(prvMgn, 0, Qt::AlignCenter);

  btTestPrint = new QPushButton(QStringLiteral("Test Print"), this);
  btTestPrint->setObjectName(QStringLiteral("btTestPrint"));
  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* left = new QVBoxLayout;
  left->addLayout(profiles);
  left->addWidget(help);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(previewGroup);
  right->addWidget(btTestPrint);
  right->addStretch(1);
  right->addWidget(buttons);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 1);
  top->addLayout(right);

  for (QRadioButton* r : radios)
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      ApplyChoice();
      if (!loading_) changed_ = true;
    });
  connect(edPrinter1, &QLineEdit::textChanged, this, [this](const QString& t) {
    // The radio's caption follows the name being typed.
    rbPrinter1->setText(t);
    if (!loading_) changed_ = true;
  });
  connect(edPrinter2, &QLineEdit::textChanged, this, [this](const QString& t) {
    rbPrinter2->setText(t);
    if (!loading_) changed_ = true;
  });
  for (QDoubleSpinBox* s : {seMargin11, seMargin12, seMargin21, seMargin22}) {
    // An intermediate text such as "-" alone never reaches valueChanged.
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
      // During Load, neither the change flag nor the frame is touched; Load redraws once at its
      // end through ApplyChoice.
      if (loading_) return;
      changed_ = true;
      MoveFrame();
    });
    // Leaving an empty edit puts 0 into it.
    connect(s, &QDoubleSpinBox::editingFinished, this, [s] {
      // cleanText drops prefix and suffix, so a box left blank or holding only spaces is set to 0.
      if (s->cleanText().trimmed().isEmpty()) s->setValue(0);
    });
  }
  connect(btTestPrint, &QPushButton::clicked, this, [this] { TestPrint(); });

  // The bases must be read before the checked radio below fires toggled, because that runs
  // MoveFrame, which adds the correction to these bases.
  baseLeft_ = preview_->Margins.Left;
  baseTop_ = preview_->Margins.Top;
  rbPrinter1->setChecked(true);
}

TfmSetMargin::~TfmSetMargin() = default;

void TfmSetMargin::Load(const TmcMarginProfiles& p) {
  // While loading_ is set, setChecked, setText and setValue emit signals that leave changed_
  // alone. changed_ is cleared afterwards, which also drops the change the constructor's
  // setChecked recorded.
  loading_ = true;
  (p.FirstActive ? rbPrinter1 : rbPrinter2)->setChecked(true);
  edPrinter1->setText(p.Name1);
  edPrinter2->setText(p.Name2);
  seMargin11->setValue(p.Left1);
  seMargin12->setValue(p.Top1);
  seMargin21->setValue(p.Left2);
  seMargin22->setValue(p.Top2);
  baseLeft_ = preview_->Margins.Left;
  baseTop_ = preview_->Margins.Top;
  loading_ = false;
  changed_ = false;
  // Runs after loading_ is cleared: it greys the inactive profile and places the frame for the
  // loaded values, because valueChanged skipped MoveFrame during the load.
  ApplyChoice();
}

TmcMarginProfiles TfmSetMargin::Profiles() const {
  TmcMarginProfiles p;
  p.FirstActive = rbPrinter1->isChecked();
  p.Name1 = edPrinter1->text();
  p.Name2 = edPrinter2->text();
  p.Left1 = seMargin11->value();
  p.Top1 = seMargin12->value();
  p.Left2 = seMargin21->value();
  p.Top2 = seMargin22->value();
  return p;
}

// The checked profile's name and spin boxes are enabled with the normal background, and the other
// profile's are greyed.
void TfmSetMargin::ApplyChoice() {
  const bool first = rbPrinter1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{edPrinter1, seMargin11, seMargin12}) Paint(w, first);
  for (QWidget* w : std::initializer_list<QWidget*>{edPrinter2, seMargin21, seMargin22}) Paint(w, !first);
  MoveFrame();
}

// The frame equals the base plus the active correction. For example, a 10 mm base left with
// profile 1's left at -1.5 puts the frame's left at 8.5 mm. The viewport update repaints it.
void TfmSetMargin::MoveFrame() {
  const TmcMarginProfiles p = Profiles();
  preview_->Margins.Left = baseLeft_ + p.ActiveLeft();
  preview_->Margins.Top = baseTop_ + p.ActiveTop();
  prvMgn->viewport()->update();
}

double TfmSetMargin::FrameLeft() const { return static_cast<double>(preview_->Margins.Left); }
double TfmSetMargin::FrameTop() const { return static_cast<double>(preview_->Margins.Top); }

// Builds a throwaway page without header, footer or frame. RecordMarginTestPage draws the
// measuring page for the active corrections with LineWidth pens, and the page goes to printer_
// under a wait cursor. Returns the pages sent.
int TfmSetMargin::TestPrint() {
  const TmcMarginProfiles p = Profiles();
  int sent = 0;
  {
    TmcPreview page;
    page.Header.Visible = false;
    page.Footer.Visible = false;
    page.Margins.Visible = false;
    page.Title = QStringLiteral("Adjust Printer Margin");
    RecordMarginTestPage(page, p.ActiveLeft(), p.ActiveTop(), LineWidth);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sent = PrintToPrinter(page, *printer_, 1, 1, this);
    QApplication::restoreOverrideCursor();
  }
  // A failed print has shown its error: it is not reported as printed.
  if (sent > 0)
    Messages().Information(
      QStringLiteral("Test document has been printed. Adjust the margins with reference to the printed document."));
  return sent;
}

bool RunSetMargin(QWidget* parent, TEnvironment& env, TmcPrintSettings& settings,
                  const std::function<bool(TfmSetMargin&)>& show) {
  // LineWidth comes from the environment's label outline width before Load. The show hook, when
  // given, replaces exec.
  TfmSetMargin dialog(parent);
  dialog.LineWidth = env.LabelOutline_Width;
  dialog.Load(TmcMarginProfiles::From(env));
  const bool accepted = show ? show(dialog) : dialog.exec() == QDialog::Accepted;
  // Cancel, or OK with no edit, returns at once and leaves env and settings untouched. For
  // example, OK without changes returns true and saves nothing.
  if (!accepted || !dialog.Changed()) return accepted;
  const TmcMarginProfiles p = dialog.Profiles();
  // Saves both profiles into env, then copies only the active one's corrections into the print
  // settings.
  p.Save(env);
  settings.PrintLeftAdjust = p.ActiveLeft();
  settings.PrintTopAdjust = p.ActiveTop();
  return true;
}

}  // namespace mc
