/*
 * Builds the "Data Management" dialog, a compaction progress window, and the hook that makes the
 * data module open the dialog. TfmInputData owns a TmcAddressBook on the module's connection. Its
 * group table and member grid show that book, and each button runs a book method through Guarded,
 * which cancels a pending member edit and shows the error on TDatabaseError. The file is opened in
 * Activate, after the first show. Each way of closing goes through TryClose, Leave and
 * FinishLabelDesign, which fill result_ for the caller. Every modal child dialog runs through
 * ExecDataDialog.
 */
#include "data/ui/DataWindows.h"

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

// By default this runs exec(). Tests replace the stored function to answer dialogs without a user.
std::function<int(QDialog&)>& DataDialogExec() {
  static std::function<int(QDialog&)> exec = [](QDialog& dialog) { return dialog.exec(); };
  return exec;
}


// --- Data Management ---------------------------------------------------------

TfmInputData::TfmInputData(TfmDM& dm, const TmcDataWindowRequest& request, QWidget* parent)
    : QDialog(parent), dm_(dm), request_(request), book_(std::make_unique<TmcAddressBook>(&dm.connData1)) {
  setObjectName(QStringLiteral("fmInputData"));
  setWindowTitle(QStringLiteral("Data Management"));
  // addressBook_ decides whether the delivery choice exists, and it is passed on to the member
  // property dialog.
  addressBook_ = dm.DataKind == DM_ADDRESS;
  book_->RangeKind = request.RangeKind;
  result_.RangeKind = request.RangeKind;
  // A negative requested group is stored as 0.
  result_.Group = std::max(0, request.Group);
  result_.IndexFields = request.IndexFields;

  auto* layout = new QVBoxLayout(this);
  auto* toolbar = new QGridLayout;
  AddMemberButton = Button(this, QStringLiteral("Add Member"), "AddMemberButton");
  DeleteMemberButton = Button(this, QStringLiteral("Delete Member"), "DeleteMemberButton");
  AddGroupButton = Button(this, QStringLiteral("Add Group"), "AddGroupButton");
  DeleteGroupButton = Button(this, QStringLiteral("Delete Group"), "DeleteGroupButton");
  SelectAllMembersButton = Button(this, QStringLiteral("All Select Member"), "SelectAllMembersButton");
  SelectAllGroupsButton = Button(this, QStringLiteral("All Select Group"), "SelectAllGroupsButton");
  GroupManagementButton = Button(this, QStringLiteral("Group Management"), "GroupManagementButton");
  FindMemberButton = Button(this, QStringLiteral("Find Member"), "FindMemberButton");
  PrintRangeButton = Button(this, QStringLiteral("Set Printing Range"), "PrintRangeButton");
  SaveExcelButton = Button(this, QStringLiteral("Save as Excel File"), "SaveExcelButton");
  DataPrintButton = Button(this, QStringLiteral("Data Print"), "DataPrintButton");
  LabelDesignButton = Button(this, QStringLiteral("Label Design"), "LabelDesignButton");
  const QList<QPushButton*> buttons = {AddMemberButton,       DeleteMemberButton,     AddGroupButton,
                                       DeleteGroupButton,     SelectAllMembersButton, SelectAllGroupsButton,
                                       GroupManagementButton, FindMemberButton,       PrintRangeButton,
                                       SaveExcelButton,       DataPrintButton,        LabelDesignButton};
  // Twelve buttons fill two rows of six: button i goes to row i / 6, column i % 6. For example,
  // FindMemberButton at i = 7 lands at row 1, column 1.
  for (int i = 0; i < buttons.size(); ++i) toolbar->addWidget(buttons[i], i / 6, i % 6);
  layout->addLayout(toolbar);

  if (addressBook_) {
    auto* row = new QHBoxLayout;
    Delivery = new QComboBox(this);
    Delivery->setObjectName(QStringLiteral("DeliveryChoice"));
    Delivery->addItems({QStringLiteral("House"), QStringLiteral("Company")});
    row->addWidget(new QLabel(QStringLiteral("Sort mail:"), this));
    row->addWidget(Delivery);
    row->addStretch();
    layout->addLayout(row);
    // activated fires only on a user choice. Index 1 is "Company", so ApplyDelivery gets true for
    // Company and false for House.
    connect(Delivery, qOverload<int>(&QComboBox::activated), this, [this](int index) {
      if (!Writable()) return;
      Guarded([&] { book_->ApplyDelivery(index == 1); });
    });
  }
  ReadOnlyNote = new QLabel(kReadOnlyText, this);
  ReadOnlyNote->setObjectName(QStringLiteral("ReadOnlyNote"));
  ReadOnlyNote->setStyleSheet(QStringLiteral("color: #a00000"));
  ReadOnlyNote->hide();
  layout->addWidget(ReadOnlyNote);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  GroupGrid = new QTableWidget(0, 1, splitter);
  GroupGrid->setObjectName(QStringLiteral("dgGroup"));
  GroupGrid->setHorizontalHeaderLabels({QStringLiteral("Group_Name")});
  GroupGrid->horizontalHeader()->setStretchLastSection(true);
  GroupGrid->verticalHeader()->hide();
  GroupGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  GroupGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  GroupGrid->setMinimumWidth(100);
  MemberGrid = new TmcMemberGrid(splitter);
  MemberGrid->setObjectName(QStringLiteral("dgMember"));
  // Edits start only from key presses, which leaves the double click free to open the member
  // dialog.
  MemberGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // The grid menu: "Initialize Field Alignment" sorts by Member_No again.
  auto* initialize = new QAction(QStringLiteral("Initialize Field Alignment"), MemberGrid);
  initialize->setObjectName(QStringLiteral("InitializeAlignmentCmd"));
  MemberGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  MemberGrid->addAction(initialize);
  connect(initialize, &QAction::triggered, this, [this] {
    // Sorting again is skipped while the members table is closed.
    if (book_->Members().Active())
      Guarded([&] { book_->Members().SetIndexFieldNames(QString(kMemberNoColumn)); });
  });
  splitter->addWidget(GroupGrid);
  splitter->addWidget(MemberGrid);
  splitter->setChildrenCollapsible(false);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  layout->addWidget(Status);

  connect(AddMemberButton, &QPushButton::clicked, this, &TfmInputData::AddMember);
  connect(DeleteMemberButton, &QPushButton::clicked, this, &TfmInputData::DeleteMember);
  connect(AddGroupButton, &QPushButton::clicked, this, &TfmInputData::AddGroup);
  connect(DeleteGroupButton, &QPushButton::clicked, this, &TfmInputData::DeleteGroup);
  connect(SelectAllMembersButton, &QPushButton::clicked, this, &TfmInputData::SelectAllMembers);
  connect(SelectAllGroupsButton, &QPushButton::clicked, this, &TfmInputData::SelectAllGroups);
  connect(GroupManagementButton, &QPushButton::clicked, this, &TfmInputData::ManageGroups);
  connect(FindMemberButton, &QPushButton::clicked, this, &TfmInputData::FindMembers);
  connect(PrintRangeButton, &QPushButton::clicked, this, [this] { SetPrintingRange(); });
  connect(SaveExcelButton, &QPushButton::clicked, this, &TfmInputData::SaveAsExcel);
  connect(DataPrintButton, &QPushButton::clicked, this, &TfmInputData::DataPrint);
  connect(LabelDesignButton, &QPushButton::clicked, this, &TfmInputData::LabelDesign);
  connect(MemberGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // The field is -1 when there is no model or the column has no field. A double click on the
    // check column or on a memo column opens nothing; any other double click edits the member.
    const int field = MemberGrid->GridModel() ? MemberGrid->GridModel()->FieldOfColumn(index.column()) : -1;
    if (field >= 0 && field == MemberGrid->GridModel()->CheckField()) return;
    if (field >= 0 && book_->Members().Fields()[field].Type == TmcFieldType::ftMemo) return;
    EditMember();
  });
  // fillingGroups_ mutes this while the code itself fills the table or moves its selection, so
  // only user moves switch the group. Rows outside the book's group list are ignored.
  connect(GroupGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (fillingGroups_ || row < 0 || row >= book_->Groups().size()) return;
    ChooseGroup(book_->Groups()[row].Number);
  });
  connect(GroupGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // An empty or unchanged name puts the stored name back, with fillingGroups_ set so this
    // handler is not entered again. A read-only file refills the table instead. Otherwise the
    // group is renamed, and the refill shows whatever name the book now holds, even if renaming
    // failed.
    if (fillingGroups_ || item->row() >= book_->Groups().size()) return;
    const TmcGroup group = book_->Groups()[item->row()];
    if (item->text().trimmed().isEmpty() || item->text().trimmed() == group.Name) {
      fillingGroups_ = true;
      item->setText(group.Name);
      fillingGroups_ = false;
      return;
    }
    if (!Writable()) {
      FillGroups();
      return;
    }
    Guarded([&] { book_->RenameGroup(group.Number, item->text()); });
    FillGroups();
  });
  connect(book_.get(), &TmcAddressBook::CurrentGroupChanged, this, [this] { UpdateStatus(); });
  TmcMemberTable* members = &book_->Members();
  // The status line follows record moves, opening and resets of the members table.
  for (auto signal : {&TmcMemberTable::RecordChanged, &TmcMemberTable::AfterOpen, &TmcMemberTable::Reset})
    connect(members, signal, this, &TfmInputData::UpdateStatus);
  connect(MemberGrid, &TmcMemberGrid::IndexFieldNamesChanged, this, [this](const QString&) { UpdateStatus(); });

  // The window takes 7/8 of the available screen, at least 715 × 500. For example, 1920 × 1080
  // gives 1680 × 945. Without a primary screen it assumes 1024 × 768, which gives 896 × 672.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
  resize(std::max(715, screen.width() * 7 / 8), std::max(500, screen.height() * 7 / 8));
}

