#pragma once
// The per-user settings key "Software\Kalbrix\Tessary", kept by QSettings("Kalbrix", "Tessary").
// Value kinds: string, integer (32-bit), flag (integer 1/0, any non-zero reads true) and
// real (an IEEE double stored as 8 bytes of binary data, so the value stays exact).
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class QSettings;

namespace mc {

class TSettings {
 public:
  // Opens the key (created when missing). Section names a sub-key such as "DesignFiles".
  explicit TSettings(const QString& section = QString());
  ~TSettings();

  bool Exists(const QString& name) const;
  void Delete(const QString& name);

  // Readers that first write the default when the value does not exist.
  QString ReadString(const QString& name, const QString& def = QString());
  int ReadInteger(const QString& name, int def = 0);
  bool ReadFlag(const QString& name, bool def = false);
  double ReadReal(const QString& name, double def = 0.0);

  void WriteString(const QString& name, const QString& value);
  void WriteInteger(const QString& name, int value);
  void WriteFlag(const QString& name, bool value);
  void WriteReal(const QString& name, double value);

  QStringList ValueNames() const;
  void Sync();

  // Tests and tools: keep the settings in files below folder instead of the user's.
  static void UseFolder(const QString& folder);

 private:
  QString Key(const QString& name) const;
  std::unique_ptr<QSettings> s_;
  QString section_;
};

}  // namespace mc
