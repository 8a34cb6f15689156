/*
 * Sends a property-dialog request either to the registry's dialog for the target's editor kind or
 * to a replacement installed with SetEditors, and gives the scripted test double its queued
 * answers.
 */
#include "base/Editors.h"

namespace mc {

bool TEditorRegistry::Edit(TEditable& target, int mode) {
  auto it = dialogs_.find(target.EditorKind());
  if (it == dialogs_.end()) return true;  // nothing to ask: the object keeps its values
  return it->second(target, mode);
}

namespace {
// Not owned; null makes Editors() use the registry.
TEditors* g_editors = nullptr;
}

TEditorRegistry& EditorRegistry() {
  static TEditorRegistry registry;
  return registry;
}

TEditors& Editors() { return g_editors ? *g_editors : EditorRegistry(); }

void SetEditors(TEditors* editors) { g_editors = editors; }

bool TScriptedEditors::Edit(TEditable& target, int mode) {
  requests.push_back({target.EditorKind(), mode});
  // The request is recorded before answering, even when no action is queued.
  if (actions_.empty()) return DefaultAnswer;
  auto action = std::move(actions_.front());
  actions_.pop_front();
  return action(target, mode);
}

}  // namespace mc
