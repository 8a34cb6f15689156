/*
 * Sends every message box to the installed TMessages, or else to a default that starts as a writer
 * to stderr. TScriptedMessages records the boxes and answers them from a queue.
 */
#include "base/Messages.h"

#include <QtCore/QTextStream>

namespace mc {

namespace {

// Used before a window exists and by the batch tool: writes the box to stderr.
class TConsoleMessages : public TMessages {
 public:
  int Show(TMessageKind kind, const QString& caption, const QString& text) override {
    QTextStream err(stderr);
    err << caption << ": " << text << Qt::endl;
    // The plain question gets 0, so Question reads it as No, and the three-way question gets
    // Cancel.
    return kind == TMessageKind::mkQuestionYNC ? ycCancel : (kind == TMessageKind::mkQuestion ? 0 : ycYes);
  }
};

TConsoleMessages g_console;
TMessages* g_default = &g_console;
TMessages* g_current = nullptr;

}  // namespace

TMessages& Messages() { return g_current ? *g_current : *g_default; }

void SetMessages(TMessages* messages) { g_current = messages; }

// A nullptr falls back to the stderr writer.
void SetDefaultMessages(TMessages* messages) { g_default = messages ? messages : &g_console; }

int TScriptedMessages::Show(TMessageKind kind, const QString& caption, const QString& text) {
  boxes.push_back({kind, caption, text});
  if (answers_.empty()) return DefaultAnswer;
  const int a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace mc
