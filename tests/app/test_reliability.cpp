// SPDX-License-Identifier: GPL-2.0-or-later
// What the program does when the file system fails it: a full disk, a read-only file system,
// special files (FIFOs, devices, folders) as inputs and outputs, an output named like one of
// its inputs, links as targets, and what killed runs left behind.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#include "../../bench/fuzz/OutputInput.h"
#include "base/SafeFiles.h"
#include "data/Conversion.h"
#include "designer/MCDesigner.h"
#include "files/DesignFile.h"
#include "objects/MCLabel.h"
#include "support/DataSupport.h"
#include "support/SmallFileSystem.h"
#include "support/TestSheets.h"

using namespace mc;
using test::ReadAllOf;
using test::RunBatchProgram;
using test::WriteAllTo;

namespace {

// A user with a design, a data file of the own format and a CSV file to convert.
class Outputs : public ::testing::Test {
 protected:
  void SetUp() override {
    design = user.Temp.File("labels.dgn");
    data = user.Temp.File("members.mdb");
    csv = user.Temp.File("people.csv");
    test::SaveMergeDesign(design);
    TfmDM dm;
    TmcFieldList fields;
    test::AddSampleFields(fields);
    ASSERT_TRUE(dm.CreateDataFile(data, fields));
    const int g = test::AddGroup(dm.connData1, "Friends");
    for (int i = 0; i < 40; ++i) test::AddMember(dm.connData1, g, QStringLiteral("Member %1").arg(i), "Seoul", i, false);
    dm.connData1.Close();
    ASSERT_TRUE(WriteAllTo(csv, "Name,Town\r\nAda,London\r\nGrace,Arlington\r\n"));
  }

 public:
  test::TDataUser user;
  QString design, data, csv;
};

struct TOutputCase {
  const char* name;
  const char* file;  // the target's name
  std::function<QStringList(const Outputs&, const QString& target)> args;
};

const std::vector<TOutputCase>& OutputCases() {
  static const std::vector<TOutputCase> cases = {
      {"resave", "out.dgn", [](const Outputs& o, const QString& t) { return QStringList{"--resave", o.design, t}; }},
      {"export-csv", "out.csv", [](const Outputs& o, const QString& t) { return QStringList{"--export-csv", o.data, t}; }},
      {"symbol", "out.png",
       [](const Outputs&, const QString& t) { return QStringList{"--symbol", "datamatrix", "--text", "Tessary", "-o", t}; }},
      {"barcode-png", "out.png",
       [](const Outputs&, const QString& t) { return QStringList{"--barcode", "8", "--text", "12345678", "-o", t}; }},
      {"barcode-svg", "out.svg",
       [](const Outputs&, const QString& t) { return QStringList{"--barcode", "8", "--text", "12345678", "-o", t}; }},
      {"print-pdf", "out.pdf",
       [](const Outputs& o, const QString& t) { return QStringList{"print", o.design, "--count", "30", "-o", t}; }},
      {"page-dump", "out.json",
       [](const Outputs& o, const QString& t) {
         return QStringList{"print", o.design, "--count", "30", "--dump-pages", "-o", t};
       }},
      {"margin-test", "out.pdf", [](const Outputs&, const QString& t) { return QStringList{"--margin-test", "-o", t}; }},
      {"convert", "out.mdb", [](const Outputs& o, const QString& t) { return QStringList{"--convert", o.csv, t}; }},
  };
  return cases;
}

}  // namespace

// On a full file system (no room, or room for the first few writes only) and on a read-only
// one every output fails with the cause, keeps the old file as it was and leaves nothing
// beside it (no temporary file, no journal); an output that fitted is whole.
TEST_F(Outputs, AFullOrReadOnlyDiskFailsEveryOutputAndKeepsTheOldFile) {
  enum TDisk { dkFull, dkFillsUpMidway, dkReadOnly };
  for (const TDisk kind : {dkFull, dkFillsUpMidway, dkReadOnly})
    for (const TOutputCase& c : OutputCases()) {
      SCOPED_TRACE(std::string(c.name) + " on disk kind " + std::to_string(kind));
      test::TSmallFileSystem disk(256 * 1024);
      if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (root is needed)";
      const QString target = disk.File(c.file);
      ASSERT_TRUE(WriteAllTo(target, "old output"));
      if (kind == dkReadOnly)
        ASSERT_TRUE(disk.MakeReadOnly());
      else
        disk.Fill(kind == dkFull ? 0 : 4096);
      const QStringList before = disk.Listing();
      const test::TBatchRun run = RunBatchProgram(c.args(*this, target));
      ASSERT_TRUE(run.Finished);
      if (kind == dkFillsUpMidway && run.ExitCode == 0) {
        EXPECT_GT(QFileInfo(target).size(), 10);  // it fitted: then it is whole
        continue;
      }
      EXPECT_NE(run.ExitCode, 0) << run.Err.toStdString();
      EXPECT_FALSE(run.Err.contains("written to")) << run.Err.toStdString();
      EXPECT_EQ(ReadAllOf(target), "old output");
      EXPECT_EQ(disk.Listing(), before);
    }
}

