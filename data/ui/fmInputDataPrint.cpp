// "Data Print" of the data management window: the member list report on its members.
#include "data/ui/DataWindows.h"
#include "data/ui/MemberGrid.h"
#include "data/ui/fmPrintDataRange.h"

namespace mc {

namespace {

// The data management window as the report's address book window.
class TInputDataMembers : public TmcReportMembers {
 public:
  explicit TInputDataMembers(TmcAddressBook& book) : book_(book) {}
  const TmcMemberTable& MemberTable() const override { return book_.Members(); }
  int CurrentGroupNo() const override { return book_.CurrentGroup(); }
  int RangeKind() const override { return book_.RangeKind; }

 private:
  TmcAddressBook& book_;
};

}  // namespace

void TfmInputData::DataPrint() {
  if (!book_->Active()) return;
  MemberGrid->PostPendingEdit();
  if (!dm_.connKalBrix.Connected()) dm_.OpenCatalog();
  const TInputDataMembers members(*book_);
  TfmPrintDataRange window(members, &dm_.connKalBrix, dm_.BaseFolder() + QStringLiteral("Template/"), this);
  ExecDataDialog(window);
}

}  // namespace mc
