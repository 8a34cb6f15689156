// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <functional>

#include "data/DataPrint.h"
#include "designer/MCDesigner.h"
#include "objects/MCLabel.h"
#include "page/mcPageObjects.h"
#include "page/mcPreview.h"
#include "print/mcPrintEngine.h"
#include "support/DataSupport.h"
#include "support/TestSheets.h"

using namespace mc;

namespace {

QStringList PageTexts(const QByteArray& json) {
  QStringList texts;
  const QJsonValue root = QJsonDocument::fromJson(json).object().value("pages");
  for (const QJsonValue& page : root.toArray())
    for (const QJsonValue& o : page.toObject().value("objects").toArray()) {
      const QString t = o.toObject().value("text").toString();
      if (!t.isEmpty()) texts << t;
    }
  return texts;
}

// An own-format data file with one group of n members, named by name(i); the even ones checked.
void MakeMembers(const QString& path, int n, const std::function<QString(int)>& name) {
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(path, fields)) << dm.LastError().toStdString();
  const int g = test::AddGroup(dm.connData1, "Friends");
  dm.connData1.BeginTransaction();
  for (int i = 1; i <= n; ++i) test::AddMember(dm.connData1, g, name(i), "Seoul", i, i % 2 == 0);
  dm.connData1.Commit();
  dm.CloseDataFile();
}

}  // namespace

