// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Importer of gLabels template files (XML) into the label sheet catalog.
//
// A template names a brand, a part, a paper size and one label shape laid out in a grid
// (nx × ny labels, first label at x0/y0, pitch dx/dy). It becomes one TA130 row of the
// company (brand) and product (description, else category) it belongs to; margins and gaps
// are chosen so that the sheet record's computed label size and label positions are the
// template's. Anything the sheet record cannot hold (several layouts, staggered rows,
// overlapping labels, clipped discs) is skipped with its reason, never imported wrong.
//
// Only Qt Core and Qt SQL are used, so the build-time catalog tool links this file alone.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <map>
#include <optional>
#include <vector>

namespace mc {

// Orders names with numbers by value ("5160" before "15160"), letters without case.
int NaturalCompare(const QString& a, const QString& b);

// A length of a template file ("2.625in", "3.2mm", "9pt", "5" = points, "1.5cm", "2pc") in
// millimetres; nothing when it is not a length.
std::optional<double> ParseTemplateLength(const QString& text);

struct TTemplatePaper {
  double Width = 0;   // mm
  double Height = 0;  // mm
  bool Inch = false;  // given in inches: its sheets are shown in inches
};

// One catalog row made from a template; lengths in millimetres.
struct TTemplateSheet {
  QString File;
  QString Brand;        // COMP_NAME
  QString Product;      // TYPE_NAME
  QString Part;         // LABL_NAME
  QString Description;  // LABL_DESC
  QString PaperCode;    // SHET_CODE
  TTemplatePaper Paper;
  int LabelType = 1;  // LABL_TYPE: 1 rectangle, 2 ellipse
  int Card = 1;       // LABL_CARD: 1 labels, 2 cards
  int Across = 1, Down = 1;
  double LabelWidth = 0, LabelHeight = 0;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double DistAcross = 0, DistDown = 0;
  double RoundWidth = 0, RoundHeight = 0;
  int HoleType = 0;  // HOLE_TYPE: 0 none, 2 ellipse
  double HoleLeft = 0, HoleTop = 0, HoleWidth = 0, HoleHeight = 0;
  double ClipX = 0, ClipY = 0;
};

struct TTemplateSkip {
  QString File;      // file name without folder
  QString Template;  // "brand part", empty for a whole file
  QString Reason;
};

struct TTemplateScan {
  std::vector<TTemplateSheet> Sheets;
  std::vector<TTemplateSkip> Skipped;
};

// Reads template files. Paper ids come from papers (see TemplatePapers); categories map a
// category id to its name.
class TTemplateReader {
 public:
  TTemplateReader();
  // Paper sizes and category names of a gLabels data folder (paper-sizes.xml,
  // categories.xml), added to the common sizes known without them.
  void LoadFolderTables(const QString& folder);
  void AddPaperSizes(const QByteArray& xml);
  void AddCategories(const QByteArray& xml);
  // One file's templates; a file that is not template XML is skipped whole with its reason.
  void ReadFile(const QString& fileName, const QByteArray& xml, TTemplateScan& scan);
  // Every *.xml of a folder except the tables; aliases (equiv) are resolved over all files.
  TTemplateScan ReadFolder(const QString& folder);
  // Resolves the aliases collected by ReadFile; call once after the last file.
  void Finish(TTemplateScan& scan);

  const std::map<QString, TTemplatePaper>& Papers() const { return papers_; }

 private:
  struct Alias {
    QString File, Brand, Part, Equiv, Description;
  };
  std::map<QString, TTemplatePaper> papers_;
  std::map<QString, QString> categories_;
  std::vector<Alias> aliases_;
  std::map<std::pair<QString, QString>, QString> skippedWhy_;  // (brand, part) → reason
};

// Where Debian's glabels-data installs its templates.
QString DefaultTemplateFolder();

struct TTemplateImportResult {
  bool Ok = false;
  QString Error;  // why nothing was written
  int Added = 0;
  std::vector<TTemplateSkip> Skipped;
  // "Added N, skipped M" followed by one line per skip reason with its count.
  QString Summary() const;
};

// Writes the scanned sheets into an open catalog in one transaction: new companies,
// products and paper codes as needed; a sheet whose company already has its part is
// skipped. On any database error everything is rolled back and Ok is false.
TTemplateImportResult WriteTemplateSheets(QSqlDatabase& db, const TTemplateScan& scan);
// Reads a folder and writes it into the catalog file (which must exist and hold TA130).
TTemplateImportResult ImportTemplateFolder(const QString& catalogFile, const QString& folder);

}  // namespace mc
