// The main window's Database menu: the record commands, and the commands on data files:
// open (converting foreign files), recent data files, new (keeping a timestamped copy of a
// file it replaces), close, save as, save as text and the record search. The window follows
// the member table, and a design's data file is opened with it and stored with it.
#include <QtCore/QDateTime>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "base/Folders.h"
#include "base/Messages.h"
#include "app/ui/MainWindow.h"
#include "app/ui/MainWindowCommands.h"
#include "data/DataCommands.h"
#include "print/mcPrintEngine.h"
#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "data/MemberColumns.h"
#include "foreign/ForeignData.h"
#include "data/ui/DataFileWindows.h"
#include "data/ui/DataWindows.h"
#include "data/ui/MemberGrid.h"
#include "app/ui/SimpleAddressFields.h"
#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"

namespace mc {

namespace {
// A filter in the "caption|patterns" form the data dialog seams take; New, Save As, compaction and
// the address-book search use it, while Database > Open uses DataOpenFilter().
const QString kMdbFilter = QStringLiteral("Microsoft Access Data Files(*.mdb)|*.mdb");

// The data settings a design carries, taken from the designer and handed back to it whole.
TmcDesignData DesignDataOf(const TmcDesigner& designer) {
  TmcDesignData data;
  // Assigning through the TDesignDataSettings base copies only the settings part into data; Legacy
  // is then filled from the designer's own LegacyLoaded.
  static_cast<TDesignDataSettings&>(data) = designer.DataSettings;
  data.Legacy = designer.LegacyLoaded;
  return data;
}

// How the design was read (Legacy) is not a setting: the designer keeps its own.
void SetDesignData(TmcDesigner& designer, const TmcDesignData& data) {
  // Only the settings are written; the Legacy member of data is never handed back, so DesignDataOf
  // followed by SetDesignData leaves LegacyLoaded as it was.
  designer.DataSettings = data;
}
}  // namespace

// The Database menu is filled in this order: the four record moves, Random Record, New, Open, the
// Recent File submenu, Close File, Save as, Save As Text, then Current Data, Modify Structure and
// Compression/Recovery, with separators between the groups.
void TfmMain::CreateDataCommands() {
  QMenu* database = menuBar()->addMenu(QStringLiteral("Database(&D)"));
  database->setObjectName(QStringLiteral("mnDatabase"));
  dataFirstCmd_ = MakeCommand(this, "DataFirstCmd");
  dataPrevCmd_ = MakeCommand(this, "DataPrevCmd");
  dataNextCmd_ = MakeCommand(this, "DataNextCmd");
  dataLastCmd_ = MakeCommand(this, "DataLastCmd");
  // The record moves only move the member table; their enabling follows through the RecordChanged
  // handler connected further down.
  connect(dataFirstCmd_, &QAction::triggered, this, [this] { dm_->tbActiveMember.First(); });
  connect(dataPrevCmd_, &QAction::triggered, this, [this] { dm_->tbActiveMember.Prior(); });
  connect(dataNextCmd_, &QAction::triggered, this, [this] { dm_->tbActiveMember.Next(); });
  connect(dataLastCmd_, &QAction::triggered, this, [this] { dm_->tbActiveMember.Last(); });
  for (QAction* a : {dataFirstCmd_, dataPrevCmd_, dataNextCmd_, dataLastCmd_}) database->addAction(a);

  dataRandomCmd_ = MakeCommand(this, "DataRandomCmd");
  dataOpenCmd_ = MakeCommand(this, "DataOpenCmd");
  dataNewCmd_ = MakeCommand(this, "DataNewCmd");
  dataCloseCmd_ = MakeCommand(this, "DataCloseCmd");
  dataSaveAsCmd_ = MakeCommand(this, "DataSaveAsCmd");
  dataSaveAsTextCmd_ = MakeCommand(this, "DataSaveAsTextCmd");
  database->addAction(dataRandomCmd_);
  database->addSeparator();
  database->addAction(dataNewCmd_);
  database->addAction(dataOpenCmd_);
  recentDataMenu_ = database->addMenu(QStringLiteral("Recent File"));
  recentDataMenu_->setObjectName(QStringLiteral("mnRecentDataFile"));
  database->addAction(dataCloseCmd_);
  database->addSeparator();
  database->addAction(dataSaveAsCmd_);
  database->addAction(dataSaveAsTextCmd_);
  dataCurrentCmd_ = MakeCommand(this, "DataCurrentCmd");
  dataStructureCmd_ = MakeCommand(this, "DataModifyStructureCmd");
  dataCompressCmd_ = MakeCommand(this, "DataCompressCmd");
  database->addSeparator();
  database->addAction(dataCurrentCmd_);
  database->addAction(dataStructureCmd_);
  database->addAction(dataCompressCmd_);
  connect(dataCurrentCmd_, &QAction::triggered, this, &TfmMain::DataCurrent);
  connect(dataStructureCmd_, &QAction::triggered, this, &TfmMain::DataModifyStructure);
  connect(dataCompressCmd_, &QAction::triggered, this, &TfmMain::DataCompress);
  connect(dataRandomCmd_, &QAction::triggered, this, &TfmMain::DataRandomRecord);
  connect(dataOpenCmd_, &QAction::triggered, this, &TfmMain::DataOpen);
  connect(dataNewCmd_, &QAction::triggered, this, &TfmMain::DataNew);
  connect(dataCloseCmd_, &QAction::triggered, this, &TfmMain::DataCloseFile);
  connect(dataSaveAsCmd_, &QAction::triggered, this, &TfmMain::DataSaveAs);
  connect(dataSaveAsTextCmd_, &QAction::triggered, this, &TfmMain::DataSaveAsText);
  TmcMemberTable* members = &dm_->tbActiveMember;
  // Qt runs slots in the order they were connected, so on these three signals the file commands
  // are re-enabled before the handlers connected below update the grid, status line and print
  // settings.
  for (auto signal : {&TmcMemberTable::AfterOpen, &TmcMemberTable::AfterClose, &TmcMemberTable::RecordChanged})
    connect(members, signal, this, &TfmMain::UpdateDataFileCommands);
  connect(recentDataMenu_, &QMenu::aboutToShow, this, &TfmMain::UpdateRecentDataMenu);

  InstallDataFileWindows(this);
  ChooseDataOpenFile = [this](const QString& title, const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, start, QtFileFilter(filter));
  };
  ChooseDataSaveFile = [this](const QString& title, const QString& start, const QString& filter) {
    // The dialog opens in the folder of start, so a current data file path such as a folder plus
    // members.mdb opens that folder with the name preselected.
    QFileDialog dialog(this, title, QFileInfo(start).absolutePath(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    // Overwrite confirmation is left to DataNew and DataSaveAs, which each ask their own question
    // and then back up or remove the old file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the commands ask themselves
    if (QFileInfo(start).isFile() || !QFileInfo(start).fileName().isEmpty()) dialog.selectFile(start);
    // A cancel answers the empty string that every caller treats as cancelled; only the first
    // selected path is used.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  InstallDataManagementWindow(this);
  // The caller's list is filled only when the dialog is accepted; on false it stays empty and
  // DataNew stops before creating anything.
  AskNewFields = [this](TmcFieldList& fields) {
    TfrmCreateDatabase dialog(dm_->connKalBrix, 0, this);
    if (ExecDataDialog(dialog) != QDialog::Accepted) return false;
    for (int i = 0; i < dialog.Fields().Count(); ++i) fields.Add(*dialog.Fields().Items(i));
    return true;
  };
  ShowStructureWindow = [](QDialog& structure) { return ExecDataDialog(structure) == QDialog::Accepted; };
  ChooseCompactFile = [this](const QString& title, const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, start, QtFileFilter(filter));
  };
  // The search window's result is not used; moving to a found record reaches the window through
  // the member table's signals.
  ShowDataSearch = [](QDialog& search) { search.exec(); };
  UpdateDataFileCommands();

  // The labels follow the member table; the grid and the status line follow it too.
  designer_->SetDataSource(&dm_->dsActiveMember);
  connect(members, &TmcMemberTable::AfterOpen, this, [this] {
    dataGrid_->setVisible(Env.ShowDataWindow);
    status_[1]->setText(DataStatusText(&dm_->tbActiveMember));
    // With members to print, the design prints one label per record, and the design now
    // names this data file (a design being read names it already).
    printSettings_->PrintUnit = 3;
    // Reading a design or reconnecting its data opens the file the design already names, so only
    // other opens mark the design modified.
    if (designer_->HasDesign() && !readingDesign_ && !reconnectingData_) designer_->SetModified(true);
    UpdateDataCommandStates();
    UpdateCommands();
  });
  connect(members, &TmcMemberTable::AfterClose, this, [this] {
    dataGrid_->hide();
    status_[1]->setText(QStringLiteral("Current Data : 0 / 0"));
    // Only the record-based print unit falls back; any other unit the user chose stays as it was.
    if (printSettings_->PrintUnit == 3) printSettings_->PrintUnit = 1;  // no records: count labels
    UpdateDataCommandStates();
    UpdateCommands();
  });
  connect(members, &TmcMemberTable::RecordChanged, this, [this] {
    status_[1]->setText(DataStatusText(&dm_->tbActiveMember));
    UpdateDataCommandStates();
  });
  connect(designer_, &TmcDesigner::AfterLoadFromFile, this, [this] {
    // ReadDesignFile reconnects itself after a successful read, so a failed read never reopens the
    // data of a design that is gone.
    if (readingDesign_)
      reconnectAfterRead_ = true;  // ReadDesignFile reconnects when the read succeeded
    else
      ReconnectDesignData();
  });
  // A design's data file that moved is looked for as its kind is opened: an address book in
  // the address folder, any other data file as Database > Open finds it.
  ChooseDataFile = [this](const QString& kind) {
    // An address book is looked for in the address folder with the Access filter only; every other
    // kind uses the data folder and the full open filter.
    if (kind == DM_ADDRESS) return ChooseDataOpenFile(QStringLiteral("Open"), Env.AddressFolder, kMdbFilter);
    return ChooseDataOpenFile(QStringLiteral("Open"), Env.DataFolder, DataOpenFilter());
  };
}

// Each place from SimpleAddressPlaces, computed against the sheet width, gets one new data field
// in Times New Roman 12 with the place's column, alignment and bounds; the count of fields made is
// answered.
int TfmMain::PlaceSimpleAddressFields(const QStringList& columns) {
  if (!designer_->HasDesign()) return 0;
  int placed = 0;
  for (const TSimpleFieldPlace& place : SimpleAddressPlaces(columns, designer_->Sheet.Width)) {
    auto* field = dynamic_cast<TMCData*>(designer_->CreateObject(otData));
    // If the designer does not hand back a data object, placing stops and the places already made
    // still count.
    if (!field) break;
    field->SetDataField(place.Column);
    field->SetAutoSize(false);
    field->SetWordWrap(false);
    TMCFont font = field->Font();
    font.Name = QStringLiteral("Times New Roman");
    font.Size = 12;
    field->SetFont(font);
    field->SetAlignment(place.Alignment);
    field->SetObjectBounds(place.Left, place.Top, place.Width, place.Height);
    field->Show();
    ++placed;
  }
  // With no field placed, for example with an empty column list, the design keeps its modified
  // state.
  if (placed) designer_->SetModified(true);
  return placed;
}

// The same computed command state as UpdateDataFileCommands, of which this takes only the four
// record moves.
void TfmMain::UpdateDataCommandStates() {
  const TmcDataCommands c = UpdateDataCommands(&dm_->tbActiveMember);
  dataFirstCmd_->setEnabled(c.First);
  dataPrevCmd_->setEnabled(c.Prior);
  dataNextCmd_->setEnabled(c.Next);
  dataLastCmd_->setEnabled(c.Last);
}

void TfmMain::CopyDataStateToDesigner() {
  TmcDesignData data = dm_->DesignData();
  // Example: with the member table closed the saved design carries an empty data file name, so
  // opening it later reconnects nothing.
  if (!dm_->tbActiveMember.Active()) data.DataFileName.clear();  // only an open data file goes with the design
  SetDesignData(*designer_, data);
}

void TfmMain::ReconnectDesignData() {
  if (!designer_->HasDesign()) return;
  // The flag is set for this scope and restored on every exit, exceptions included, so the
  // AfterOpen handler does not mark the design modified for its own file.
  const QScopedValueRollback reconnecting(reconnectingData_, true);
  try {
    // ReopenDesignData decides what to open and may ask through ChooseDataFile when the file has
    // moved.
    const TmcReopenOutcome outcome = dm_->ReopenDesignData(DesignDataOf(*designer_), ChooseDataFile);
    // A data file found at a new place becomes the design's, and the design is marked modified so
    // the new path can be saved.
    if (outcome.FileNameChanged) {
      designer_->DataSettings.DataFileName = outcome.FileName;
      designer_->SetModified(true);
    }
    if (outcome.Action == TmcReopenAction::raOpenDataFile) dm_->OpenDataFile(outcome.FileName);
    if (outcome.Action == TmcReopenAction::raOpenAddressBook) dm_->OpenAddressBook(outcome.FileName);
    // A file that had to be converted first is now the design's data file.
    if (dm_->tbActiveMember.Active() && dm_->DataFileName != designer_->DataSettings.DataFileName) {
      designer_->DataSettings.DataFileName = dm_->DataFileName;
      designer_->SetModified(true);
    }
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  // Runs after both success and a reported database error, so the commands always match the
  // resulting state.
  UpdateCommands();
}

void TfmMain::UpdateDataFileCommands() {
  // Returns early until CreateDataCommands has made the actions, so calls that come before it find
  // no null action.
  if (!dataCloseCmd_) return;
  const TmcDataCommands c = UpdateDataCommands(&dm_->tbActiveMember);
  dataRandomCmd_->setEnabled(c.Random);
  dataCloseCmd_->setEnabled(c.CloseFile);
  dataSaveAsCmd_->setEnabled(c.SaveAs);
  dataSaveAsTextCmd_->setEnabled(c.SaveAsText);
  dataCurrentCmd_->setEnabled(c.CurrentData);
  dataStructureCmd_->setEnabled(c.ModifyStructure);
}

void TfmMain::UpdateRecentDataMenu() {
  // The list is rebuilt each time the submenu opens; every entry captures its own path by value.
  recentDataMenu_->clear();
  for (const QString& f : recentData_.Files())
    connect(recentDataMenu_->addAction(f), &QAction::triggered, this, [this, f] { OpenRecentData(f); });
}

void TfmMain::OpenDataFile(const QString& fileName) {
  // The module gets the current folders before each open, as settings may have changed since the
  // last one.
  dm_->DataFolder = Env.DataFolder;
  dm_->AddressFolder = Env.AddressFolder;
  try {
    dm_->OpenDataFile(fileName);
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  } catch (const TmcSilentAbort&) {
  }
  UpdateCommands();
}

void TfmMain::DataOpen() {
  const QString name = ChooseDataOpenFile(QStringLiteral("Open"), Env.DataFolder, DataOpenFilter());
  if (name.isEmpty()) return;
  if (!QFileInfo(name).isFile()) {
    Messages().Error(QStringLiteral("There is no ") + name + QStringLiteral(" file."));
    return;
  }
  OpenDataFile(name);
  // The name joins the recent list once OpenDataFile returns, whatever its outcome.
  recentData_.Add(name);
}

void TfmMain::OpenRecentData(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) {
    // A file that no longer exists is dropped from the recent list before the error is shown.
    recentData_.Remove(fileName);
    Messages().Error(QStringLiteral("It can not find the ") + fileName + QStringLiteral(" file."));
    return;
  }
  OpenDataFile(fileName);
  recentData_.Add(fileName);
}

void TfmMain::DataNew() {
  const QString name = ChooseDataSaveFile(QStringLiteral("New"), Env.DataFolder, kMdbFilter);
  if (name.isEmpty()) return;
  if (QFileInfo::exists(name)) {
    if (!Messages().Question(QStringLiteral("There already exists ") + name +
                             QStringLiteral(" file. Do you want to change the existion file to this?")))
      return;
    // QFile::copy does not overwrite, so an older file at the backup name is removed first; if the
    // copy still fails nothing else happens.
    const QString backup = BackupFileName(name, QDateTime::currentDateTime());
    QFile::remove(backup);
    if (!QFile::copy(name, backup)) {
      Messages().Error(QStringLiteral("The copy %1 of the existing file cannot be made.").arg(backup));
      return;
    }
  }
  TmcFieldList fields;
  // Cancelling the field list here leaves the backup already made.
  if (!AskNewFields(fields)) return;
  dm_->DataFolder = Env.DataFolder;
  try {
    if (!dm_->NewDataFile(name, fields)) {
      // A failure with no error text is passed over silently.
      if (!dm_->LastError().isEmpty()) Messages().Error(dm_->LastError());
      return;
    }
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
    return;
  }
  recentData_.Add(name);
  UpdateCommands();
}

void TfmMain::DataCloseFile() {
  dm_->CloseDataFile();
  UpdateDataCommandStates();
  UpdateDataFileCommands();
  // The design is marked modified because its saved state would now name no data file.
  if (designer_->HasDesign()) designer_->SetModified(true);
}

void TfmMain::DataSaveAs() {
  const QString source = dm_->DataFileName;
  const QString name = ChooseDataSaveFile(QStringLiteral("Save As"), source, kMdbFilter);
  if (name.isEmpty()) return;
  // The names are compared as strings, exactly as the dialog returned them.
  if (name == source) {
    Messages().Error(QStringLiteral("It has the same name as the original file. Please do it again."));
    return;
  }
  if (QFileInfo::exists(name)) {
    if (!Messages().Question(QStringLiteral("There already exists ") + name + QStringLiteral(" file.") +
                             QStringLiteral("Do you want to change the existing file to this?")))
      return;
    // The old target is removed since QFile::copy refuses to write over an existing file.
    QFile::remove(name);
  }
  // Pending edits reach the file before it is copied.
  dm_->tbActiveMember.CheckBrowseMode();
  if (!QFile::copy(source, name)) Messages().Error(QStringLiteral("The file %1 cannot be written.").arg(name));
}

void TfmMain::DataSaveAsText() {
  const QString base = FileBaseName(dm_->DataFileName);
  // The grid's rows go to a text file named after the data file's base name, starting in the
  // personal folder.
  if (!ExportGridToCsv(dataGrid_, base, true, PersonalFolder(), true)) return;
}

void TfmMain::DataRandomRecord() {
  // Without an open member table there is nothing to search, so no window is shown.
  if (!dm_->tbActiveMember.Active()) return;
  TfrmDataSearch search(dm_->tbActiveMember, this);
  ShowDataSearch(search);
}

void TfmMain::DataCurrent() {
  // Nothing is shown unless connData1 is connected.
  if (!dm_->connData1.Connected()) return;
  try {
    dm_->ShowCurrentData();
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  // The design is marked modified whenever a member table is open afterwards, also after an error
  // was reported.
  if (designer_->HasDesign() && dm_->tbActiveMember.Active()) designer_->SetModified(true);
  UpdateCommands();
}

void TfmMain::DataModifyStructure() {
  TmcMemberTable& members = dm_->tbActiveMember;
  if (!members.Active()) return;
  QStringList fields;
  // System columns are left out, so the structure window offers only the user's own fields.
  for (const TmcFieldDef& f : members.Fields())
    if (!IsSystemColumn(f.Name)) fields << f.Name;
  TfrmModifyStructure window(fields, this);
  if (!ShowStructureWindow(window)) return;
  try {
    // The additions and removals the window collected are applied together to the member table.
    dm_->ModifyMemberTable(&window.Change().ToAdd(), &window.Change().ToRemove());
  } catch (const TDatabaseError& e) {
    Messages().Error(e.Text());
  }
  UpdateCommands();
}

void TfmMain::DataCompress() {
  // The file to compact or recover is chosen starting in the address folder, with the Access
  // filter.
  const QString name = ChooseCompactFile(QStringLiteral("Open"), Env.AddressFolder, kMdbFilter);
  if (name.isEmpty()) return;
  CompactDataFileWithWindow(*dm_, name, this);
  UpdateCommands();
}

}  // namespace mc
