#pragma once
// Helpers the main window's menu sources share to make their commands.
#include <QtCore/QString>
#include <QtGui/QKeySequence>

class QAction;
class QObject;

namespace mc {

// A command named name (its object name, by which it is found) with its caption and shortcut.
QAction* MakeCommand(QObject* owner, const char* name, const QString& caption, const QKeySequence& key = {});

// A menu entry with its own caption standing for a command: it triggers the command and
// follows its enabling.
QAction* MenuAlias(QObject* owner, QAction* command, const char* name, const QString& caption);

}  // namespace mc
