// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The windows' fixed texts in the chosen language, set in one place: when a translation is
// loaded, every window is walked once before it is first shown and the texts of its title,
// menus, actions, labels, buttons, group boxes, tabs and tool tips are replaced by their
// translations (context "Tessary"; texts without one stay as they are). The same walk gives
// every control without an accessible name the name of its caption or label.
#include <QtCore/QObject>

class QWidget;

namespace mc {

// Translates the fixed texts of a window and its children.
void TranslateWindowTexts(QWidget* window);
// Names every control of a window that has no accessible name from its caption, its buddy
// label (QLabel::setBuddy, form layouts) or its tool tip.
void NameControls(QWidget* window);

// Installed on the application: runs both walks on every window before it is first shown.
class TWindowTexts : public QObject {
 public:
  explicit TWindowTexts(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace mc
