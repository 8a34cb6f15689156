#pragma once
// Strings stored in files and databases are in one ANSI code page (CP949 unless the
// setting "AnsiCodePage" says otherwise), converted with iconv.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace mc {

QString AnsiCodePage();
void SetAnsiCodePage(const QString& name);  // empty restores the default

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

QByteArray ConvertCodePage(const QByteArray& bytes, const char* from, const char* to);

}  // namespace mc
