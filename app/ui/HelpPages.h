// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The help pages of the windows and the F1 key that opens the page of the active window.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QWidget;

namespace mc {

// The help page of a window (a file name of the help folder, perhaps with an anchor): the
// page of its class or of the nearest window it belongs to; "index.html" for any other.
QString HelpPageOf(const QWidget* window);
// Every page the windows name (without anchors), for checks of the help folder.
QStringList HelpPagesOfWindows();

// Installed on the application: F1 anywhere opens the page of the active window (modal
// dialogs included) through open.
class THelpKey : public QObject {
 public:
  THelpKey(std::function<void(const QString& page)> open, QObject* parent);
  ~THelpKey() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString& page)> open_;
};

}  // namespace mc
