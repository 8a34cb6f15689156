// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Helpers shared by the tests.
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <memory>

class QAction;
class QWidget;

namespace mc::test {

// A fresh temporary folder, removed at the end of the test.
class TTempFolder {
 public:
  TTempFolder();
  QString Path() const;  // with trailing "/"
  QString File(const QString& name) const { return Path() + name; }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

// Points the documents folder, the user's data and temporary folders and the settings at
// fresh temporary folders for one test.
class TIsolatedUser {
 public:
  TIsolatedUser();
  ~TIsolatedUser();
  QString Documents() const { return docs_.Path(); }
  // The user's data folder (copies of the shipped databases) and the temporary folder.
  QString UserData() const { return home_.Path() + QStringLiteral(".local/share/Kalbrix/Tessary/"); }
  QString Temp() const { return home_.Path() + QStringLiteral(".cache/Kalbrix/Tessary/Temp/"); }

 private:
  TTempFolder docs_;
  TTempFolder settings_;
  TTempFolder home_;
};

// For windows started in a test: the shipped databases copied for the (isolated) user and
// the address sheet KB-1438 as the default sheet, so the main window starts with a design.
void UseDefaultAddressSheet();

// The shared folder beside the repository (fixtures), or empty when absent.
QString SharedFolder();
// The build folder (for the built catalog databases).
QString BuildFolder();

// The window's command of that object name ("FileNewCmd", ...); a missing or ambiguous name
// fails the test (the lookup throws, so that no test goes on with a null command).
QAction* FindAction(QWidget& window, const char* name);

}  // namespace mc::test
