#pragma once
// Objects open their property dialogs through this seam. The program registers one
// dialog per editor kind (app/ui); tests answer "confirmed" or "cancelled" without a window.
#include <QtCore/QString>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace mc {

// Anything that has a property dialog.
class TEditable {
 public:
  virtual ~TEditable() = default;
  // Names the dialog that edits this thing, e.g. "Text Property".
  virtual QString EditorKind() const = 0;
};

class TEditors {
 public:
  virtual ~TEditors() = default;
  // Opens the dialog for target in the given mode; true when the user confirmed.
  virtual bool Edit(TEditable& target, int mode) = 0;
};

// The program's editors: a dialog function per editor kind.
class TEditorRegistry : public TEditors {
 public:
  using Dialog = std::function<bool(TEditable&, int mode)>;
  void Register(const QString& kind, Dialog dialog) { dialogs_[kind] = std::move(dialog); }
  bool Edit(TEditable& target, int mode) override;

 private:
  std::map<QString, Dialog> dialogs_;
};

TEditorRegistry& EditorRegistry();
TEditors& Editors();
void SetEditors(TEditors* editors);  // nullptr restores the registry

// For tests: records each request and answers from a queue (DefaultAnswer when empty).
// A queued action may change the target as the dialog would.
class TScriptedEditors : public TEditors {
 public:
  struct Request {
    QString kind;
    int mode;
  };
  using Action = std::function<bool(TEditable&, int mode)>;
  bool Edit(TEditable& target, int mode) override;
  void Answer(bool confirmed) { actions_.push_back([confirmed](TEditable&, int) { return confirmed; }); }
  void AnswerWith(Action action) { actions_.push_back(std::move(action)); }

  std::vector<Request> requests;
  bool DefaultAnswer = true;

 private:
  std::deque<Action> actions_;
};

class TScopedEditors : public TScriptedEditors {
 public:
  TScopedEditors() { SetEditors(this); }
  ~TScopedEditors() override { SetEditors(nullptr); }
};

}  // namespace mc
