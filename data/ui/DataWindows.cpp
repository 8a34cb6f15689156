// SPDX-License-Identifier: GPL-2.0-or-later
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

#include "app/Folders.h"
#include "app/Messages.h"
#include "data/ForeignData.h"
#include "data/MemberColumns.h"
#include "data/ui/DataFileWindows.h"
#include "data/ui/MemberGrid.h"

namespace mc {

namespace {

const QString kNoBreakSpace = QString(QChar(0x00A0));
const QString kReadOnlyText = QStringLiteral("The data file is open for reading only: changes can not be saved.");

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// The columns the address entry form copies into the recipient columns.
struct TDeliveryBlock {
  const char* name;
  const char* address;
  const char* zip;
  const char* company;
  const char* department;
  const char* position;
};
const TDeliveryBlock kHome = {"이름", "집주소", "집우편번호", nullptr, nullptr, nullptr};
const TDeliveryBlock kCompany = {"이름", "회사주소", "회사우편번호", "회사명", "부서", "직위"};

}  // namespace

std::function<int(QDialog&)>& DataDialogExec() {
  static std::function<int(QDialog&)> exec = [](QDialog& dialog) { return dialog.exec(); };
  return exec;
}

// --- Add Group ---------------------------------------------------------------

TfrmAddGroup::TfrmAddGroup(bool allowCancel, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAddGroup"));
  setWindowTitle(QStringLiteral("Add Group"));
  auto* layout = new QFormLayout(this);
  GroupName = new QLineEdit(QStringLiteral("New Group"), this);
  GroupName->setMaxLength(30);
  layout->addRow(QStringLiteral("Group Name"), GroupName);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  CancelButton->setEnabled(allowCancel);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddGroup::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    if (CancelButton->isEnabled()) reject();
  });
  connect(GroupName, &QLineEdit::textChanged, this, [this] { OkButton->setEnabled(!GroupName->text().isEmpty()); });
}

void TfrmAddGroup::accept() {
  if (GroupName->text().trimmed().isEmpty()) return;  // the dialog stays
  QDialog::accept();
}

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
    const TmcFieldDef& def = members.Fields()[members.FieldIndex(name)];
    QWidget* editor = nullptr;
    if (def.Type == TmcFieldType::ftBoolean) {
      editor = new QCheckBox(body);
    } else if (def.Type == TmcFieldType::ftMemo) {
      auto* memo = new QPlainTextEdit(body);
      memo->setFixedHeight(memo->fontMetrics().height() * 4);
      editor = memo;
    } else {
      auto* line = new QLineEdit(body);
      if (def.Size > 0) line->setMaxLength(def.Size);
      if (def.Type == TmcFieldType::ftAutoInc || def.Type == TmcFieldType::ftBlob || def.Type == TmcFieldType::ftBytes)
        line->setReadOnly(true);
      editor = line;
    }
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
  if (adding) book_.AppendMember();
  else book_.Members().Edit();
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
  if (auto* box = qobject_cast<QCheckBox*>(editor)) box->setChecked(text == QLatin1String("True"));
}

void TfrmMemberProperty::LoadEditors() {
  const TmcMemberTable& members = book_.Members();
  for (int i = 0; i < fields_.size(); ++i) {
    const QString text = members.DisplayText(fields_[i]);
    if (auto* line = qobject_cast<QLineEdit*>(editors_[i])) line->setText(text);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editors_[i])) memo->setPlainText(text);
    if (auto* box = qobject_cast<QCheckBox*>(editors_[i])) box->setChecked(members.Value(fields_[i]).toBool());
  }
  if (Delivery) Delivery->setCurrentIndex(members.DisplayText(QStringLiteral("발송구분")) == QStringLiteral("회사") ? 1 : 0);
  if (!editors_.isEmpty()) editors_.first()->setFocus();
}

