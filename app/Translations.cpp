// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Translations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QTranslator>
#include <memory>

#include "base/Folders.h"

namespace mc {

namespace {
// The installed translators live here because the application does not own them; each must outlive
// its installation.
std::unique_ptr<QTranslator> g_program;
std::unique_ptr<QTranslator> g_qt;
}  // namespace

// An empty setting with system list {"ko_KR"} becomes "ko-KR", and the part before the first
// hyphen gives "ko". An empty setting with no system languages gives "C".
QString ChosenLanguage(const QString& setting, const QStringList& systemLanguages) {
  QString language = setting.trimmed();
  if (language.isEmpty()) language = systemLanguages.value(0);
  language.replace(QLatin1Char('_'), QLatin1Char('-'));
  language = language.section(QLatin1Char('-'), 0, 0).toLower();
  if (language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix")) return QStringLiteral("C");
  return language;
}

void RemoveTranslations() {
  // Each translator is removed from the application before reset() deletes it.
  for (auto* t : {&g_program, &g_qt}) {
    if (*t) QCoreApplication::removeTranslator(t->get());
    t->reset();
  }
}

TTranslationsLoaded InstallTranslations(const QString& language, const QString& translationsFolder) {
  RemoveTranslations();
  TTranslationsLoaded loaded;
  loaded.Language = language;
  // The earlier translators are already removed, so choosing "C" also undoes an earlier language.
  if (language == QLatin1String("C") || language.isEmpty()) return loaded;
  const QString folder =
      translationsFolder.isEmpty() ? ShippedDataFolder() + QStringLiteral("translations/") : WithTrailingSlash(translationsFolder);
  auto program = std::make_unique<QTranslator>();
  // A translator that fails to load or install never reaches g_program and is deleted when program
  // goes out of scope; Program stays false.
  if (program->load(QStringLiteral("tessary_") + language, folder) && QCoreApplication::installTranslator(program.get())) {
    g_program = std::move(program);
    loaded.Program = true;
  }
  auto qt = std::make_unique<QTranslator>();
  // Qt's own translation comes from Qt's translations folder, apart from the program's folder.
  if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(qt.get())) {
    g_qt = std::move(qt);
    loaded.Qt = true;
  }
  return loaded;
}

// Every text shares the context "Tessary".
QString Tr(const char* text) { return QCoreApplication::translate("Tessary", text); }

}  // namespace mc
