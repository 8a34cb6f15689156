// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/ui/QtMessages.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace mc {

// Modal box parented to the active window, or to none if no window is active; information, warning
// and error always return ycYes.
int TQtMessages::Show(TMessageKind kind, const QString& caption, const QString& text) {
  QWidget* parent = QApplication::activeWindow();
  switch (kind) {
    case TMessageKind::mkInformation:
      QMessageBox::information(parent, caption, text);
      return ycYes;
    case TMessageKind::mkWarning:
      QMessageBox::warning(parent, caption, text);
      return ycYes;
    case TMessageKind::mkError:
      QMessageBox::critical(parent, caption, text);
      return ycYes;
    case TMessageKind::mkQuestion:
      return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                 ? ycYes
                 : ycNo;
    case TMessageKind::mkQuestionYNC: {
      const auto b = QMessageBox::question(parent, caption, text,
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      // Any button other than Yes or No, including closing the box, gives ycCancel.
      return b == QMessageBox::Yes ? ycYes : (b == QMessageBox::No ? ycNo : ycCancel);
    }
  }
  // Reached only for a kind value outside the cases handled above.
  return ycCancel;
}

}  // namespace mc
