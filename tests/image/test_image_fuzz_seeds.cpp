// The picture command fuzzer's seeds (bench/fuzz/seeds-image_command) and the corpus kept
// from its runs (bench/fuzz/corpus-image_command): each ends in a picture or a refusal with a
// message through the same step the fuzz target runs.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "bench/fuzz/ImageCommandInput.h"

TEST(ImageCommandFuzzSeeds, EachSeedEndsInAPictureOrARefusal) {
  int files = 0, pictures = 0, refused = 0;
  for (const char* folder : {"seeds-image_command", "corpus-image_command"}) {
    const QDir seeds(QDir::currentPath() + "/../../bench/fuzz/" + folder);
    for (const QString& name : seeds.entryList(QDir::Files)) {
      QFile f(seeds.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
      SCOPED_TRACE(name.toStdString());
      const int rc = mc::fuzz::RunImageCommandInput(f.readAll());
      (rc == 0 ? pictures : refused) += 1;
      ++files;
    }
  }
  EXPECT_GE(files, 80);
  EXPECT_GE(pictures, 60);  // the seeds' pictures go through every command
  EXPECT_GE(refused, 3);
}
