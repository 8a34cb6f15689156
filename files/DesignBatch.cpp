// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/DesignBatch.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>

#include "base/BatchCommands.h"
#include "base/Folders.h"
#include "base/SafeFiles.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "files/LegacyDesign.h"
#include "files/ObjectRecords.h"
#include "objects/MCImage.h"
#include "objects/MCObject.h"

namespace mc {

namespace {

// Dump indexes this table by an object's ObjectKind, clamped to otNone, so the names have to stay
// in the order of the kinds' values.
const char* const kKindNames[] = {"otLabel", "otMemo", "otLine", "otArrow", "otRect", "otEllipse", "otData",
                                  "otBarcode", "otZipBarcode", "otImage", "otWordArt", "otFxLabel", "otClipArt",
                                  "otRoundRect", "otGradRect", "otTable", "ot2DBarcode", "otSheet", "otDesigner",
                                  "otGroupInfo", "otNone"};

// JSON numbers are doubles, so each stored long double is narrowed for the dump only; the design
// itself keeps its values.
double D(long double v) { return static_cast<double>(v); }

// Collects what WriteObjectFields reports as an array of one-key objects, so the fields keep their
// order and a repeated name stays visible instead of overwriting an earlier key.
class TJsonFieldWriter : public TFieldWriter {
 public:
  void Byte(const char* name, std::uint8_t v) override { Put(name, v); }
  void Int32(const char* name, std::int32_t v) override { Put(name, v); }
  void Colour(const char* name, std::uint32_t v) override {
    // arg pads to eight hex digits and toUpper also turns the prefix into "0X", which replace puts
    // back; e.g. 0xff00 becomes "0x0000ff00", then "0X0000FF00", then "0x0000FF00".
    Put(name, QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0')).toUpper().replace("0X", "0x"));
  }
  void Ext(const char* name, long double v) override { Put(name, D(v)); }
  void String(const char* name, const QString& v) override { Put(name, v); }
  // Only the length goes out, e.g. "12 bytes", so binary data never enters the JSON.
  void Bytes(const char* name, const QByteArray& v) override { Put(name, QString::number(v.size()) + " bytes"); }
  QJsonArray Fields;

 private:
  void Put(const char* name, const QJsonValue& v) { Fields.append(QJsonObject{{QLatin1String(name), v}}); }
};

// Mirrors the sheet record plus the derived LabelWidth and LabelHeight; colours go out as doubles,
// which hold every 32-bit value exactly.
QJsonObject SheetJson(const TmcDesigner& d) {
  const TmcSheetInfo& r = d.SheetInfo;
  return QJsonObject{
      {"CatalogCompany", d.Sheet.CatalogCompany}, {"CatalogType", d.Sheet.CatalogType},
      {"CatalogLabel", d.Sheet.CatalogLabel},     {"LabelName", r.LabelName},
      {"LabelDescription", r.LabelDescription},   {"LabelStyle", int(r.LabelStyle)},
      {"LabelGubun", r.LabelGubun},               {"SheetCode", r.SheetCode},
      {"SheetWidth", D(r.SheetWidth)},            {"SheetHeight", D(r.SheetHeight)},
      {"RoundWidth", D(r.RoundWidth)},            {"RoundHeight", D(r.RoundHeight)},
      {"SheetColor", double(r.SheetColor)},       {"LabelColor", double(r.LabelColor)},
      {"LabelRows", r.LabelRows},                 {"LabelCols", r.LabelCols},
      {"LeftMargin", D(r.LeftMargin)},            {"TopMargin", D(r.TopMargin)},
      {"RightMargin", D(r.RightMargin)},          {"BottomMargin", D(r.BottomMargin)},
      {"DistRows", D(r.DistRows)},                {"DistCols", D(r.DistCols)},
      {"ImagePath", r.ImagePath},                 {"HoleStyle", int(r.HoleStyle)},
      {"HoleLeft", D(r.HoleLeft)},                {"HoleTop", D(r.HoleTop)},
      {"HoleWidth", D(r.HoleWidth)},              {"HoleHeight", D(r.HoleHeight)},
      {"HoleRoundWidth", D(r.HoleRoundWidth)},    {"HoleRoundHeight", D(r.HoleRoundHeight)},
      {"ClipAdjustX", D(r.ClipAdjustX)},          {"ClipAdjustY", D(r.ClipAdjustY)},
      {"ProtectCode", r.ProtectCode},             {"LabelWidth", D(r.LabelWidth())},
      {"LabelHeight", D(r.LabelHeight())},
  };
}

// Reads a design for a batch command; answers the exit code (0 read).
int ReadForBatch(TmcDesigner& d, const QString& fileName, int* version = nullptr, int* layout = nullptr) {
  QTextStream err(stderr);
  QByteArray bytes;
  QString why;
  // A file that is not regular or is larger than kMaxDesignFileBytes is refused unread, with exit
  // code 2 and the reason on stderr.
  if (!ReadRegularFile(fileName, kMaxDesignFileBytes, &bytes, &why)) {
    err << why << Qt::endl;
    return 2;
  }
  // Set before reading: ReadDesign takes ForcedDesignMode over the file's layout byte, so even a
  // layout 2 file is opened in design mode 1.
  d.TempFolder = TempFolder();
  d.ForcedDesignMode = 1;
  // Older designs are checked first, since ReadDesign only answers Legacy for them without reading
  // anything.
  if (IsLegacyDesign(bytes)) {
    // An older design: converted into the current model (--resave writes it in the current format).
    QString error, warning;
    if (!ReadLegacyDesign(d, fileName, &error, &warning)) {
      err << error << Qt::endl;
      return 2;
    }
    // A warning (objects stopping early) is reported, but the read still counts as success.
    if (!warning.isEmpty()) err << warning << Qt::endl;
    return 0;
  }
  TDesignReadResult r = ReadDesign(d, bytes);
  // A header that is too new leaves the designer untouched; a batch run cannot answer the
  // question, so it prints it and reads again with acceptNewer set.
  if (r.Result == TDesignRead::NewerVersion) {
    // Newer versions are read on; the question goes to stderr.
    err << "Question: " << NewerVersionQuestion(r.NewerStream) << Qt::endl;
    r = ReadDesign(d, bytes, true);
  }
  // Exit code 1 keeps "not a design" apart from a damaged or unreadable one (2).
  if (r.Result == TDesignRead::NotDesign) {
    err << NotDesignMessage() << Qt::endl;
    return 1;
  }
  if (r.Result != TDesignRead::Ok) {
    err << (r.Error.isEmpty() ? QStringLiteral("The design could not be read.") : r.Error) << Qt::endl;
    return 2;
  }
  // Only current-format reads fill these; an older design leaves the caller's defaults.
  if (version) *version = r.Version;
  if (layout) *layout = r.Layout;
  return 0;
}

int Dump(const QString& fileName) {
  TmcDesigner d;
  // The defaults are what an older design reports, since ReadForBatch sets neither value for it.
  int version = 0, layout = 1;
  if (int rc = ReadForBatch(d, fileName, &version, &layout)) return rc;
  QJsonArray objects;
  for (const TMCGraphic* o : d.Objects()) {
    TJsonFieldWriter fields;
    WriteObjectFields(fields, *o);
    // One entry per object in the designer's order: geometry, ids and the record fields as
    // WriteObjectFields gives them.
    QJsonObject entry{{"kind", QLatin1String(kKindNames[std::min<int>(o->ObjectKind, otNone)])},
                      {"tag", int(RecordTag(*o))},
                      {"left", D(o->FLeft)},
                      {"top", D(o->FTop)},
                      {"width", D(o->FWidth)},
                      {"height", D(o->FHeight)},
                      {"groupId", o->GroupId},
                      {"pageId", o->PageId},
                      {"record", fields.Fields}};
    // Only images get the picture summary; dynamic_cast yields null for every other kind.
    if (const auto* image = dynamic_cast<const TMCImage*>(o)) {
      const TMCPicture& p = image->Picture();
      entry.insert("image", QJsonObject{{"pictureKind", int(p.Kind())},
                                        {"format", p.Format()},
                                        {"sizeMode", image->SizeMode()},
                                        {"dataLength", int(p.Data().size())},
                                        {"pixelWidth", p.Width()},
                                        {"pixelHeight", p.Height()}});
    }
    objects.append(entry);
  }
  QJsonArray groups;
  for (int i = 0; i < d.Groups.Count(); ++i) {
    const TMCGroup* g = d.Groups.At(i);
    // A top-level group reports parent 0.
    groups.append(QJsonObject{{"id", g->Id}, {"parent", g->ParentGroup ? g->ParentGroup->Id : 0},
                              {"objects", int(g->Objects.size())}, {"groups", int(g->Groups.size())}});
  }
  const QJsonObject root{
      {"version", version},
      {"layout", layout},
      {"sheet", SheetJson(d)},
      {"landscape", d.Landscape},
      {"data", QJsonObject{{"DataKind", d.DataSettings.DataKind}, {"DataFileName", d.DataSettings.DataFileName}, {"RangeKind", d.DataSettings.RangeKind},
                           {"RangeGroup", d.DataSettings.RangeGroup}, {"MemberIndexFields", d.DataSettings.MemberIndexFields}}},
      {"objects", objects},
      {"groups", groups},
  };
  QTextStream(stdout) << QJsonDocument(root).toJson(QJsonDocument::Indented);
  return 0;
}

// Since reading goes through ReadForBatch, an older design is written back in the current format;
// SaveToFile writes beside the target and renames, so a failed save keeps OUT's old contents.
int Resave(const QString& in, const QString& out) {
  TmcDesigner d;
  if (int rc = ReadForBatch(d, in)) return rc;
  QString why;
  if (!SaveToFile(d, out, &why)) {
    QTextStream(stderr) << why << Qt::endl;
    return 2;
  }
  return 0;
}

}  // namespace

void RegisterFileBatchCommands() {
  RegisterBatchCommand(QStringLiteral("--dump"), QStringLiteral("--dump FILE"), [](const QStringList& a) {
    // The handler answers -1 unless the argument list is exactly the command and its file, e.g.
    // "--dump a b" has three entries and is refused.
    if (a.size() != 2 || a[0] != QLatin1String("--dump")) return -1;
    return Dump(a[1]);
  });
  RegisterBatchCommand(QStringLiteral("--resave"), QStringLiteral("--resave IN OUT"), [](const QStringList& a) {
    // Same rule: exactly the command, IN and OUT.
    if (a.size() != 3 || a[0] != QLatin1String("--resave")) return -1;
    return Resave(a[1], a[2]);
  });
}

}  // namespace mc
