// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/MCMemoryDataSet.h"

#include <algorithm>

void TmcMemoryDataSet::Open() {
  if (active_) return;
  active_ = true;
  // Reopening after Close also starts again at record 0, whatever record was current before.
  recNo_ = 0;
  Q_EMIT Opened();
}

void TmcMemoryDataSet::Close() {
  if (!active_) return;
  active_ = false;
  Q_EMIT Closed();
}

int TmcMemoryDataSet::ColumnIndex(const QString& column) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TmcMemoryDataSet::DisplayText(const QString& column) const {
  if (!active_ || recNo_ < 0 || recNo_ >= records_.size()) return {};
  const int c = ColumnIndex(column);
  if (c < 0) return {};
  return records_[recNo_].value(c);
}

void TmcMemoryDataSet::MoveTo(int i) {
  if (!active_) return;
  // An empty data set keeps record 0; otherwise i is clamped, so Next on the last of 3 records (i
  // = 3) stays on record 2 and still raises RecordChanged.
  recNo_ = records_.isEmpty() ? 0 : std::clamp(i, 0, static_cast<int>(records_.size()) - 1);
  if (disabled_ > 0) {
    movedWhileDisabled_ = true;
    return;
  }
  Q_EMIT RecordChanged();
}

void TmcMemoryDataSet::EnableControls() {
  // Only the call that brings the count back to 0 may raise the deferred RecordChanged; a call
  // while already at 0 does nothing.
  if (disabled_ == 0 || --disabled_ > 0) return;
  if (movedWhileDisabled_) {
    movedWhileDisabled_ = false;
    Q_EMIT RecordChanged();
  }
}

void TmcMemoryDataSet::SetValue(const QString& column, const QString& value) {
  if (!active_ || recNo_ < 0 || recNo_ >= records_.size()) return;
  const int c = ColumnIndex(column);
  if (c < 0) return;
  QStringList& record = records_[recNo_];
  while (record.size() <= c) record.append(QString());
  record[c] = value;
  Q_EMIT RecordChanged();
}
