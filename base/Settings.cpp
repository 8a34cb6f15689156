/*
 * Wraps one QSettings store for the fixed organisation and application names, prefixing each value
 * name with the optional section as a group path. Each Read method first writes the default when
 * the name is missing, so reading also fills the store. Reals travel as 8 little-endian bytes of
 * the raw double so they come back exact. UseFolder changes process-wide QSettings paths, which
 * affects only objects created after it.
 */
#include "base/Settings.h"

#include <QtCore/QSettings>
#include <QtCore/QtEndian>
#include <cstring>

namespace mc {

TSettings::TSettings(const QString& section)
    : s_(std::make_unique<QSettings>(QStringLiteral("Kalbrix"), QStringLiteral("Tessary"))), section_(section) {}

TSettings::~TSettings() = default;

// Section 'DesignFiles' and name 'Last' give the key 'DesignFiles/Last'.
QString TSettings::Key(const QString& name) const {
  return section_.isEmpty() ? name : section_ + QLatin1Char('/') + name;
}

bool TSettings::Exists(const QString& name) const { return s_->contains(Key(name)); }
void TSettings::Delete(const QString& name) { s_->remove(Key(name)); }

QString TSettings::ReadString(const QString& name, const QString& def) {
  if (!Exists(name)) WriteString(name, def);
  return s_->value(Key(name)).toString();
}

int TSettings::ReadInteger(const QString& name, int def) {
  if (!Exists(name)) WriteInteger(name, def);
  bool ok = false;
  const int v = s_->value(Key(name)).toInt(&ok);
  // A stored value that is not an integer yields def but stays in the store unchanged.
  return ok ? v : def;
}

bool TSettings::ReadFlag(const QString& name, bool def) {
  if (!Exists(name)) WriteFlag(name, def);
  bool ok = false;
  const int v = s_->value(Key(name)).toInt(&ok);
  return ok ? v != 0 : def;
}

double TSettings::ReadReal(const QString& name, double def) {
  if (!Exists(name)) WriteReal(name, def);
  const QByteArray b = s_->value(Key(name)).toByteArray();
  // Anything but exactly 8 bytes, such as a value written as text, yields def.
  if (b.size() != 8) return def;
  const quint64 bits = qFromLittleEndian<quint64>(b.constData());
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void TSettings::WriteString(const QString& name, const QString& value) { s_->setValue(Key(name), value); }
void TSettings::WriteInteger(const QString& name, int value) { s_->setValue(Key(name), value); }
void TSettings::WriteFlag(const QString& name, bool value) { s_->setValue(Key(name), value ? 1 : 0); }

void TSettings::WriteReal(const QString& name, double value) {
  quint64 bits;
  std::memcpy(&bits, &value, 8);
  QByteArray b(8, '\0');
  qToLittleEndian<quint64>(bits, b.data());
  s_->setValue(Key(name), b);
}

QStringList TSettings::ValueNames() const {
  if (section_.isEmpty()) return s_->childKeys();
  // Entering the group lists only the names directly under the section, and endGroup restores the
  // store's position.
  s_->beginGroup(section_);
  QStringList keys = s_->childKeys();
  s_->endGroup();
  return keys;
}

void TSettings::Sync() { s_->sync(); }

void TSettings::UseFolder(const QString& folder) {
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

}  // namespace mc