// A real data file merged by tessary-batch: one label per member, each label's data field
// showing that member's name, in member order.
TEST(DataPrint, BatchMergesOneLabelPerMember) {
  test::TDataUser user;
  TScopedMessages boxes;
  const QString data = user.Temp.File("members.mdb");
  MakeMembers(data, 30, [](int i) { return QStringLiteral("Member %1 '; DROP").arg(i, 2, 10, QLatin1Char('0')); });
  const QString design = user.Temp.File("merge.dgn");
  test::SaveMergeDesign(design);

  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch",
          {design, "--data", data, "--unit", "data", "--all", "--dump-pages", "-o", user.Temp.File("pages.json")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
  EXPECT_TRUE(err.contains("Pages: 2, labels: 30")) << err.toStdString();
  QFile json(user.Temp.File("pages.json"));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  const QStringList texts = PageTexts(json.readAll());
  ASSERT_EQ(texts.size(), 30);
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(texts[i], QStringLiteral("Member %1 '; DROP").arg(i + 1, 2, 10, QLatin1Char('0')));

  // A missing data file is refused with the program's message.
  p.start(test::BuildFolder() + "tessary-batch", {design, "--data", user.Temp.File("gone.mdb"), "--dump-pages"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_NE(p.exitCode(), 0);
  EXPECT_TRUE(p.readAllStandardError().contains("There is no "));
}

// Without --data a data job prints from the data file and member range the design names.
TEST(DataPrint, BatchTakesTheDesignsOwnDataFileAndRange) {
  test::TDataUser user;
  TScopedMessages boxes;
  const QString data = user.Temp.File("own.mdb");
  MakeMembers(data, 6, [](int i) { return QStringLiteral("Member %1").arg(i); });
  const QString bare = user.Temp.File("bare.dgn");
  test::SaveMergeDesign(bare);
  const QString design = user.Temp.File("own.dgn");
  test::SaveMergeDesign(design, data, 1);  // the checked members

  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch",
          {design, "--unit", "data", "--all", "--dump-pages", "-o", user.Temp.File("pages.json")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
  QFile json(user.Temp.File("pages.json"));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  EXPECT_EQ(PageTexts(json.readAll()), (QStringList{"Member 2", "Member 4", "Member 6"}));

  p.start(test::BuildFolder() + "tessary-batch", {bare, "--unit", "data", "--dump-pages"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_TRUE(p.readAllStandardError().contains("names no data file"));
}

// A damaged data file ends a batch run with a message, never an abort.
TEST(DataPrint, ADamagedDataFileEndsTheRunWithItsCause) {
  test::TDataUser user;
  TScopedMessages boxes;
  const QString data = user.Temp.File("damaged.mdb");
  MakeMembers(data, 3000, [](int i) { return QStringLiteral("Member %1 with a longer name").arg(i); });
  QFile f(data);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  for (qsizetype i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] = char(0xA5);  // pages overwritten
  f.seek(0);
  f.write(bytes);
  f.close();

  const QString design = user.Temp.File("damaged.dgn");
  test::SaveMergeDesign(design);
  QProcess p;
  p.start(test::BuildFolder() + "tessary-batch", {design, "--data", data, "--all", "--dump-pages"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QByteArray err = p.readAllStandardError();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(p.exitCode(), 0) << err.toStdString();
  EXPECT_FALSE(err.isEmpty());
}

// The engine walks the member table with the design's controls detached: the table
// announces no record while the labels are recorded (so no data field reflows its
// on-screen caption per record), only the remembered record once at the end. Auto-sized
// fields still print the height of each record's own text.
TEST(DataPrint, TheWalkDetachesTheControlsAndAutoSizedFieldsMeasureWhatTheyPrint) {
  test::TDataUser user;
  TScopedMessages boxes;
  RegisterDataPrinting();
  const QString file = user.Temp.File("members.mdb");
  TfmDM dm;
  TmcFieldList fields;
  test::AddSampleFields(fields);
  ASSERT_TRUE(dm.CreateDataFile(file, fields)) << dm.LastError().toStdString();
  const int g = test::AddGroup(dm.connData1, "Friends");
  const QStringList names{"one", "two\r\nlines", "three", "four\r\nmore\r\nlines", "five"};
  for (const QString& n : names) test::AddMember(dm.connData1, g, n, "Seoul", 1, false);
  dm.tbActiveMember.OpenActiveMembers(3, 0, QString());
  dm.tbActiveMember.First();
  dm.tbActiveMember.Next();  // the current record: "two\r\nlines"

  TmcDesigner d;
  d.ApplySheet(test::PlainSheet3x8(), false);
  d.SetDataSource(&dm.dsActiveMember);
  auto* field = static_cast<TMCData*>(d.CreateObject(otData));
  field->SetObjectBounds(2, 2, 60, 8);
  field->SetDataField("Name");
  field->SetAutoSize(true);
  field->Show();
  ASSERT_EQ(field->Caption(), QStringLiteral("two\r\nlines"));
  const int h = field->TextHeightM();

  int announced = 0;
  QObject::connect(&dm.tbActiveMember, &TmcMemberTable::RecordChanged, [&announced] { ++announced; });
  TmcPrintSettings settings;
  settings.PrintUnit = 3;
  TmcPreview preview;
  TmcPrintEngine engine(d, settings);
  engine.PrintToPreview(preview, false, false, false);
  EXPECT_EQ(engine.LabelsPrinted(), 5);
  EXPECT_LE(announced, 3);  // First, and the remembered record at the end
  EXPECT_EQ(dm.tbActiveMember.RecNo(), 2);
  EXPECT_EQ(field->Caption(), QStringLiteral("two\r\nlines"));

  std::vector<int> lines;
  QStringList texts;
  for (const auto& o : preview.Page(1).Objects) {
    const auto* box = dynamic_cast<const TmcTextBoxObject*>(o.get());
    if (!box) continue;
    texts << box->Text;
    const long double px = (box->Y2 - box->Y1) / 2540.0L * PixelsPerInch();
    lines.push_back(static_cast<int>(Round(px / h)));
  }
  EXPECT_EQ(texts, names);
  EXPECT_EQ(lines, std::vector<int>({1, 2, 1, 3, 1}));
}

// The seeds of the merge fuzz target, merged as the target does: a sound data file prints one
// label per member; a member table that is a view (here an endless recursive one) is refused
// with a message instead of hanging the run.
TEST(DataPrint, TheMergeFuzzSeedsPrintOrEndWithACause) {
  test::TDataUser user;
  TScopedMessages boxes;
  const QString design = user.Temp.File("merge.dgn");
  test::SaveMergeDesign(design);
  const QDir seeds(QDir::currentPath() + "/../../bench/fuzz/seeds-merge");
  struct Case {
    const char* file;
    int labels;  // -1: refused
  };
  for (const Case& c : {Case{"members-a.mdb", 3}, Case{"members-b.mdb", 60}, Case{"members-trigger.mdb", 3},
                        Case{"members-view.mdb", -1}}) {
    SCOPED_TRACE(c.file);
    const QString data = user.Temp.File(c.file);
    ASSERT_TRUE(QFile::copy(seeds.filePath(c.file), data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    QProcess p;
    p.start(test::BuildFolder() + "tessary-batch",
            {design, "--data", data, "--unit", "data", "--all", "--dump-pages", "-o", user.Temp.File("pages.json")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    if (c.labels < 0) {
      EXPECT_NE(p.exitCode(), 0);
      EXPECT_FALSE(err.trimmed().isEmpty());
      continue;
    }
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    QFile json(user.Temp.File("pages.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_EQ(PageTexts(json.readAll()).size(), c.labels);
  }
}
