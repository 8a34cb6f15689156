#pragma once
// Strings stored in files and databases are in one ANSI code page (CP949 unless the
// setting "AnsiCodePage" says otherwise), converted with iconv.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace mc {

QString AnsiCodePage();
void SetAnsiCodePage(const QString& name);  // empty restores the default

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

QByteArray ConvertCodePage(const QByteArray& bytes, const char* from, const char* to);

// The setting "AnsiCodePage" (string, default "CP949"): read at start (written with the
// default when missing; a name iconv does not know keeps the default), written by the
// options window.
void LoadAnsiCodePageSetting();
void SaveAnsiCodePageSetting(const QString& name);

// The encodings offered where a user chooses one: iconv name and caption. ansiOnly leaves
// out UTF-16, which no ANSI text is in.
struct TmcCodePageChoice {
  QString Name;
  QString Caption;
};
QList<TmcCodePageChoice> KnownCodePages(bool ansiOnly);
// The caption of an encoding name ("Western European (Windows-1252)"); the name itself when
// the list does not hold it.
QString CodePageCaption(const QString& name);

}  // namespace mc
