// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The language of the user interface. The texts of the program are its source strings; a
// translation (translations/tessary_LANG.qm of the shipped data) replaces them, and Qt's own
// dialogs load qtbase's translation of the same language. The language follows the system
// locale unless the setting "Language" names one ("ko", "en"; "C" keeps the source texts).
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc {

// The settings value that chooses the language; empty follows the system.
inline constexpr const char* kLanguageSetting = "Language";

// The language to load: the setting when it is not empty, else the first of the system's
// user-interface languages ("ko-KR" gives "ko"); "C" for none.
QString ChosenLanguage(const QString& setting, const QStringList& systemLanguages);

struct TTranslationsLoaded {
  QString Language;
  bool Program = false;  // tessary_LANG.qm
  bool Qt = false;       // qtbase_LANG.qm
};

// Installs the translators of the chosen language on the application (once per process;
// a second call replaces the first). translationsFolder defaults to the shipped data's
// "translations/".
TTranslationsLoaded InstallTranslations(const QString& language, const QString& translationsFolder = QString());
// Removes what InstallTranslations installed.
void RemoveTranslations();

// The translation of a text of the window program (the context every window text uses).
QString Tr(const char* text);

}  // namespace mc
