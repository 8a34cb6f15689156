/*
 * Holds the lists and the selection state of the sheet chooser. Open reads companies, products and
 * product codes once and builds a lower-case search haystack for each code. Refilter, FillProducts
 * and FillCodes then narrow those lists to the filter words, one level after another. The visible
 * vectors hold pointers into allCompanies_, allProducts_ and allCodes_, so those vectors must not
 * change while the visible lists are in use, and Open clears all of them together. Each change of
 * the current code ends in LoadCurrent, which reads the full TA130 row and sets info_, hasSheet_
 * and missingPicture_ for the status text, CurrentSheet and ApplySheetTo.
 */
#include "catalog/SheetSelection.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <cmath>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>

#include "base/MCUtils.h"
#include "print/MCPvSheet.h"

namespace mc {

namespace {

// The company PositionOnHomeCompany looks for: first by exact name, then by its first four
// characters.
const QString kHome = QStringLiteral("KalBrix");

// "3 x 8" and "3×8" are searched as "3x8".
QString NormaliseGrid(QString text) {
  // Joins a digit, optional spaces, 'x' or '×', optional spaces and a digit into digit-x-digit, so
  // "3 × 8 labels" becomes "3x8 labels". Both the haystack and the typed filter pass through it,
  // so the two compare alike.
  static const QRegularExpression grid(QStringLiteral("(\\d)\\s*[x×]\\s*(\\d)"));
  return text.replace(grid, QStringLiteral("\\1x\\2"));
}

}  // namespace

TmcSheetInfo ResetSheetInfo() { return ResetPvSheetInfo(); }

TSheetSelection::TSheetSelection(QSqlDatabase db, QString imageFolder)
    : db_(std::move(db)), imageFolder_(std::move(imageFolder)), info_(ResetSheetInfo()) {}

// Saves the current names rather than indices or ids, because the rows are re-read and may have
// moved. With a closed connection the lists stay empty and LoadCurrent leaves the reset record. A
// failing query answers false with open_ still false.
bool TSheetSelection::Open() {
  const QString keepCompany = CurrentCompany() ? CurrentCompany()->Name : QString();
  const QString keepProduct = CurrentProduct() ? CurrentProduct()->Name : QString();
  const QString keepCode = CurrentCode() ? CurrentCode()->Name : QString();
  const bool wasOpen = open_;
  open_ = false;
  allCompanies_.clear();
  allProducts_.clear();
  allCodes_.clear();
  units_.clear();
  companies_.clear();
  products_.clear();
  codes_.clear();
  company_ = product_ = code_ = -1;
  if (!db_.isOpen()) {
    LoadCurrent();
    return false;
  }
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("select SHET_CODE, DISP_UNIT from TA100"))) return false;
  while (q.next()) units_[q.value(0).toString()] = q.value(1).toString().trimmed().toUpper();
  if (!q.exec(QStringLiteral("select COMP_NOXX, COMP_NAME from TA110 order by SORT_ORDR"))) return false;
  while (q.next()) allCompanies_.push_back({q.value(0).toLongLong(), q.value(1).toString()});
  if (!q.exec(QStringLiteral("select TYPE_NOXX, COMP_NOXX, TYPE_NAME from TA120 order by SORT_ORDR"))) return false;
  while (q.next()) allProducts_.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString()});
  // These maps point into allProducts_ and allCompanies_. Those vectors do not grow after this
  // point, so the pointers stay valid while the codes are read.
  std::map<qlonglong, const TSelProduct*> productById;
  for (const TSelProduct& p : allProducts_) productById.emplace(p.Id, &p);
  std::map<qlonglong, const TSelCompany*> companyById;
  for (const TSelCompany& c : allCompanies_) companyById.emplace(c.Id, &c);
  if (!q.exec(QStringLiteral("select LABL_NOXX, TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, LABL_ROWS, LABL_COLS "
                             "from TA130 order by SORT_ORDR")))
    return false;
  allCodes_.reserve(4096);
  while (q.next()) {
    TSelCode c;
    c.Id = q.value(0).toLongLong();
    c.Product = q.value(1).toLongLong();
    c.Name = q.value(2).toString();
    c.Description = q.value(3).toString();
    // The LABL_ROWS and LABL_COLS values add both the grid and its product, so a 3 by 8 sheet
    // contributes the lines "3x8" and "24".
    const int across = q.value(5).toInt(), down = q.value(6).toInt();
    QString hay = c.Name + QLatin1Char('\n') + c.Description + QLatin1Char('\n') + q.value(4).toString() +
                  QStringLiteral("\n%1x%2\n%3\n").arg(across).arg(down).arg(across * down);
    // The product name is added only when the code's product row exists. The company name is added
    // only when that product's company row exists too.
    if (const auto p = productById.find(c.Product); p != productById.end()) {
      hay += p->second->Name + QLatin1Char('\n');
      if (const auto co = companyById.find(p->second->Company); co != companyById.end()) hay += co->second->Name;
    }
    c.Haystack = NormaliseGrid(hay).toLower();
    allCodes_.push_back(std::move(c));
  }
  open_ = true;
  // Zero keys make the first visible company, product and code current.
  Refilter(0, 0, 0);
  // Only a reopen restores the earlier names. The filter text is saved because FindSheetByNames
  // clears it on success, and SetFilter narrows the lists again afterwards.
  if (wasOpen && !keepCompany.isEmpty()) {
    const QString filter = filter_;
    if (!FindSheetByNames(keepCompany, keepProduct, keepCode)) {
      // Keep what still exists of the chain.
      for (size_t i = 0; i < companies_.size(); ++i)
        if (companies_[i]->Name == keepCompany) SetCompanyIndex(static_cast<int>(i));
      // Products are searched in the list that the company choice has just refilled. These loops
      // do not stop at a hit, so when names repeat, the last match is the one kept.
      for (size_t i = 0; i < products_.size(); ++i)
        if (products_[i]->Name == keepProduct) SetProductIndex(static_cast<int>(i));
    }
    if (!filter.isEmpty()) SetFilter(filter);
  }
  return true;
}