bool TfrmMemberProperty::StoreEditors() {
  TmcMemberTable& members = book_.Members();
  try {
    for (int i = 0; i < fields_.size(); ++i) {
      QVariant value;
      if (auto* line = qobject_cast<QLineEdit*>(editors_[i])) {
        if (line->isReadOnly()) continue;
        value = line->text();
      } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editors_[i])) {
        value = memo->toPlainText();
      } else if (auto* box = qobject_cast<QCheckBox*>(editors_[i])) {
        value = box->isChecked();
      }
      if (members.DisplayText(fields_[i]) == value.toString() && members.State() == TmcTableState::dsEdit) continue;
      if (value.toString().isEmpty() && members.Value(fields_[i]).isNull()) continue;
      members.SetValue(fields_[i], value);
    }
    if (Delivery && members.FieldIndex(QStringLiteral("발송구분")) >= 0) {
      const bool company = Delivery->currentIndex() == 1;
      members.SetValue(QStringLiteral("발송구분"), company ? QStringLiteral("회사") : QStringLiteral("집"));
      const TDeliveryBlock& b = company ? kCompany : kHome;
      const std::pair<const char*, const char*> copies[] = {
          {"발송이름", b.name},     {"발송주소", b.address},    {"발송우편번호", b.zip},
          {"발송회사", b.company},  {"발송부서", b.department}, {"발송직위", b.position}};
      for (const auto& [target, source] : copies) {
        if (members.FieldIndex(QString::fromUtf8(target)) < 0) continue;
        const QVariant v = source && members.FieldIndex(QString::fromUtf8(source)) >= 0
                               ? members.Value(QString::fromUtf8(source))
                               : QVariant(QString());
        members.SetValue(QString::fromUtf8(target), v);
      }
    }
    members.Post();
    return true;
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return false;
  }
}

void TfrmMemberProperty::accept() {
  if (!StoreEditors()) return;
  if (!Continuous->isHidden() && Continuous->isChecked()) {
    try {
      book_.AppendMember();
      if (addressForm_ && book_.Members().FieldIndex(QStringLiteral("존칭")) >= 0)
        book_.Members().SetValue(QStringLiteral("존칭"), QStringLiteral("귀하"));
    } catch (const TDatabaseError& e) {
      Messages().Error(e.Text());
      QDialog::accept();
      return;
    }
    LoadEditors();
    return;
  }
  QDialog::accept();
}

void TfrmMemberProperty::reject() {
  book_.Members().Cancel();
  QDialog::reject();
}

// --- Manage Group ------------------------------------------------------------

