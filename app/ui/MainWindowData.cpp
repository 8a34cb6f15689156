// The main window's Database menu commands on data files: open (converting foreign files),
// recent data files, new (keeping a timestamped copy of a file it replaces), close, save as,
// save as text and the record search.
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>

#include "app/Folders.h"
#include "app/Messages.h"
#include "app/ui/MainWindow.h"
#include "data/DataCommands.h"
#include "data/Conversion.h"
#include "data/DataFiles.h"
#include "data/ForeignData.h"
#include "data/ui/DataFileWindows.h"
#include "data/ui/MemberGrid.h"
#include "designer/MCDesigner.h"

namespace mc {

namespace {
const QString kMdbFilter = QStringLiteral("Microsoft Access Data Files(*.mdb)|*.mdb");
}

void TfmMain::CreateDataFileCommands(QMenu* database) {
  auto make = [this](const char* name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  DataRandomCmd = make("DataRandomCmd", QStringLiteral("Random Record(&S)..."));
  DataOpenCmd = make("DataOpenCmd", QStringLiteral("Open(&O)..."));
  DataNewCmd = make("DataNewCmd", QStringLiteral("New(&N)..."));
  DataCloseCmd = make("DataCloseCmd", QStringLiteral("Close File(&C)"));
  DataSaveAsCmd = make("DataSaveAsCmd", QStringLiteral("Save as(&A)..."));
  DataSaveAsTextCmd = make("DataSaveAsTextCmd", QStringLiteral("Save As Text(Excel) File(&X)..."));
  database->addAction(DataRandomCmd);
  database->addSeparator();
  database->addAction(DataNewCmd);
  database->addAction(DataOpenCmd);
  recentDataMenu_ = database->addMenu(QStringLiteral("Recent Data Files"));
  database->addAction(DataCloseCmd);
  database->addSeparator();
  database->addAction(DataSaveAsCmd);
  database->addAction(DataSaveAsTextCmd);
  connect(DataRandomCmd, &QAction::triggered, this, &TfmMain::DataRandomRecord);
  connect(DataOpenCmd, &QAction::triggered, this, &TfmMain::DataOpen);
  connect(DataNewCmd, &QAction::triggered, this, &TfmMain::DataNew);
  connect(DataCloseCmd, &QAction::triggered, this, &TfmMain::DataCloseFile);
  connect(DataSaveAsCmd, &QAction::triggered, this, &TfmMain::DataSaveAs);
  connect(DataSaveAsTextCmd, &QAction::triggered, this, &TfmMain::DataSaveAsText);
  TmcMemberTable* members = &dm_->tbActiveMember;
  for (auto signal : {&TmcMemberTable::AfterOpen, &TmcMemberTable::AfterClose, &TmcMemberTable::RecordChanged})
    connect(members, signal, this, &TfmMain::UpdateDataFileCommands);
  connect(recentDataMenu_, &QMenu::aboutToShow, this, &TfmMain::UpdateRecentDataMenu);

  InstallDataFileWindows(this);
  ChooseDataOpenFile = [this](const QString& title, const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, start, QtFileFilter(filter));
  };
  ChooseDataSaveFile = [this](const QString& title, const QString& start, const QString& filter) {
    QFileDialog dialog(this, title, QFileInfo(start).absolutePath(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the commands ask themselves
    if (QFileInfo(start).isFile() || !QFileInfo(start).fileName().isEmpty()) dialog.selectFile(start);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  AskNewFields = [this](TmcFieldList& fields) {
    TfrmNewFields dialog(this);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (int i = 0; i < dialog.Fields().Count(); ++i) fields.Add(*dialog.Fields().Items(i));
    return true;
  };
  ShowDataSearch = [](QDialog& search) { search.exec(); };
  UpdateDataFileCommands();
}

void TfmMain::UpdateDataFileCommands() {
  if (!DataCloseCmd) return;
  const TmcDataCommands c = UpdateDataCommands(&dm_->tbActiveMember);
  DataRandomCmd->setEnabled(c.Random);
  DataCloseCmd->setEnabled(c.CloseFile);
  DataSaveAsCmd->setEnabled(c.SaveAs);
  DataSaveAsTextCmd->setEnabled(c.SaveAsText);
}

void TfmMain::UpdateRecentDataMenu() {
  recentDataMenu_->clear();
  for (const QString& f : recentData_.Files())
    connect(recentDataMenu_->addAction(f), &QAction::triggered, this, [this, f] { OpenRecentData(f); });
}

void TfmMain::OpenDataFile(const QString& fileName) {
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
  recentData_.Add(name);
}

void TfmMain::OpenRecentData(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) {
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
    const QString backup = BackupFileName(name, QDateTime::currentDateTime());
    QFile::remove(backup);
    if (!QFile::copy(name, backup)) {
      Messages().Error(QStringLiteral("The copy %1 of the existing file cannot be made.").arg(backup));
      return;
    }
  }
  TmcFieldList fields;
  if (!AskNewFields(fields)) return;
  dm_->DataFolder = Env.DataFolder;
  try {
    if (!dm_->NewDataFile(name, fields)) {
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
  if (designer_->HasDesign()) designer_->SetModified(true);
}

void TfmMain::DataSaveAs() {
  const QString source = dm_->DataFileName;
  const QString name = ChooseDataSaveFile(QStringLiteral("Save As"), source, kMdbFilter);
  if (name.isEmpty()) return;
  if (name == source) {
    Messages().Error(QStringLiteral("It has the same name as the original file. Please do it again."));
    return;
  }
  if (QFileInfo::exists(name)) {
    if (!Messages().Question(QStringLiteral("There already exists ") + name + QStringLiteral(" file.") +
                             QStringLiteral("Do you want to change the existing file to this?")))
      return;
    QFile::remove(name);
  }
  // Pending edits reach the file before it is copied.
  dm_->tbActiveMember.CheckBrowseMode();
  if (!QFile::copy(source, name)) Messages().Error(QStringLiteral("The file %1 cannot be written.").arg(name));
}

void TfmMain::DataSaveAsText() {
  const QString base = FileBaseName(dm_->DataFileName);
  if (!ExportGridToCsv(dataGrid_, base, true, PersonalFolder(), true)) return;
}

void TfmMain::DataRandomRecord() {
  if (!dm_->tbActiveMember.Active()) return;
  TfrmDataSearch search(dm_->tbActiveMember, this);
  ShowDataSearch(search);
}

}  // namespace mc