TfmInputData::~TfmInputData() {
  // The grid is a child widget, deleted by the QDialog destructor. That runs after book_ and its
  // members table are destroyed, so the grid is detached from the table first.
  if (MemberGrid) MemberGrid->SetTable(nullptr);
}

// Runs f. On TDatabaseError it cancels the pending member edit and shows the message, then the
// caller goes on. Other exceptions propagate.
template <typename F>
void TfmInputData::Guarded(F f) {
  try {
    f();
  } catch (const TDatabaseError& e) {
    book_->Members().Cancel();
    Messages().Error(e.Text());
  }
}

// Warns each time it refuses, so callers only need to return.
bool TfmInputData::Writable() {
  if (!book_->ReadOnly()) return true;
  Messages().Warning(kReadOnlyText);
  return false;
}

void TfmInputData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Activation asks questions of its own: let the window show first.
  if (!activated_) QTimer::singleShot(0, this, &TfmInputData::Activate);
}

// Runs once. If opening fails, the dialog is rejected with GoOnToLabelling false. Otherwise the
// grid is bound to the members, the check column toggles through the book, and read-only files
// lock the grid and show the note.
void TfmInputData::Activate() {
  if (activated_) return;
  activated_ = true;
  dm_.SimpleFormat = false;
  try {
    book_->Open(request_.Group, request_.IndexFields);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    result_.GoOnToLabelling = false;
    QDialog::reject();
    return;
  }
  MemberGrid->SetTable(&book_->Members());
  MemberGrid->GridModel()->SetCheckField(kCheckedColumn, [this](int row) { book_->ToggleChecked(row); });
  MemberGrid->GridModel()->SetReadOnly(book_->ReadOnly());
  ReadOnlyNote->setVisible(book_->ReadOnly());
  // An empty file gets its first group before anything else.
  for (int attempt = 0; book_->Groups().isEmpty() && !book_->ReadOnly() && attempt < 100; ++attempt) {
    // Cancel counts as an attempt and asks again, up to 100 times. A database error stops the
    // loop, so the file can stay without groups.
    TfrmAddGroup dialog(false, this);
    if (ExecDataDialog(dialog) != QDialog::Accepted) continue;
    try {
      const int number = book_->AddGroup(dialog.GroupName->text());
      book_->SetCurrentGroup(number);
    } catch (const TDatabaseError& e) {
      Messages().Error(e.Text());
      break;
    }
  }
  // The group table is filled only now, so a group made above appears and is selected.
  FillGroups();
  UpdateStatus();
  // Cleared so that FinishLabelDesign can tell whether a range was chosen during this visit.
  book_->RangeChosen = false;
  MemberGrid->setFocus();
}