// FIFOs, devices and folders are never outputs: every command refuses them at once rather
// than waiting for a reader or writing into a device.
TEST_F(Outputs, SpecialFilesAreRefusedAsOutputs) {
  const QString fifo = user.Temp.File("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = user.Temp.File("zero");
  ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(zero).constData()), 0);
  const QString folder = user.Temp.File("folder");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const TOutputCase& c : OutputCases())
    for (const QString& target : {fifo, zero, folder}) {
      SCOPED_TRACE(std::string(c.name) + " " + target.toStdString());
      const test::TBatchRun run = RunBatchProgram(c.args(*this, target), 20);
      ASSERT_TRUE(run.Finished) << "waited on a special file";
      EXPECT_NE(run.ExitCode, 0) << run.Err.toStdString();
    }
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(QFileInfo(zero).isSymLink());
}

// Designs and clip files are regular files of at most what the format holds: a FIFO, a link
// to /dev/zero or /dev/urandom, a folder is refused without reading it.
TEST_F(Outputs, SpecialFilesAreRefusedAsDesigns) {
  const QString fifo = user.Temp.File("fifo.dgn");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = user.Temp.File("zero.dgn");
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
  const QString random = user.Temp.File("random.dgn");
  ASSERT_EQ(::symlink("/dev/urandom", QFile::encodeName(random).constData()), 0);
  for (const QString& in : {fifo, zero, random}) {
    for (const QStringList& args : {QStringList{"--dump", in}, QStringList{"--resave", in, user.Temp.File("o.dgn")},
                                    QStringList{"print", in, "-o", user.Temp.File("o.pdf")}}) {
      SCOPED_TRACE(args.join(' ').toStdString());
      const test::TBatchRun run = RunBatchProgram(args, 20);
      ASSERT_TRUE(run.Finished) << "waited on or read a special file";
      EXPECT_NE(run.ExitCode, 0);
      EXPECT_TRUE(run.Err.contains("not a regular file")) << run.Err.toStdString();
    }
  }
  QString error;
  QByteArray bytes;
  EXPECT_FALSE(ReadRegularFile(zero, 1 << 20, &bytes, &error));
  EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
  ASSERT_TRUE(WriteAllTo(user.Temp.File("big.dgn"), QByteArray(5000, 'x')));
  EXPECT_FALSE(ReadRegularFile(user.Temp.File("big.dgn"), 4096, &bytes, &error));
  EXPECT_TRUE(error.contains("larger than")) << error.toStdString();
  EXPECT_TRUE(ReadRegularFile(user.Temp.File("big.dgn"), 5000, &bytes, &error));
  EXPECT_EQ(bytes.size(), 5000);
}

