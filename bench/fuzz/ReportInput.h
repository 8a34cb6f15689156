// One input of report_template_fuzz: a report template file. It is read, written, read again
// and written again (the second writing must give the first one's bytes), and the layout read
// is recorded over three member rows into a preview, all pages (drawn) and the first page only. The
// fuzz target and the test suite's replay of the seeds and the kept corpus both run inputs
// through here.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include "page/mcPreview.h"
#include "print/mcReport.h"

namespace mc::fuzz {

class TFuzzReportRows : public TmcReportRows {
 public:
  QStringList FieldNames() const override {
    return {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Zip"), QStringLiteral("Phone")};
  }
  int RowCount() const override { return 3; }
  QString Text(int row, int field) const override {
    static const char* const texts[] = {"Kim Minsu", "12 Long Street, Seoul, a text that wraps onto a second line",
                                        "04524", "02-123-4567"};
    return row == 1 && field == 0 ? QString() : QString::fromUtf8(texts[field % 4]);
  }
};

struct TReportInputResult {
  bool ReadOk = false;
  bool WritesAgree = false;  // writing what was read, reading and writing again gives the same bytes
  int Columns = 0;
  int Pages = 0;
  int FirstPagePages = 0;
};

inline TReportInputResult RunReportInput(const QByteArray& bytes) {
  TReportInputResult result;
  TmcReportLayout layout;
  result.ReadOk = ReadReportTemplate(bytes, layout).Ok;
  result.Columns = static_cast<int>(layout.Columns.size());
  const QByteArray written = WriteReportTemplate(layout);
  TmcReportLayout again;
  ReadReportTemplate(written, again);
  result.WritesAgree = WriteReportTemplate(again) == written;
  TFuzzReportRows rows;
  TmcPreview preview;
  GenerateReport(preview, layout, rows, false);
  result.Pages = preview.PageCount();
  // Drawn too, at a low resolution: whatever sizes the file gave must draw.
  for (int n = 1; n <= result.Pages; ++n) preview.PageImage(n, 12);
  GenerateReport(preview, layout, rows, true);
  result.FirstPagePages = preview.PageCount();
  return result;
}

}  // namespace mc::fuzz
