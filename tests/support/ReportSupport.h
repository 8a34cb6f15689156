#pragma once
// Shared by the report tests and benchmarks: an address book window lending its members to
// "Data Print", and the text of a PDF file.
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include "data/ReportMembers.h"

namespace mc::test {

// The members of a member table with a current group and a range kind.
class TReportTestMembers : public TmcReportMembers {
 public:
  TReportTestMembers(const TmcMemberTable& table, int group, int rangeKind)
      : table_(table), group_(group), kind_(rangeKind) {}
  const TmcMemberTable& MemberTable() const override { return table_; }
  int CurrentGroupNo() const override { return group_; }
  int RangeKind() const override { return kind_; }

 private:
  const TmcMemberTable& table_;
  int group_, kind_;
};

// pdftotext -layout of a file ("" when the tool is missing or fails).
inline QString PdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace mc::test