// fillingGroups_ is set around the refill so the cell and item signals it raises neither rename
// nor switch groups. In read-only files the names can't be edited. If the current group is not
// found, no row is selected.
void TfmInputData::FillGroups() {
  fillingGroups_ = true;
  const QList<TmcGroup>& groups = book_->Groups();
  GroupGrid->setRowCount(static_cast<int>(groups.size()));
  for (int i = 0; i < groups.size(); ++i) {
    auto* item = new QTableWidgetItem(groups[i].Name);
    if (book_->ReadOnly()) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    GroupGrid->setItem(i, 0, item);
  }
  const int current = book_->IndexOfGroup(book_->CurrentGroup());
  if (current >= 0) GroupGrid->setCurrentCell(current, 0);
  fillingGroups_ = false;
  UpdateButtons();
}

void TfmInputData::UpdateStatus() {
  const TmcMemberTable& members = book_->Members();
  // For example, record 3 of 12 reads "Current Record: 3 / 12".
  Status->setText(QString::asprintf("Current Record: %d / %d", members.RecNo(), members.RecordCount()));
  UpdateButtons();
}

void TfmInputData::UpdateButtons() {
  // Every action needs a writable, active book. Group-bound actions also need a current group,
  // which is any number of 0 or more.
  const bool writable = !book_->ReadOnly() && book_->Active();
  const bool group = book_->CurrentGroup() >= 0;
  AddMemberButton->setEnabled(writable && group);
  // RecNo above 0 means there is a current record to delete.
  DeleteMemberButton->setEnabled(writable && book_->Members().RecNo() > 0);
  AddGroupButton->setEnabled(writable);
  DeleteGroupButton->setEnabled(writable && group);
  SelectAllMembersButton->setEnabled(writable && group);
  SelectAllGroupsButton->setEnabled(writable);
  GroupManagementButton->setEnabled(writable && book_->Groups().size() > 0);
  FindMemberButton->setEnabled(writable);
}

