// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's own clipboard: the object stream of the last cut or copy. The main window
// owns one and lends it to its designer; cut, copy and paste go through it.
#include <QtCore/QByteArray>

class TmcClipboard {
 public:
  bool Empty() const { return stream_.isEmpty(); }
  const QByteArray& Stream() const { return stream_; }
  void SetStream(const QByteArray& stream) { stream_ = stream; }
  void Clear() { stream_.clear(); }

 private:
  QByteArray stream_;
};