// An output that is the same file as one of its inputs (by device and inode: a hard link or
// a symbolic link counts) is refused, and the input stays as it was.
TEST_F(Outputs, AnOutputOverItsOwnInputIsRefused) {
  const QString link = user.Temp.File("link.mdb");
  ASSERT_EQ(::link(QFile::encodeName(data).constData(), QFile::encodeName(link).constData()), 0);
  const QString designLink = user.Temp.File("design-link.pdf");
  ASSERT_EQ(::symlink(QFile::encodeName(design).constData(), QFile::encodeName(designLink).constData()), 0);
  const QString csvLink = user.Temp.File("people-link.mdb");
  ASSERT_EQ(::link(QFile::encodeName(csv).constData(), QFile::encodeName(csvLink).constData()), 0);
  const QByteArray dataBytes = ReadAllOf(data), designBytes = ReadAllOf(design), csvBytes = ReadAllOf(csv);
  const QList<QStringList> cases = {
      {"--export-csv", data, data},
      {"--export-csv", data, link},
      {"print", design, "-o", design},
      {"print", design, "-o", designLink},
      {"print", design, "--unit", "labels", "--data", data, "-o", data},
      {"print", design, "--unit", "labels", "--data", data, "--dump-pages", "-o", link},
      {"--convert", csv, csvLink},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const test::TBatchRun run = RunBatchProgram(args);
    ASSERT_TRUE(run.Finished);
    EXPECT_NE(run.ExitCode, 0) << run.Err.toStdString();
  }
  EXPECT_EQ(ReadAllOf(data), dataBytes);
  EXPECT_EQ(ReadAllOf(design), designBytes);
  EXPECT_EQ(ReadAllOf(csv), csvBytes);
  EXPECT_TRUE(IsSameFile(data, link));
  EXPECT_TRUE(IsSameFile(design, designLink));
  EXPECT_FALSE(IsSameFile(design, data));
  EXPECT_FALSE(IsSameFile(design, user.Temp.File("missing")));
  EXPECT_FALSE(CheckOutputNotInput(link, {design, data}).isEmpty());
  EXPECT_TRUE(CheckOutputNotInput(user.Temp.File("new.csv"), {design, data}).isEmpty());
}

// A target that is a symbolic link is written through by every output (the link stays and
// points at the new contents), the conversion as the resave.
TEST_F(Outputs, ALinkedTargetIsWrittenThrough) {
  ASSERT_TRUE(QDir().mkpath(user.Temp.File("real")));
  struct TCase {
    QString file;
    QStringList args;
  };
  const QString convertTarget = user.Temp.File("real/converted.mdb"), resaveTarget = user.Temp.File("real/resaved.dgn");
  ASSERT_TRUE(WriteAllTo(convertTarget, "old"));
  ASSERT_TRUE(WriteAllTo(resaveTarget, "old"));
  const QString convertLink = user.Temp.File("converted.mdb"), resaveLink = user.Temp.File("resaved.dgn");
  ASSERT_EQ(::symlink("real/converted.mdb", QFile::encodeName(convertLink).constData()), 0);
  ASSERT_EQ(::symlink("real/resaved.dgn", QFile::encodeName(resaveLink).constData()), 0);
  for (const TCase& c : {TCase{convertTarget, {"--convert", csv, convertLink}},
                         TCase{resaveTarget, {"--resave", design, resaveLink}}}) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const test::TBatchRun run = RunBatchProgram(c.args);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QString link = c.args.last();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_NE(ReadAllOf(c.file), "old");
    EXPECT_GT(QFileInfo(c.file).size(), 100);
  }
  EXPECT_EQ(test::CountRows(convertTarget, "TB_MEMBER"), 2);
}

// The conversion puts its finished file in place with one rename: at no moment is there no
// target (a kill between a removal and a rename lost the whole data file).
TEST_F(Outputs, AConversionReplacesItsTargetWithOneRename) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed";
  const QString target = user.Temp.File("people.mdb");
  ASSERT_TRUE(WriteAllTo(target, "old"));
  QProcess p;
  p.start(strace, {"-f", "-qq", "-e", "trace=unlink,unlinkat,rename,renameat,renameat2", "-o",
                   user.Temp.File("trace.txt"), test::BuildFolder() + "tessary-batch", "--convert", csv, target});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString trace = QString::fromLocal8Bit(ReadAllOf(user.Temp.File("trace.txt")));
  const QString quoted = QLatin1Char('"') + target + QLatin1Char('"');
  int renames = 0;
  for (const QString& line : trace.split('\n')) {
    if (!line.contains(quoted)) continue;
    EXPECT_FALSE(line.contains("unlink")) << line.toStdString();
    if (line.contains("rename")) ++renames;
  }
  EXPECT_EQ(renames, 1) << trace.toStdString();
  EXPECT_EQ(test::CountRows(target, "TB_MEMBER"), 2);
}

