#pragma once
// Every message box of the program goes through this interface, so that tests can
// record the boxes and answer them from a script.
#include <QtCore/QString>
#include <deque>
#include <vector>

namespace mc {

enum class TMessageKind { mkInformation, mkWarning, mkError, mkQuestion, mkQuestionYNC };

enum TYesNoCancel { ycYes = 1, ycNo = 2, ycCancel = 3 };

class TMessages {
 public:
  virtual ~TMessages() = default;
  // Shows one box; answers true for OK/Yes on the plain kinds and the Yes/No question,
  // and 1 (Yes), 2 (No) or 3 (Cancel) for the Yes/No/Cancel question.
  virtual int Show(TMessageKind kind, const QString& caption, const QString& text) = 0;

  void Information(const QString& text) { Show(TMessageKind::mkInformation, QStringLiteral("Information"), text); }
  void Warning(const QString& text) { Show(TMessageKind::mkWarning, QStringLiteral("Care"), text); }
  void Error(const QString& text) { Show(TMessageKind::mkError, QStringLiteral("Error"), text); }
  bool Question(const QString& text, const QString& caption = QStringLiteral("Query")) {
    return Show(TMessageKind::mkQuestion, caption, text) == ycYes;
  }
  int QuestionYesNoCancel(const QString& text, const QString& caption = QStringLiteral("Query")) {
    return Show(TMessageKind::mkQuestionYNC, caption, text);
  }
};

// The program's message boxes; replaced in tests.
TMessages& Messages();
// Installs another implementation (not owned); nullptr restores the previous default.
void SetMessages(TMessages* messages);
// The implementation used when none is installed (the window's boxes; stderr by default).
void SetDefaultMessages(TMessages* messages);

// For tests: records every box and answers from a queue (Yes/OK when it is empty,
// unless DefaultAnswer says otherwise).
class TScriptedMessages : public TMessages {
 public:
  struct Box {
    TMessageKind kind;
    QString caption;
    QString text;
  };
  int Show(TMessageKind kind, const QString& caption, const QString& text) override;
  void Answer(int answer) { answers_.push_back(answer); }
  void AnswerYes() { Answer(ycYes); }
  void AnswerNo() { Answer(ycNo); }
  void AnswerCancel() { Answer(ycCancel); }

  std::vector<Box> boxes;
  int DefaultAnswer = ycYes;

 private:
  std::deque<int> answers_;
};

// Installs a scripted implementation for the lifetime of the object.
class TScopedMessages : public TScriptedMessages {
 public:
  TScopedMessages() { SetMessages(this); }
  ~TScopedMessages() override { SetMessages(nullptr); }
};

}  // namespace mc