// With no companies this passes -1, which empties the products and codes.
void TSheetSelection::PositionOnHomeCompany() {
  int found = -1;
  for (size_t i = 0; i < companies_.size() && found < 0; ++i)
    if (companies_[i]->Name == kHome) found = static_cast<int>(i);
  for (size_t i = 0; i < companies_.size() && found < 0; ++i)
    if (companies_[i]->Name.startsWith(kHome.left(4))) found = static_cast<int>(i);
  if (found < 0 && !companies_.empty()) found = 0;
  SetCompanyIndex(found);
}

// Every filter word must appear somewhere in the haystack. With no words, every code matches.
bool TSheetSelection::Matches(const TSelCode& c) const {
  for (const QString& w : words_)
    if (!c.Haystack.contains(w)) return false;
  return true;
}

// Counts matches per product and per company in one pass, then rebuilds the visible companies.
// Without words every company is shown, even one with no codes; with words only companies having a
// matching code remain. The kept company, else the first, becomes current.
void TSheetSelection::Refilter(qlonglong keepCompany, qlonglong keepProduct, qlonglong keepCode) {
  matchesPerProduct_.clear();
  matchesPerCompany_.clear();
  matchCount_ = 0;
  std::map<qlonglong, qlonglong> companyOf;
  for (const TSelProduct& p : allProducts_) companyOf.emplace(p.Id, p.Company);
  for (const TSelCode& c : allCodes_) {
    if (!Matches(c)) continue;
    ++matchCount_;
    ++matchesPerProduct_[c.Product];
    // A code whose product row is missing still counts in matchCount_, but it counts for no
    // company.
    if (const auto it = companyOf.find(c.Product); it != companyOf.end()) ++matchesPerCompany_[it->second];
  }
  companies_.clear();
  int keep = -1;
  for (const TSelCompany& c : allCompanies_) {
    if (!words_.isEmpty() && !matchesPerCompany_.count(c.Id)) continue;
    if (c.Id == keepCompany) keep = static_cast<int>(companies_.size());
    companies_.push_back(&c);
  }
  company_ = keep >= 0 ? keep : (companies_.empty() ? -1 : 0);
  FillProducts(keepProduct);
  // FillProducts has already filled the codes and made the first one current. This second fill
  // reselects the kept code only when the kept product is current again.
  if (!products_.empty() && CurrentProduct()->Id == keepProduct) FillCodes(keepCode);
}

// A null company leaves the list empty and product_ at -1. With filter words, only products
// counted in Refilter remain.
void TSheetSelection::FillProducts(qlonglong keep) {
  products_.clear();
  const TSelCompany* company = CurrentCompany();
  int found = -1;
  if (company) {
    for (const TSelProduct& p : allProducts_) {
      if (p.Company != company->Id) continue;
      if (!words_.isEmpty() && !matchesPerProduct_.count(p.Id)) continue;
      if (p.Id == keep) found = static_cast<int>(products_.size());
      products_.push_back(&p);
    }
  }
  product_ = found >= 0 ? found : (products_.empty() ? -1 : 0);
  FillCodes(0);
}

// Codes are tested against the words directly rather than through the counts. The fill ends in
// LoadCurrent even when the same code stays current.
void TSheetSelection::FillCodes(qlonglong keep) {
  codes_.clear();
  const TSelProduct* product = CurrentProduct();
  int found = -1;
  if (product) {
    for (const TSelCode& c : allCodes_) {
      if (c.Product != product->Id || !Matches(c)) continue;
      if (c.Id == keep) found = static_cast<int>(codes_.size());
      codes_.push_back(&c);
    }
  }
  code_ = found >= 0 ? found : (codes_.empty() ? -1 : 0);
  LoadCurrent();
}

