// SPDX-License-Identifier: GPL-2.0-or-later
// The symbol fuzzer's seeds and findings (bench/fuzz/seeds-symbol) and the corpus kept from its
// runs (bench/fuzz/corpus-symbol): each paints its symbol or its failure text through the same
// step the fuzz target runs.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "bench/fuzz/SymbolInput.h"

TEST(SymbolFuzzSeeds, EachSeedPaintsItsSymbolOrItsFailure) {
  int files = 0;
  for (const char* folder : {"seeds-symbol", "corpus-symbol"}) {
    const QDir seeds(QDir::currentPath() + "/../../bench/fuzz/" + folder);
    for (const QString& name : seeds.entryList(QDir::Files)) {
      QFile f(seeds.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
      SCOPED_TRACE(name.toStdString());
      mc::fuzz::RunSymbolInput(f.readAll());
      ++files;
    }
  }
  EXPECT_GE(files, 100);
}
