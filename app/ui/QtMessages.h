#pragma once
#include "base/Messages.h"

namespace mc {

// The program's message boxes, shown with QMessageBox.
class TQtMessages : public TMessages {
 public:
  int Show(TMessageKind kind, const QString& caption, const QString& text) override;
};

}  // namespace mc