// What killed conversions left (their temporary file and journal, named after a process that
// is gone) is removed by the next conversion into that folder; a running one's stays.
TEST_F(Outputs, StaleConversionFilesAreRemovedByTheNextConversion) {
  const QStringList stale = {".~people-2147483646-0123abcd.mdb", ".~people-2147483646-0123abcd.mdb-journal",
                             ".~people-2147483646-0123abcd.mdb.copy~",
                             ".~other-999999999-ffffffff.mdb"};
  for (const QString& name : stale) ASSERT_TRUE(WriteAllTo(user.Temp.File(name), "stale"));
  const QString running = QStringLiteral(".~people-%1-00000000.mdb").arg(::getpid());
  const QStringList keep = {running, ".~notours.mdb", "people-1-00000000.mdb"};
  for (const QString& name : keep) ASSERT_TRUE(WriteAllTo(user.Temp.File(name), "keep"));
  const test::TBatchRun run = RunBatchProgram({"--convert", csv, user.Temp.File("people.mdb")});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  for (const QString& name : stale) EXPECT_FALSE(QFileInfo::exists(user.Temp.File(name))) << name.toStdString();
  for (const QString& name : keep) EXPECT_TRUE(QFileInfo::exists(user.Temp.File(name))) << name.toStdString();
  // Nothing of the conversion itself stays beside the target.
  const QStringList left = QDir(user.Temp.Path()).entryList({".~people-*"}, QDir::Files | QDir::Hidden);
  EXPECT_EQ(left, QStringList{running});
}

// The target of a conversion is named *.mdb exactly.
TEST_F(Outputs, AConversionTargetMustEndInMdb) {
  for (const char* name : {"people.mdbx", "people.mdb.txt", "people"}) {
    const test::TBatchRun run = RunBatchProgram({"--convert", csv, user.Temp.File(name)});
    EXPECT_NE(run.ExitCode, 0) << name;
    EXPECT_TRUE(run.Err.contains("*.mdb")) << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(user.Temp.File(name)));
  }
  EXPECT_EQ(RunBatchProgram({"--convert", csv, user.Temp.File("people.MDB")}).ExitCode, 0);
}

// Memory is bounded with a message: a text longer than a design holds refuses the design at
// once (a caption of 100 MB took a minute and a gigabyte to print and broke the dump), and a
// page dump keeps at most so many page objects (a design of many objects gets fewer labels).
TEST_F(Outputs, HugeTextsAndDumpsAreRefusedWithAMessage) {
  const QString big = user.Temp.File("big.dgn");
  {
    TmcDesigner d;
    d.ApplySheet(test::Sheet3x8(), false);
    auto* label = dynamic_cast<TMCLabel*>(d.CreateObject(otLabel));
    ASSERT_NE(label, nullptr);
    label->SetCaption(QString((1 << 20) + 16, QLatin1Char('x')));
    ASSERT_TRUE(SaveToFile(d, big));
  }
  for (const QStringList& args : {QStringList{"--dump", big}, QStringList{"print", big, "-o", user.Temp.File("big.pdf")}}) {
    const test::TBatchRun run = RunBatchProgram(args);
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.Err.contains("longer than the 1 MB a text may hold")) << run.Err.toStdString();
  }
  const QString many = user.Temp.File("many.dgn");
  {
    TmcDesigner d;
    d.ApplySheet(test::Sheet3x8(), false);
    for (int i = 0; i < 9; ++i) d.CreateObject(otLabel);
    ASSERT_TRUE(SaveToFile(d, many));
  }
  const test::TBatchRun run =
      RunBatchProgram({"print", many, "--count", "100000", "--dump-pages", "-o", user.Temp.File("many.json")});
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_TRUE(run.Err.contains("at most 40000 can be kept in memory")) << run.Err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(user.Temp.File("many.json")));
}

// The seeds and kept corpus of output_fuzz, run in this process through the same step: every
// check of the step holds for each.
TEST_F(Outputs, OutputFuzzSeedsAndCorpusKeepEveryCheck) {
  static const bool registered = (fuzz::RegisterEveryBatchCommand(), true);
  (void)registered;
  fuzz::TOutputPlaces places(QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds/images220.dgn"),
                             QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds-merge/members-a.mdb"));
  if (!places.Ready()) GTEST_SKIP() << "the small file systems cannot be mounted here (root is needed)";
  int files = 0;
  for (const QString& folder : {QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/seeds-output"),
                                QStringLiteral(TESSARY_SOURCE_DIR "/bench/fuzz/corpus-output")}) {
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
      SCOPED_TRACE(name.toStdString());
      const QString broken = fuzz::RunOutputCase(places, ReadAllOf(folder + "/" + name));
      EXPECT_TRUE(broken.isEmpty()) << broken.toStdString();
      ++files;
    }
  }
  EXPECT_GE(files, 20);
}
