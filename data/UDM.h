#pragma once
// The data module TfmDM: the single owner of the program's database connections (the label
// sheet catalog, the data file the user works with, the target of a conversion), the own
// data file format (TB_GROUP and TB_MEMBER), the field lists shared with the data windows,
// the active member table and the data state a design saves.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

#include "data/Connection.h"
#include "foreign/DataTypes.h"
#include "data/MemberDataSource.h"
#include "data/MemberTable.h"

namespace mc {

// Data kinds.
inline const QString DM_DATA = QStringLiteral("DM_DATA");
inline const QString DM_ADDRESS = QStringLiteral("DM_ADDRESS");

// One field of a definition, source or target.
struct TmcFieldInfo {
  QString FieldName{};
  QString DataType{};  // "VARCHAR", "LONG", "DOUBLE", "CURRENCY", "DATETIME", "MEMO", "LOGICAL", ...
  int FieldSize = 0;
  int PrintNumber = 0;
  bool Required = false;
  bool Indexed = false;
  QString TargetName{};
  bool Selected = false;
};

// An ordered list of owned field records.
class TmcFieldList {
 public:
  TmcFieldList() = default;
  TmcFieldList(const TmcFieldList&) = delete;
  TmcFieldList& operator=(const TmcFieldList&) = delete;

  void Clear() { items_.clear(); }
  void Delete(int index);
  // Takes ownership; answers the index.
  int Add(TmcFieldInfo* info);
  int Add(const TmcFieldInfo& info) { return Add(new TmcFieldInfo(info)); }
  int Count() const { return static_cast<int>(items_.size()); }
  TmcFieldInfo* Items(int index) const;
  QString Names(int index) const;
  void SetNames(int index, const QString& name);

 private:
  std::vector<std::unique_ptr<TmcFieldInfo>> items_;
};

// "[name] type" per field joined by ", "; type is "VARCHAR(size)" for "VARCHAR" and the
// data type otherwise. Empty for an empty list or none.
QString FieldDefinitionText(const TmcFieldList* list);
// "[name]" per field joined by ", ".
QString FieldNameText(const TmcFieldList* list);

// The statements that make a file of the own format (Jet dialect, exact text).
QString GroupTableStatement();
QString MemberTableStatement(const QString& fieldDefinitions);
QString MemberIndexStatement();

// Why a field list cannot become a data file; empty when it can.
QString CheckFieldList(const TmcFieldList& fields);

// The data settings a design carries.
// A design's data settings and how the design was read.
struct TmcDesignData : TDesignDataSettings {
  bool Legacy = false;  // read from the older design format
};

enum class TmcReopenAction {
  raNothing,          // the design names no data file
  raOpened,           // the data file and the member table are open
  raCancelled,        // the file has moved and no replacement was chosen
  raOpenDataFile,     // older design: the caller opens the file as general data
  raOpenAddressBook,  // older design: the caller opens the file as an address book
};

struct TmcReopenOutcome {
  TmcReopenAction Action = TmcReopenAction::raNothing;
  QString FileName;              // the data file (the replacement when chosen)
  bool FileNameChanged = false;  // the design is to be marked modified
};

class TmcConverter;

// What the data management window is told when it opens.
struct TmcDataWindowRequest {
  bool OpenedByFileCommand = true;  // New, Open or a conversion; false for "Current Data(&E)..."
  bool SimpleFormat = false;        // the file is in the simple address format
  int RangeKind = 3;                // the main window's RangeKind
  int Group = -1;                   // the group to show first; -1 none
  QString IndexFields;              // the main window's MemberIndexFields
};

// What the data management window answers when it closes.
struct TmcDataWindowResult {
  bool GoOnToLabelling = true;  // false: the user left without labelling (the data file is closed)
  int RangeKind = 3;
  int Group = 0;
  QString IndexFields;
  bool RangeChosen = false;  // the range was set while the window was open
};

class TfmDM;

// The windows the open and conversion operations show. data/ui installs the real ones;
// tests replace them. The defaults show no window.
struct TmcDataFileUi {
  // The target of a conversion (save dialog): answers the chosen path, empty for Cancel.
  // Default: the proposed name.
  std::function<QString(const QString& title, const QString& proposed, const QString& folder, const QString& filter)>
      ChooseTarget;
  // The table chooser "Select Converted File" on a source file: sets the table (as opened)
  // and its field list; false for Cancel. Default: the first table, every field it offers.
  std::function<bool(TmcConnection& source, const QString& fileType, QString& table, TmcFieldList& fields)>
      ChooseTable;
  // The conversion window "Data Conversion": runs the converter and answers its success.
  // Default: RunConversionWithMessages.
  std::function<bool(TmcConverter& converter)> RunConversion;
  // The data management window, shown after opening or creating a file and for "Current
  // Data(&E)...". Default: go on to labelling with the range handed in.
  std::function<TmcDataWindowResult(TfmDM& dm, const TmcDataWindowRequest& request)> ShowDataWindow;
};
TmcDataFileUi& DataFileUi();

// Runs a conversion without a window: the warning "There is no table to convert." when
// there is none, else the information "It successfully completed data conversion." or the
// error "Data conversion has failed for not known reasons." followed by the reason.
bool RunConversionWithMessages(TmcConverter& converter);

class TfmDM : public QObject {
  Q_OBJECT
 public:
  explicit TfmDM(QObject* parent = nullptr);
  ~TfmDM() override;

  TmcConnection connKalBrix{QStringLiteral("connKalBrix")};
  TmcConnection connData1{QStringLiteral("connData1")};
  TmcConnection connData2{QStringLiteral("connData2")};
  // The active member table on connData1 and its data source (the designer's data source).
  TmcMemberTable tbActiveMember{&connData1};
  TmcMemberDataSource dsActiveMember{&tbActiveMember};