// -1 is accepted and empties the levels below. Any other index out of range is ignored with
// nothing changed.
void TSheetSelection::SetCompanyIndex(int index) {
  if (index < -1 || index >= static_cast<int>(companies_.size())) return;
  company_ = index;
  FillProducts(0);
}

void TSheetSelection::SetProductIndex(int index) {
  if (index < -1 || index >= static_cast<int>(products_.size())) return;
  product_ = index;
  FillCodes(0);
}

// Choosing the code that is already current does not re-read its row, unlike the upper levels,
// which always refill.
void TSheetSelection::SetCodeIndex(int index) {
  if (index < -1 || index >= static_cast<int>(codes_.size())) return;
  if (index == code_) return;
  code_ = index;
  LoadCurrent();
}

// Every setter keeps a non-negative index inside its visible list, so these accessors index
// without a bounds check.
const TSelCompany* TSheetSelection::CurrentCompany() const { return company_ >= 0 ? companies_[company_] : nullptr; }
const TSelProduct* TSheetSelection::CurrentProduct() const { return product_ >= 0 ? products_[product_] : nullptr; }
const TSelCode* TSheetSelection::CurrentCode() const { return code_ >= 0 ? codes_[code_] : nullptr; }

// The raw text is stored even when the words are unchanged. For example, "3 x 8" after "3X8" gives
// the same words and leaves the lists as they are.
void TSheetSelection::SetFilter(const QString& text) {
  const QString normalised = NormaliseGrid(text.trimmed()).toLower();
  const QStringList words = normalised.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  filter_ = text;
  if (words == words_) return;
  words_ = words;
  Refilter(CurrentCompany() ? CurrentCompany()->Id : 0, CurrentProduct() ? CurrentProduct()->Id : 0,
           CurrentCode() ? CurrentCode()->Id : 0);
  // A product code typed whole is made current, unless the current one is already it.
  if (words_.size() != 1 || (CurrentCode() && CurrentCode()->Name.compare(words_[0], Qt::CaseInsensitive) == 0))
    return;
  // Searches all codes, not only the visible ones, for an exact case-insensitive name. It
  // repositions the lists on each candidate's company and product, and the first candidate that
  // Refilter actually makes current ends the search. A code whose product row is missing is
  // skipped.
  for (const TSelCode& c : allCodes_) {
    if (c.Name.compare(words_[0], Qt::CaseInsensitive) != 0) continue;
    const auto product = std::find_if(allProducts_.begin(), allProducts_.end(),
                                      [&](const TSelProduct& p) { return p.Id == c.Product; });
    if (product == allProducts_.end()) continue;
    Refilter(product->Company, product->Id, c.Id);
    if (CurrentCode() == &c) return;
  }
}

// Starts from the reset record with no sheet, so every early return leaves a consistent empty
// state.
void TSheetSelection::LoadCurrent() {
  missingPicture_.clear();
  hasSheet_ = false;
  info_ = ResetSheetInfo();
  const TSelCode* code = CurrentCode();
  if (!code || !db_.isOpen()) return;
  QSqlQuery q(db_);
  q.prepare(QStringLiteral("select * from TA130 where LABL_NOXX = ?"));
  q.addBindValue(code->Id);
  if (!q.exec() || !q.next()) return;
  TmcSheetInfo info = ResetSheetInfo();
  TCatalog::FillSheetInfo(info, q.record(), imageFolder_);
  // A row whose geometry cannot be drawn shows the reset record.
  if (!SheetGeometryPlausible(info)) return;
  info_ = info;
  hasSheet_ = true;
  // The sheet still counts as loaded. The name is recorded only for image labels whose trimmed,
  // non-blank path is not an existing file.
  if (info_.LabelStyle == stImage && !info_.ImagePath.trimmed().isEmpty() &&
      !QFileInfo(info_.ImagePath.trimmed()).isFile())
    missingPicture_ = info_.ImagePath.trimmed();
}

std::optional<TCatalogSheet> TSheetSelection::CurrentSheet() const {
  if (!hasSheet_) return std::nullopt;
  TCatalogSheet s;
  s.Company = CurrentCompany() ? CurrentCompany()->Name : QString();
  s.Type = CurrentProduct() ? CurrentProduct()->Name : QString();
  s.Label = CurrentCode() ? CurrentCode()->Name : QString();
  s.Info = info_;
  return s;
}

