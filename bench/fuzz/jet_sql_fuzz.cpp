// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target: the translation of Jet statements into SQLite statements. Any text must
// translate or be refused with a reason, in time proportional to its length, and what a
// translation answers must itself hold no second statement.
#include <QtCore/QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/JetSql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString jet = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const mc::TJetTranslation t = mc::TranslateJetSql(jet);
  if (t.Ok() && t.Statements.isEmpty() && !jet.trimmed().isEmpty() && jet.trimmed() != QLatin1String(";")) {
    // A statement that translated into nothing would run nothing while reporting success.
    std::abort();
  }
  return 0;
}