  // --- data state ----------------------------------------------------------
  QString DataKind;
  QString DataFileName;
  int RangeKind = 3;
  int RangeGroup = 0;
  QString MemberIndexFields;
  bool SimpleFormat = false;

  // --- folders and files ---------------------------------------------------
  // The "BaseDirectory" setting with a trailing "/", or the program's folder when it does
  // not name an existing folder.
  static QString GetBaseDirectory();
  QString BaseFolder() const { return baseFolder_; }
  // The catalog: the user's copy (Folders: CatalogFileName), else the one in the base folder.
  QString CatalogPath() const;
  // The template of new data files: the user's "empty.mdb", else the base folder's; empty
  // when neither exists.
  QString EmptyDatabasePath() const;

  // Opens connKalBrix on the catalog. On failure shows the error "It can not connect to
  // Kalbrix.mdb file.Execute again after checking." and answers false: the program must end.
  bool OpenCatalog();

  // Copies the empty template over target (replacing it; a connection of this module on
  // the target is closed first). False when there is no template or the copy fails.
  bool CopyEmptyDatabase(const QString& target);

  // The provider settings of a file by its type.
  static TmcConnectionString BuildConnectionString(const QString& path);

  // (Re)opens a connection on a file. A missing file: error "There is no <path> file." and
  // false. An error while opening raises TDatabaseError. A data file that cannot be
  // written (read-only, or locked by another program) opens for reading only, with an
  // information message.
  bool OpenDataConnection(TmcConnection& connection, const QString& path);

  // Runs one statement (Jet dialect); errors raise TDatabaseError.
  void ExecuteSql(TmcConnection& connection, const QString& statement, const QVariantList& parameters = {});

  // Default folders of data files and address books (the main window sets them from the
  // environment options; the documents folder until then).
  QString DataFolder;
  QString AddressFolder;

  // Field definitions of a catalog table definition: "FILD_NAME type" per row of TA220 in
  // SORT_ORDR, joined by ", "; empty when TA210 has no such definition (ignoring case).
  QString CatalogFieldDefinitions(const QString& name);
  // Field definitions copying the first table of the file on a connection (TmcSilentAbort
  // when it has none).
  QString FirstTableFieldDefinitions(TmcConnection& connection);
  // Runs the three statements of the own format on target, the member fields copying the
  // first table of source.
  void CreateSchemaLike(TmcConnection& source, TmcConnection& target);

  // Opens a file as general data, offering to convert a foreign file first.
  void OpenDataFile(const QString& path);
  // Opens a file as an address book, offering to upgrade a foreign file first.
  void OpenAddressBook(const QString& path);
  // Converts the file at sourcePath (mode 1 address book, 2 Access, 3 one chosen table)
  // into a new own-format file at targetPath through the windows of DataFileUi().
  bool ConvertDataFile(TmcConnection& source, TmcConnection& target, int mode, const QString& targetPath,
                       const QString& sourcePath);
  // Creates a new data file with the fields of the list and shows the data window.
  bool NewDataFile(const QString& path, const TmcFieldList& fields);
  // Adds and drops member columns (all in one transaction: nothing changes when one
  // fails), then re-opens the member range. Field names are checked first; a name that
  // cannot be used, a system column or a column to drop that does not exist raises
  // TDatabaseError, as does a file open for reading only.
  bool ModifyMemberTable(const TmcFieldList* add, const TmcFieldList* drop);
  // "Current Data(&E)...": shows the data management window on the group of the current
  // member with MemberIndexFields and RangeKind; afterwards both take the window's values
  // and the member range opens again.
  void ShowCurrentData();

  // The file on the connection lacks TB_GROUP or TB_MEMBER (or is read by a foreign reader).
  bool IsForeignFile(TmcConnection& connection);
  // The file on connData1 has a table named "구분".
  bool HasCategoryTable();
  // Whether a file is an SQLite database holding TB_GROUP and TB_MEMBER.
  static bool IsOwnFormatFile(const QString& path);

  // Makes a new file of the own format at path: copies the template, opens it on
  // connData1 and creates TB_GROUP, TB_MEMBER with the fields of the list, and index A, all
  // or nothing. False with LastError() on failure (no message box).
  bool CreateDataFile(const QString& path, const TmcFieldList& fields);
  QString LastError() const { return lastError_; }

  // DESCRIPTION of the catalog's "About" row whose ITEM equals item (ignoring case).
  QString AboutText(const QString& item);

  // Re-opens a loaded design's data file. When the file has moved: the information "As the
  // position of connected <name> file is changed,\r\nit can not be opened. Please select the
  // file again.", then chooseFile (given the design's data kind; answers the chosen path or
  // empty for Cancel). Then the data state takes the design's values, and a design of the
  // current format opens the file on connData1 and the member range on tbActiveMember.
  // Errors while opening raise TDatabaseError.
  using TChooseDataFile = std::function<QString(const QString& dataKind)>;
  TmcReopenOutcome ReopenDesignData(const TmcDesignData& design, const TChooseDataFile& chooseFile);

  // The data settings to save into a design: the state, and as RangeGroup the Group_No of
  // the current member (0 when the table is closed).
  TmcDesignData DesignData() const;

  // Closes the data file (every table on it closes).
  void CloseDataFile() { connData1.Close(); }

 private:
  void OpenForeign(const QString& path, const QString& question, const QString& title, const QString& folder,
                   bool alwaysNew, int mode, const QString& kind);
  void ShowDataWindowAndOpen(bool alwaysManagement);
  QString baseFolder_;
  QString lastError_;
};

}  // namespace mc
