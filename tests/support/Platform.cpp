// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/Platform.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace mc::test {

// An explicitly chosen platform wins; only an unset or empty variable is replaced.
void DefaultToOffscreen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

}  // namespace mc::test