TfrmManageGroup::TfrmManageGroup(const QList<TmcGroup>& groups, QWidget* parent) : QDialog(parent), groups_(groups) {
  setObjectName(QStringLiteral("frmManageGroup"));
  setWindowTitle(QStringLiteral("Manage Group"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Move all selected items to") + kNoBreakSpace + QStringLiteral(":"), this));
  Groups = new QListWidget(this);
  for (const TmcGroup& g : groups) Groups->addItem(g.Name);
  Groups->setCurrentRow(groups.isEmpty() ? -1 : 0);
  layout->addWidget(Groups);
  Mode = new QComboBox(this);
  Mode->addItems({QStringLiteral("Copy"), QStringLiteral("Move")});
  Mode->setCurrentIndex(1);
  layout->addWidget(Mode);
  Deselect = new QCheckBox(QStringLiteral("Move and Deselecct"), this);
  layout->addWidget(Deselect);
  connect(Mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { Deselect->setEnabled(index == 1); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmManageGroup::ChosenGroup() const {
  const int row = Groups->currentRow();
  return row >= 0 && row < groups_.size() ? groups_[row].Number : -1;
}

bool TfrmManageGroup::Moving() const { return Mode->currentIndex() == 1; }

// --- Conditional Search & Selection -------------------------------------------

TfrmConditionalSearch::TfrmConditionalSearch(TmcAddressBook& book, QWidget* parent) : QDialog(parent), book_(book) {
  setObjectName(QStringLiteral("frmConditionalSearch"));
  setWindowTitle(QStringLiteral("Conditional Search & Selection"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FieldName = new QComboBox(this);
  FieldName->addItems(book.MemberFields());
  form->addRow(QStringLiteral("Field Name :"), FieldName);
  Keyword = new QLineEdit(this);
  form->addRow(QStringLiteral("Key Word (Any string contained the word)"), Keyword);
  layout->addLayout(form);
  auto* range = new QGroupBox(QStringLiteral("Search Range"), this);
  auto* rangeLayout = new QHBoxLayout(range);
  CurrentGroup = new QRadioButton(QStringLiteral("Current Group"), range);
  AllGroups = new QRadioButton(QStringLiteral("All Groups"), range);
  CurrentGroup->setChecked(true);
  rangeLayout->addWidget(CurrentGroup);
  rangeLayout->addWidget(AllGroups);
  layout->addWidget(range);
  auto* options = new QGroupBox(QStringLiteral("Selection Options for Search Results"), this);
  auto* optionLayout = new QHBoxLayout(options);
  Select = new QRadioButton(QStringLiteral("Select"), options);
  Deselect = new QRadioButton(QStringLiteral("Deselect"), options);
  Invert = new QRadioButton(QStringLiteral("Invert"), options);
  Select->setChecked(true);
  optionLayout->addWidget(Select);
  optionLayout->addWidget(Deselect);
  optionLayout->addWidget(Invert);
  layout->addWidget(options);
  auto* buttons = new QHBoxLayout;
  FindButton = Button(this, QStringLiteral("Find"), "FindButton");
  CloseButton = Button(this, QStringLiteral("Close"), "CloseButton");
  buttons->addStretch();
  buttons->addWidget(FindButton);
  buttons->addWidget(CloseButton);
  layout->addLayout(buttons);
  connect(FindButton, &QPushButton::clicked, this, [this] { Find(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

int TfrmConditionalSearch::Find() {
  if (FieldName->currentIndex() < 0) return -1;
  const TmcSearchMark mark = Select->isChecked()     ? TmcSearchMark::smSelect
                             : Deselect->isChecked() ? TmcSearchMark::smDeselect
                                                     : TmcSearchMark::smInvert;
  try {
    const int marked = book_.SearchAndMark(FieldName->currentText(), Keyword->text(), AllGroups->isChecked(), mark);
    book_.Members().SetIndexFieldNames(QStringLiteral("[Checked]"));
    return marked;
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return -1;
  }
}

// --- Set Printing Range ------------------------------------------------------

TfrmPrintRange::TfrmPrintRange(int rangeKind, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrintRange"));
  setWindowTitle(QStringLiteral("Set Printing Range"));
  auto* layout = new QVBoxLayout(this);
  AllMembers = new QRadioButton(QStringLiteral("All Group, All Member"), this);
  GroupMembers = new QRadioButton(QStringLiteral("Current Group Member"), this);
  Selected = new QRadioButton(QStringLiteral("Seleted Member"), this);
  for (QRadioButton* b : {AllMembers, GroupMembers, Selected}) layout->addWidget(b);
  (rangeKind == 1 ? Selected : rangeKind == 3 ? AllMembers : GroupMembers)->setChecked(true);
  ChangeSheet = Button(this, QStringLiteral("Change Sheet..."), "ChangeSheetButton");
  ChangeSheet->setEnabled(false);  // the sheet is chosen after the window closes
  layout->addWidget(ChangeSheet);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmPrintRange::RangeKind() const { return Selected->isChecked() ? 1 : GroupMembers->isChecked() ? 2 : 3; }

// --- Data Management ---------------------------------------------------------

TfmInputData::TfmInputData(TfmDM& dm, const TmcDataWindowRequest& request, QWidget* parent)
    : QDialog(parent), dm_(dm), request_(request), book_(std::make_unique<TmcAddressBook>(&dm.connData1)) {
  setObjectName(QStringLiteral("fmInputData"));
  setWindowTitle(QStringLiteral("Data Management"));
  addressBook_ = dm.DataKind == DM_ADDRESS;
  book_->RangeKind = request.RangeKind;
  result_.RangeKind = request.RangeKind;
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
  LabelDesignButton = Button(this, QStringLiteral("Label Design"), "LabelDesignButton");
  const QList<QPushButton*> buttons = {AddMemberButton,       DeleteMemberButton,     AddGroupButton,
                                       DeleteGroupButton,     SelectAllMembersButton, SelectAllGroupsButton,
                                       GroupManagementButton, FindMemberButton,       PrintRangeButton,
                                       SaveExcelButton,       LabelDesignButton};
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
  MemberGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // The grid menu: "Initialize Field Alignment" sorts by Member_No again.
  auto* initialize = new QAction(QStringLiteral("Initialize Field Alignment"), MemberGrid);
  initialize->setObjectName(QStringLiteral("InitializeAlignmentCmd"));
  MemberGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  MemberGrid->addAction(initialize);
  connect(initialize, &QAction::triggered, this, [this] {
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
  connect(LabelDesignButton, &QPushButton::clicked, this, &TfmInputData::LabelDesign);
  connect(MemberGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const int field = MemberGrid->GridModel() ? MemberGrid->GridModel()->FieldOfColumn(index.column()) : -1;
    if (field >= 0 && field == MemberGrid->GridModel()->CheckField()) return;
    if (field >= 0 && book_->Members().Fields()[field].Type == TmcFieldType::ftMemo) return;
    EditMember();
  });
  connect(GroupGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (fillingGroups_ || row < 0 || row >= book_->Groups().size()) return;
    ChooseGroup(book_->Groups()[row].Number);
  });
  connect(GroupGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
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
  for (auto signal : {&TmcMemberTable::RecordChanged, &TmcMemberTable::AfterOpen, &TmcMemberTable::Reset})
    connect(members, signal, this, &TfmInputData::UpdateStatus);
  connect(MemberGrid, &TmcMemberGrid::IndexFieldNamesChanged, this, [this](const QString&) { UpdateStatus(); });

  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
  resize(std::max(715, screen.width() * 7 / 8), std::max(500, screen.height() * 7 / 8));
}

TfmInputData::~TfmInputData() {
  if (MemberGrid) MemberGrid->SetTable(nullptr);
}

template <typename F>
void TfmInputData::Guarded(F f) {
  try {
    f();
  } catch (const TDatabaseError& e) {
    book_->Members().Cancel();
    Messages().Error(e.Text());
  }
}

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
  FillGroups();
  UpdateStatus();
  book_->RangeChosen = false;
  MemberGrid->setFocus();
}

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
  Status->setText(QString::asprintf("Current Record: %d / %d", members.RecNo(), members.RecordCount()));
  UpdateButtons();
}

void TfmInputData::UpdateButtons() {
  const bool writable = !book_->ReadOnly() && book_->Active();
  const bool group = book_->CurrentGroup() >= 0;
  AddMemberButton->setEnabled(writable && group);
  DeleteMemberButton->setEnabled(writable && book_->Members().RecNo() > 0);
  AddGroupButton->setEnabled(writable);
  DeleteGroupButton->setEnabled(writable && group);
  SelectAllMembersButton->setEnabled(writable && group);
  SelectAllGroupsButton->setEnabled(writable);
  GroupManagementButton->setEnabled(writable && book_->Groups().size() > 0);
  FindMemberButton->setEnabled(writable);
}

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
  MemberGrid->PostPendingEdit();
  ExportGridToCsv(MemberGrid, FileBaseName(dm_.DataFileName), true, PersonalFolder(), true);
}

void TfmInputData::LabelDesign() {
  labelDesign_ = true;
  TryClose();
}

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
  result_.IndexFields = book_->Members().Active() ? book_->Members().IndexFieldNames() : request_.IndexFields;
  result_.RangeKind = book_->RangeKind;
  if (request_.OpenedByFileCommand) {
    hide();
    // Without a range chosen here, the range dialog asks now; Cancel keeps the earlier one.
    if (!book_->RangeChosen) SetPrintingRange();
    result_.RangeKind = book_->RangeKind;
  }
  book_->Close();
}

void TfmInputData::closeEvent(QCloseEvent* event) {
  if (TryClose())
    event->accept();
  else
    event->ignore();
}

void TfmInputData::reject() {
  if (leaving_) {
    QDialog::reject();
    return;
  }
  TryClose();
}

// --- Create user definition database -----------------------------------------

TfrmCreateDatabase::TfrmCreateDatabase(TmcConnection& catalog, int typeCode, QWidget* parent)
    : QDialog(parent), catalog_(catalog), typeCode_(typeCode) {
  setObjectName(QStringLiteral("frmCreateDatabase"));
  setWindowTitle(QStringLiteral("Create user definition database"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("You can create a new table by selecting sample table classification, sample field and pressing "
                     "Add [>,>>], Delete[<,<<]. For items not found in the sample table, you can add using user "
                     "definition field."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* columns = new QHBoxLayout;
  // Sample tables.
  auto* sample = new QGroupBox(QStringLiteral("Sample Table"), this);
  auto* sampleLayout = new QFormLayout(sample);
  Class = new QComboBox(sample);
  SampleFields = new QListWidget(sample);
  sampleLayout->addRow(QStringLiteral("Class"), Class);
  sampleLayout->addRow(QStringLiteral("Sample Field"), SampleFields);
  columns->addWidget(sample);
  // Buttons between.
  auto* middle = new QVBoxLayout;
  AddSampleButton = Button(this, QStringLiteral(">"), "AddSampleButton");
  AddAllSampleButton = Button(this, QStringLiteral(">>"), "AddAllSampleButton");
  RemoveButton = Button(this, QStringLiteral("<"), "RemoveButton");
  RemoveAllButton = Button(this, QStringLiteral("<<"), "RemoveAllButton");
  CopyBackButton = Button(this, QStringLiteral("<-"), "CopyBackButton");
  for (QPushButton* b : {AddSampleButton, AddAllSampleButton, RemoveButton, RemoveAllButton, CopyBackButton})
    middle->addWidget(b);
  middle->addStretch();
  columns->addLayout(middle);
  // The new table.
  auto* table = new QGroupBox(QStringLiteral("New Table"), this);
  auto* tableLayout = new QVBoxLayout(table);
  tableLayout->addWidget(new QLabel(QStringLiteral("Field List"), table));
  FieldList = new QListWidget(table);
  tableLayout->addWidget(FieldList);
  RenameButton = Button(table, QStringLiteral("Rename Field..."), "RenameButton");
  tableLayout->addWidget(RenameButton);
  columns->addWidget(table);
  layout->addLayout(columns);
  // User definition.
  auto* user = new QGroupBox(QStringLiteral("Create user definition Field"), this);
  auto* userLayout = new QHBoxLayout(user);
  auto* userForm = new QFormLayout;
  FieldName = new QLineEdit(user);
  FieldType = new QComboBox(user);
  FieldType->addItems(FieldTypeNames());
  FieldSize = new QSpinBox(user);
  FieldSize->setRange(1, 255);
  FieldSize->setValue(50);
  userForm->addRow(QStringLiteral("Field Name :"), FieldName);
  userForm->addRow(QStringLiteral("Field Type :"), FieldType);
  userForm->addRow(QStringLiteral("Field Size :"), FieldSize);
  userLayout->addLayout(userForm);
  AddUserButton = Button(user, QStringLiteral(">"), "AddUserButton");
  userLayout->addWidget(AddUserButton);
  layout->addWidget(user);
  auto* buttons = new QHBoxLayout;
  CreateButton = Button(this, QStringLiteral("Create"), "CreateButton");
  CancelButton = Button(this, QStringLiteral("Cancel"), "CancelButton");
  buttons->addStretch();
  buttons->addWidget(CreateButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  connect(Class, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmCreateDatabase::ChooseClass);
  connect(AddSampleButton, &QPushButton::clicked, this, &TfrmCreateDatabase::AddSample);
  connect(SampleFields, &QListWidget::itemDoubleClicked, this, [this] { AddSample(); });
  connect(AddAllSampleButton, &QPushButton::clicked, this, &TfrmCreateDatabase::AddAllSamples);
  connect(AddUserButton, &QPushButton::clicked, this, &TfrmCreateDatabase::AddUser);
  connect(RemoveButton, &QPushButton::clicked, this, &TfrmCreateDatabase::RemoveField);
  connect(FieldList, &QListWidget::itemDoubleClicked, this, [this] { RemoveField(); });
  connect(RemoveAllButton, &QPushButton::clicked, this, &TfrmCreateDatabase::RemoveAll);
  connect(CopyBackButton, &QPushButton::clicked, this, &TfrmCreateDatabase::CopyBack);
  connect(RenameButton, &QPushButton::clicked, this, &TfrmCreateDatabase::RenameField);
  connect(FieldType, qOverload<int>(&QComboBox::activated), this, &TfrmCreateDatabase::TypeChanged);
  connect(FieldName, &QLineEdit::textChanged, this, &TfrmCreateDatabase::UpdateButtons);
  connect(FieldList, &QListWidget::currentRowChanged, this, &TfrmCreateDatabase::UpdateButtons);
  connect(SampleFields, &QListWidget::currentRowChanged, this, &TfrmCreateDatabase::UpdateButtons);
  connect(CreateButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &TfrmCreateDatabase::reject);

  try {
    tables_ = mc::SampleTables(catalog_, typeCode_);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  for (const TmcSampleTable& t : tables_) Class->addItem(t.Name);
  if (!tables_.isEmpty()) ChooseClass(0);
  UpdateButtons();
}

void TfrmCreateDatabase::ChooseClass(int index) {
  SampleFields->clear();
  samples_.clear();
  if (index < 0 || index >= tables_.size()) return UpdateButtons();
  try {
    samples_ = mc::SampleFields(catalog_, tables_[index].Number);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  for (const TmcFieldInfo& f : samples_) SampleFields->addItem(f.FieldName);
  SampleFields->setCurrentRow(samples_.isEmpty() ? -1 : 0);
  UpdateButtons();
}

void TfrmCreateDatabase::FillFieldList(int chosen) {
  FieldList->clear();
  for (int i = 0; i < definition_.Fields().Count(); ++i) FieldList->addItem(definition_.Fields().Names(i));
  FieldList->setCurrentRow(chosen);
  UpdateButtons();
}

void TfrmCreateDatabase::AddSample() {
  const int row = SampleFields->currentRow();
  if (row < 0 || row >= samples_.size()) return;
  const int index = definition_.AddSample(samples_[row]);
  FillFieldList(index);
  if (row + 1 < samples_.size()) SampleFields->setCurrentRow(row + 1);
}

void TfrmCreateDatabase::AddAllSamples() {
  int index = -1;
  for (const TmcFieldInfo& f : samples_) index = definition_.AddSample(f);
  FillFieldList(index);
}

void TfrmCreateDatabase::AddUser() {
  QString why;
  const int index = definition_.AddUser(FieldName->text(), FieldType->currentText(), FieldSize->value(), &why);
  if (index < 0) {
    Messages().Information(why);
    return;
  }
  FillFieldList(index);
}

void TfrmCreateDatabase::RemoveField() { FillFieldList(definition_.Remove(FieldList->currentRow())); }

void TfrmCreateDatabase::RemoveAll() {
  definition_.RemoveAll();
  FillFieldList(-1);
}

void TfrmCreateDatabase::CopyBack() {
  const TmcFieldInfo* f = definition_.Fields().Items(FieldList->currentRow());
  if (!f) return;
  FieldName->setText(f->FieldName);
  FieldType->setCurrentIndex(std::max(0, TypeIndexOfWord(f->DataType)));
  FieldSize->setEnabled(f->DataType == QLatin1String("VARCHAR"));
  FieldSize->setValue(f->DataType == QLatin1String("VARCHAR") ? std::clamp(f->FieldSize, 1, 255) : FieldSize->minimum());
}

void TfrmCreateDatabase::RenameField() {
  const int row = FieldList->currentRow();
  if (row < 0) return;
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("frmRenameField"));
  dialog.setWindowTitle(QStringLiteral("Rename Field"));
  dialog.setLabelText(QStringLiteral("Rename Field :"));
  dialog.setTextValue(definition_.Fields().Names(row));
  if (ExecDataDialog(dialog) != QDialog::Accepted) return;
  QString why;
  if (!definition_.Rename(row, dialog.textValue(), &why)) {
    Messages().Information(why);
    return;
  }
  FillFieldList(row);
}

void TfrmCreateDatabase::TypeChanged() {
  const bool label = TypeWordOfName(FieldType->currentText()) == QLatin1String("VARCHAR");
  FieldSize->setMinimum(label ? 1 : 0);
  FieldSize->setValue(label ? 50 : 0);
  FieldSize->setEnabled(label);
}

void TfrmCreateDatabase::UpdateButtons() {
  const bool sample = SampleFields->currentRow() >= 0;
  const bool chosen = FieldList->currentRow() >= 0;
  const bool any = definition_.Fields().Count() > 0;
  AddSampleButton->setEnabled(sample);
  AddAllSampleButton->setEnabled(!samples_.isEmpty());
  RemoveButton->setEnabled(chosen);
  CopyBackButton->setEnabled(chosen);
  RenameButton->setEnabled(chosen);
  RemoveAllButton->setEnabled(any);
  CreateButton->setEnabled(any);
  AddUserButton->setEnabled(!FieldName->text().trimmed().isEmpty());
}

void TfrmCreateDatabase::reject() {
  if (typeCode_ != 0 && !Messages().Question(QStringLiteral("There is no field created. Do you want to exit Wizard?")))
    return;
  QDialog::reject();
}

// --- Modify Structure --------------------------------------------------------

TfrmModifyStructure::TfrmModifyStructure(const QStringList& currentFields, QWidget* parent)
    : QDialog(parent), change_(currentFields) {
  setObjectName(QStringLiteral("frmModifyStructure"));
  setWindowTitle(QStringLiteral("Modify Structure"));
  auto* layout = new QGridLayout(this);
  CurrentFields = new QListWidget(this);
  CurrentFields->addItems(currentFields);
  ToRemove = new QListWidget(this);
  ToAdd = new QListWidget(this);
  layout->addWidget(new QLabel(QStringLiteral("Current Fields"), this), 0, 0);
  layout->addWidget(CurrentFields, 1, 0);
  DeleteButton = Button(this, QStringLiteral("Delete Field"), "DeleteButton");
  layout->addWidget(DeleteButton, 2, 0);
  layout->addWidget(new QLabel(QStringLiteral("Fields to be Removed"), this), 0, 1);
  layout->addWidget(ToRemove, 1, 1);
  CancelRemoveButton = Button(this, QStringLiteral("Cancel Removed Field"), "CancelRemoveButton");
  layout->addWidget(CancelRemoveButton, 2, 1);
  auto* addition = new QGroupBox(QStringLiteral("Additional Field"), this);
  auto* form = new QFormLayout(addition);
  FieldName = new QLineEdit(addition);
  FieldType = new QComboBox(addition);
  FieldType->addItems(FieldTypeNames());
  FieldSize = new QSpinBox(addition);
  FieldSize->setRange(1, 255);
  FieldSize->setValue(50);
  form->addRow(QStringLiteral("Field Name :"), FieldName);
  form->addRow(QStringLiteral("Field Type :"), FieldType);
  form->addRow(QStringLiteral("Field Size :"), FieldSize);
  AddButton = Button(addition, QStringLiteral("Add"), "AddButton");
  form->addRow(AddButton);
  layout->addWidget(addition, 3, 0);
  auto* added = new QVBoxLayout;
  added->addWidget(new QLabel(QStringLiteral("Fields to be Added"), this));
  added->addWidget(ToAdd);
  CancelAddButton = Button(this, QStringLiteral("Cancel Added Field"), "CancelAddButton");
  added->addWidget(CancelAddButton);
  layout->addLayout(added, 3, 1);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons, 4, 0, 1, 2);

  connect(DeleteButton, &QPushButton::clicked, this, &TfrmModifyStructure::DeleteField);
  connect(CurrentFields, &QListWidget::itemDoubleClicked, this, [this] { DeleteField(); });
  connect(AddButton, &QPushButton::clicked, this, &TfrmModifyStructure::AddField);
  connect(CancelAddButton, &QPushButton::clicked, this, &TfrmModifyStructure::CancelAdded);
  connect(ToAdd, &QListWidget::itemDoubleClicked, this, [this] { CancelAdded(); });
  connect(CancelRemoveButton, &QPushButton::clicked, this, &TfrmModifyStructure::CancelRemoved);
  connect(ToRemove, &QListWidget::itemDoubleClicked, this, [this] { CancelRemoved(); });
  connect(FieldType, qOverload<int>(&QComboBox::activated), this, &TfrmModifyStructure::TypeChanged);
  for (QListWidget* list : {CurrentFields, ToAdd, ToRemove})
    connect(list, &QListWidget::currentRowChanged, this, &TfrmModifyStructure::UpdateButtons);
  connect(FieldName, &QLineEdit::textChanged, this, &TfrmModifyStructure::UpdateButtons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmModifyStructure::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  UpdateButtons();
}

void TfrmModifyStructure::FillLists() {
  for (auto [list, fields] : {std::pair{ToAdd, &change_.ToAdd()}, std::pair{ToRemove, &change_.ToRemove()}}) {
    const int row = list->currentRow();
    list->clear();
    for (int i = 0; i < fields->Count(); ++i) list->addItem(fields->Names(i));
    list->setCurrentRow(std::min(row, list->count() - 1));
  }
  UpdateButtons();
}

void TfrmModifyStructure::DeleteField() {
  if (!CurrentFields->currentItem()) return;
  QString why;
  if (!change_.Remove(CurrentFields->currentItem()->text(), &why) && !why.isEmpty()) Messages().Information(why);
  FillLists();
  ToRemove->setCurrentRow(ToRemove->count() - 1);
}

void TfrmModifyStructure::AddField() {
  QString why;
  if (!change_.Add(FieldName->text(), FieldType->currentText(), FieldSize->value(), &why)) {
    Messages().Information(why);
    return;
  }
  FillLists();
  ToAdd->setCurrentRow(ToAdd->count() - 1);
}

void TfrmModifyStructure::CancelAdded() {
  const int next = change_.CancelAdd(ToAdd->currentRow());
  FillLists();
  ToAdd->setCurrentRow(next);
}

void TfrmModifyStructure::CancelRemoved() {
  const int next = change_.CancelRemove(ToRemove->currentRow());
  FillLists();
  ToRemove->setCurrentRow(next);
}

void TfrmModifyStructure::TypeChanged() {
  const bool label = TypeWordOfName(FieldType->currentText()) == QLatin1String("VARCHAR");
  FieldSize->setMinimum(label ? 1 : 0);
  FieldSize->setValue(label ? 50 : 0);
  FieldSize->setEnabled(label);
}

void TfrmModifyStructure::UpdateButtons() {
  DeleteButton->setEnabled(CurrentFields->currentRow() >= 0);
  CancelAddButton->setEnabled(ToAdd->currentRow() >= 0);
  CancelRemoveButton->setEnabled(ToRemove->currentRow() >= 0);
  AddButton->setEnabled(!FieldName->text().trimmed().isEmpty());
  OkButton->setEnabled(change_.HasChanges());
}

void TfrmModifyStructure::accept() {
  if (!change_.HasChanges()) return;
  switch (Messages().QuestionYesNoCancel(change_.Question())) {
    case ycYes:
      QDialog::accept();
      return;
    case ycNo:
      QDialog::reject();
      return;
    default:
      return;  // back to the window
  }
}

// --- compaction --------------------------------------------------------------

bool CompactDataFileWithWindow(TfmDM& dm, const QString& path, QWidget* parent) {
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
  window.setModal(true);
  window.show();
  QCoreApplication::processEvents();

  // The file open on the data module is let go during the work.
  const bool wasOpen = dm.connData1.Connected() &&
                       QFileInfo(dm.connData1.FileName()).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
  const bool membersOpen = wasOpen && dm.tbActiveMember.Active();
  const int group = membersOpen ? dm.tbActiveMember.CurrentGroupNo() : 0;
  if (wasOpen) {
    dm.tbActiveMember.CheckBrowseMode();
    dm.CloseDataFile();
  }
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
  QPointer<QWidget> parent(owner);
  DataFileUi().ShowDataWindow = [parent](TfmDM& dm, const TmcDataWindowRequest& request) {
    TfmInputData window(dm, request, parent);
    ExecDataDialog(window);
    return window.Result();
  };
}

}  // namespace mc
