// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Start-up pieces shared by the test main and the benchmark programs.

namespace mc::test {

// Selects the offscreen platform unless QT_QPA_PLATFORM names one; call before the
// application object is made.
void DefaultToOffscreen();

}  // namespace mc::test