// A paper code missing from TA100, or with any unit other than INCH, shows in millimetres.
// DISP_UNIT was trimmed and upper-cased on load, so "inch " counts as INCH.
QString TSheetSelection::DisplayUnit() const {
  const auto it = units_.find(info_.SheetCode);
  return it != units_.end() && it->second == QLatin1String("INCH") ? QStringLiteral("Inch") : QStringLiteral("mm");
}

// Lengths are stored in millimetres and divided by 25.4 for inch paper; for example, a 215.9 mm
// width shows as 8.5. The sheet size takes one decimal, the label size two, and the count is rows
// times columns.
QString TSheetSelection::StatusText() const {
  if (!hasSheet_) return {};
  const QString unit = DisplayUnit();
  const long double k = unit == QLatin1String("Inch") ? 25.4L : 1.0L;
  // "%.1n" and "%.2n": thousands separators and one or two decimals.
  QLocale c(QLocale::C);
  c.setNumberOptions(QLocale::DefaultNumberOptions);
  auto n = [&](long double v, int decimals) { return c.toString(std::round(static_cast<double>(v / k) * 1e9) / 1e9, 'f', decimals); };
  return QStringLiteral("%1 (%2 [%3 x %4 %5], Size: %6 x %7 %5,  %8: %9)")
      .arg(info_.LabelDescription, info_.SheetCode, n(info_.SheetWidth, 1), n(info_.SheetHeight, 1), unit,
           n(info_.LabelWidth(), 2), n(info_.LabelHeight(), 2), info_.LabelGubun)
      .arg(info_.LabelRows * info_.LabelCols);
}

// Saves the filter and the current ids, clears the filter, then walks company, product and code in
// the unfiltered lists, taking the first exact match at each level. Each miss goes through
// restore, which puts the old words back and refilters on the saved ids. On success the filter
// stays cleared.
bool TSheetSelection::FindSheetByNames(const QString& company, const QString& product, const QString& code) {
  const QString oldFilter = filter_;
  const qlonglong keepCompany = CurrentCompany() ? CurrentCompany()->Id : 0;
  const qlonglong keepProduct = CurrentProduct() ? CurrentProduct()->Id : 0;
  const qlonglong keepCode = CurrentCode() ? CurrentCode()->Id : 0;
  if (!words_.isEmpty()) {
    words_.clear();
    filter_.clear();
    Refilter(keepCompany, keepProduct, keepCode);
  }
  auto restore = [&] {
    if (!oldFilter.isEmpty()) {
      filter_ = oldFilter;
      words_ = NormaliseGrid(oldFilter.trimmed()).toLower().split(QRegularExpression(QStringLiteral("\\s+")),
                                                                  Qt::SkipEmptyParts);
    }
    Refilter(keepCompany, keepProduct, keepCode);
    return false;
  };
  int ci = -1;
  for (size_t i = 0; i < companies_.size() && ci < 0; ++i)
    if (companies_[i]->Name == company) ci = static_cast<int>(i);
  if (ci < 0) return restore();
  SetCompanyIndex(ci);
  int pi = -1;
  for (size_t i = 0; i < products_.size() && pi < 0; ++i)
    if (products_[i]->Name == product) pi = static_cast<int>(i);
  if (pi < 0) return restore();
  SetProductIndex(pi);
  int li = -1;
  for (size_t i = 0; i < codes_.size() && li < 0; ++i)
    if (codes_[i]->Name == code) li = static_cast<int>(i);
  if (li < 0) return restore();
  SetCodeIndex(li);
  filter_.clear();
  return true;
}

// The start row and column are zeroed on a copy, so info_ keeps its own values. hasSheet_ is set
// only after a current code was read, and a code is listed only under a current product and
// company, so all three names exist here.
void TSheetSelection::ApplySheetTo(TSheetHolder& designer, bool landscape) const {
  if (!hasSheet_) {
    designer.HeldSheet().SetVisible(false);
    return;
  }
  TmcSheetInfo info = info_;
  info.StartRow = 0;
  info.StartCol = 0;
  designer.ApplySheet(info, landscape);
  designer.HeldSheet().SetCatalogNames(CurrentCompany()->Name, CurrentProduct()->Name, CurrentCode()->Name);
}

// Takes its arguments as company, code, product, while FindSheetByNames takes company, product,
// code. A sheet found by name whose geometry failed the check counts as not found, and the
// designer's sheet is hidden.
bool TSheetSelection::SelectDefaultSheet(TSheetHolder& designer, const QString& company, const QString& code,
                                         const QString& product, bool landscape) {
  if (FindSheetByNames(company, product, code) && hasSheet_) {
    ApplySheetTo(designer, landscape);
    return true;
  }
  designer.HeldSheet().SetCatalogNames(QString(), QString(), QString());
  designer.HeldSheet().SetVisible(false);
  return false;
}

}  // namespace mc
