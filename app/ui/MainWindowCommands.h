#pragma once
// Helpers the main window's menu sources share to make their commands.
#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <QtGui/QIcon>

class QAction;
class QObject;

namespace mc {

// Makes the freedesktop icon themes of the system's data folders available to QIcon::fromTheme,
// with Breeze where the platform names no theme.
void UseIconTheme();

// The icon of a command: a freedesktop theme name, or a resource path starting with ":".
QIcon CommandIcon(const char* icon);

// The command of the command list named name (its object name, by which it is found) with
// the row's caption, shortcuts, hint, icon, tag and check state; a name the list does not
// hold is a fault of the program (std::logic_error).
QAction* MakeCommand(QObject* owner, const char* name);

// A menu entry with its own caption standing for a command: it triggers the command and
// follows its enabling; its "command" property names the command.
// Without a caption the entry takes its alias row's (or, for entries that follow the command's
// own caption, the command's).
QAction* MenuAlias(QObject* owner, QAction* command, const char* name, const QString& caption = {});

}  // namespace mc