// Even when switching fails, the table is moved to the group the book holds current, so the two
// stay in step.
void TfmInputData::ChooseGroup(int number) {
  Guarded([&] { book_->SetCurrentGroup(number); });
  const int row = book_->IndexOfGroup(book_->CurrentGroup());
  if (row >= 0 && GroupGrid->currentRow() != row) {
    fillingGroups_ = true;
    GroupGrid->setCurrentCell(row, 0);
    fillingGroups_ = false;
  }
  UpdateStatus();
}

void TfmInputData::AddGroup() {
  if (!Writable()) return;
  TfrmAddGroup dialog(true, this);
  if (ExecDataDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] { book_->AddGroup(dialog.GroupName->text()); });
  FillGroups();
}

// The last group cannot be removed. The member count is read first for the question, and it stays
// 0 if reading it fails.
void TfmInputData::DeleteGroup() {
  if (!Writable() || book_->CurrentGroup() < 0) return;
  if (book_->Groups().size() <= 1) {
    Messages().Information(QStringLiteral("Group has to be at least more than one so it can not delete."));
    return;
  }
  int count = 0;
  Guarded([&] { count = book_->MemberCount(book_->CurrentGroup()); });
  if (!Messages().Question(QStringLiteral("Are you sure you want to remove the Group and its all components?") +
                           QStringLiteral("\r\n") +
                           QStringLiteral("(%1: %2 members)").arg(book_->CurrentGroupName()).arg(count)))
    return;
  Guarded([&] { book_->DeleteGroup(book_->CurrentGroup()); });
  FillGroups();
}

// Building the property dialog can throw as well as running it, so both are inside the try, and an
// error cancels the member edit.
void TfmInputData::AddMember() {
  if (!Writable() || book_->CurrentGroup() < 0) return;
  try {
    TfrmMemberProperty dialog(*book_, true, addressBook_, this);
    ExecDataDialog(dialog);
  } catch (const TDatabaseError& e) {
    book_->Members().Cancel();
    Messages().Error(e.Text());
  }
  UpdateStatus();
}

// A double click on an empty table adds a member instead of editing one.
void TfmInputData::EditMember() {
  if (book_->Members().IsEmpty()) {
    AddMember();
    return;
  }
  if (!Writable()) return;
  try {
    TfrmMemberProperty dialog(*book_, false, addressBook_, this);
    ExecDataDialog(dialog);
  } catch (const TDatabaseError& e) {
    book_->Members().Cancel();
    Messages().Error(e.Text());
  }
  UpdateStatus();
}

void TfmInputData::DeleteMember() {
  if (!Writable() || book_->Members().RecNo() == 0) return;
  if (!Messages().Question(QStringLiteral("Are you sure you want to remove its all components?"))) return;
  Guarded([&] { book_->DeleteMember(); });
  UpdateStatus();
}

void TfmInputData::SelectAllMembers() {
  if (!Writable()) return;
  // Guarded catches database errors, so the restore below is reached for them too.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Guarded([&] { book_->CheckAllInGroup(); });
  QApplication::restoreOverrideCursor();
}

void TfmInputData::SelectAllGroups() {
  if (!Writable()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Guarded([&] { book_->CheckAllGroups(); });
  QApplication::restoreOverrideCursor();
}

void TfmInputData::ManageGroups() {
  if (!Writable()) return;
  TfrmManageGroup dialog(book_->Groups(), this);
  // A chosen group below 0 means none was picked. Moving deselects only when that option is both
  // enabled and checked; otherwise the checked members are copied.
  if (ExecDataDialog(dialog) != QDialog::Accepted || dialog.ChosenGroup() < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (dialog.Moving())
    Guarded([&] { book_->MoveChecked(dialog.ChosenGroup(), dialog.Deselect->isEnabled() && dialog.Deselect->isChecked()); });
  else
    Guarded([&] { book_->CopyChecked(dialog.ChosenGroup()); });
  QApplication::restoreOverrideCursor();
  UpdateStatus();
}

void TfmInputData::FindMembers() {
  if (!Writable()) return;
  TfrmConditionalSearch dialog(*book_, this);
  ExecDataDialog(dialog);
  UpdateStatus();
}

// On Cancel it returns false, and neither the range nor result_ changes.
bool TfmInputData::SetPrintingRange() {
  TfrmPrintRange dialog(book_->RangeKind, this);
  if (ExecDataDialog(dialog) != QDialog::Accepted) return false;
  book_->SetRange(dialog.RangeKind());
  result_.RangeKind = book_->RangeKind;
  result_.Group = std::max(0, book_->CurrentGroup());
  result_.RangeChosen = true;
  return true;
}

void TfmInputData::SaveAsExcel() {
  // An unfinished cell edit is written into the table first, so the export includes it. The name
  // comes from the data file, and the file goes to the personal folder with a header row, asking
  // through the dialog.
  MemberGrid->PostPendingEdit();
  ExportGridToCsv(MemberGrid, FileBaseName(dm_.DataFileName), true, PersonalFolder(), true);
}

void TfmInputData::LabelDesign() {
  // labelDesign_ makes Leave skip the question about leaving without labelling.
  labelDesign_ = true;
  TryClose();
}

// After one successful close, leaving_ makes further requests succeed without asking again. A
// refused leave clears labelDesign_, so a later close asks again. Going on to labelling ends with
// Accepted.
bool TfmInputData::TryClose() {
  if (leaving_) return true;
  if (!Leave()) {
    labelDesign_ = false;
    return false;
  }
  leaving_ = true;
  done(result_.GoOnToLabelling ? QDialog::Accepted : QDialog::Rejected);
  return true;
}

// Only a window opened by the file command, and not left through Label Design, asks the question.
// Yes closes the book and the data file and skips FinishLabelDesign. Cancel keeps the window open.
bool TfmInputData::Leave() {
  MemberGrid->PostPendingEdit();
  if (request_.OpenedByFileCommand && !labelDesign_) {
    switch (Messages().QuestionYesNoCancel(QStringLiteral("Do you want to exit data input window without labeling?"))) {
      case ycYes:
        result_.GoOnToLabelling = false;
        book_->Close();
        MemberGrid->SetTable(nullptr);
        dm_.CloseDataFile();
        return true;
      case ycCancel:
        return false;
      default:
        break;  // No: on to labelling
    }
  }
  FinishLabelDesign();
  return true;
}

void TfmInputData::FinishLabelDesign() {
  result_.GoOnToLabelling = true;
  result_.Group = std::max(0, book_->CurrentGroup());
  // If the members table is closed, the index fields of the request are kept.
  result_.IndexFields = book_->Members().Active() ? book_->Members().IndexFieldNames() : request_.IndexFields;
  result_.RangeKind = book_->RangeKind;
  if (request_.OpenedByFileCommand) {
    // The window is hidden so the range dialog stands alone. RangeKind is read again after it.
    hide();
    // Without a range chosen here, the range dialog asks now; Cancel keeps the earlier one.
    if (!book_->RangeChosen) SetPrintingRange();
    result_.RangeKind = book_->RangeKind;
  }
  book_->Close();
}

void TfmInputData::closeEvent(QCloseEvent* event) {
  // Closing from the title bar goes through the same path as the buttons.
  if (TryClose())
    event->accept();
  else
    event->ignore();
}

void TfmInputData::reject() {
  // Once leaving_ is set, the base reject runs directly. Before that, Escape and other rejects go
  // through TryClose.
  if (leaving_) {
    QDialog::reject();
    return;
  }
  TryClose();
}

// --- compaction --------------------------------------------------------------

bool CompactDataFileWithWindow(TfmDM& dm, const QString& path, QWidget* parent) {
  // A missing path is reported and gives false before any window opens.
  if (!QFileInfo(path).isFile()) {
    Messages().Error(QStringLiteral("There is no ") + path + QStringLiteral(" file."));
    return false;
  }
  QDialog window(parent);
  window.setObjectName(QStringLiteral("frmCompact"));
  window.setWindowTitle(QStringLiteral("Restoring and compressing files..."));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("File:") + QLatin1Char(' ') + QFileInfo(path).fileName(), &window));
  auto* bar = new QProgressBar(&window);
  bar->setRange(0, 100);
  auto* percent = new QLabel(QStringLiteral("0%"), &window);
  layout->addWidget(bar);
  layout->addWidget(percent);
  // Shown without exec(), and processEvents paints it before the blocking work starts.
  window.setModal(true);
  window.show();
  QCoreApplication::processEvents();

  // The file open on the data module is let go during the work.
  const bool wasOpen = dm.connData1.Connected() &&
                       QFileInfo(dm.connData1.FileName()).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
  // Absolute paths are compared, so a relative and an absolute form of the same file match. The
  // open group is saved to reopen the members later.
  const bool membersOpen = wasOpen && dm.tbActiveMember.Active();
  const int group = membersOpen ? dm.tbActiveMember.CurrentGroupNo() : 0;
  if (wasOpen) {
    // A pending member edit is settled before the file is closed.
    dm.tbActiveMember.CheckBrowseMode();
    dm.CloseDataFile();
  }
  // Progress jumps from 10 to 100 around the single blocking call.
  bar->setValue(10);
  QString error;
  const bool ok = CompactDataFile(path, &error);
  bar->setValue(100);
  percent->setText(QStringLiteral("100%"));
  QCoreApplication::processEvents();
  window.hide();
  if (ok)
    Messages().Information(QStringLiteral("It successfully completed database compression."));
  else
    Messages().Error(QStringLiteral("There is an error in compressing database.") + QStringLiteral("\r\n") + error);
  // The file is reopened even when compaction failed, with the members on the module's range, the
  // saved group and its index fields. Reopening errors are shown, but the return value reflects
  // only the compaction.
  if (wasOpen) {
    try {
      if (dm.OpenDataConnection(dm.connData1, path) && membersOpen)
        dm.tbActiveMember.OpenActiveMembers(dm.RangeKind, group, dm.MemberIndexFields);
    } catch (const TDatabaseError& e) {
      Messages().Error(e.Text());
    }
  }
  return ok;
}

// --- installation ------------------------------------------------------------

void InstallDataManagementWindow(QWidget* owner) {
  // QPointer becomes null if the owner is deleted, and the window then opens without a parent.
  QPointer<QWidget> parent(owner);
  DataFileUi().ShowDataWindow = [parent](TfmDM& dm, const TmcDataWindowRequest& request) {
    TfmInputData window(dm, request, parent);
    ExecDataDialog(window);
    // The result is read from the window whatever exec() returned.
    return window.Result();
  };
}

}  // namespace mc
