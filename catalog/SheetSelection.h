// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The state behind the sheet selection window "New": the three cascading lists over the
// catalog (companies TA110 → products TA120 → product codes TA130), the filter that narrows
// them as the user types, the sheet record of the current product code and the status line.
// Lists are read once into memory; the full row of a product code is read when it becomes
// current, so opening stays fast with thousands of sheets.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <map>
#include <optional>
#include <vector>

#include "catalog/Catalog.h"
#include "sheet/MCSheet.h"

namespace mc {

struct TSelCompany {
  qlonglong Id = 0;
  QString Name;
};
struct TSelProduct {
  qlonglong Id = 0;
  qlonglong Company = 0;
  QString Name;
};
struct TSelCode {
  qlonglong Id = 0;
  qlonglong Product = 0;
  QString Name;         // LABL_NAME
  QString Description;  // LABL_DESC
  QString Haystack;     // lower-case words the filter searches
};

class TSheetSelection {
 public:
  // Reads through an open connection (the data module's catalog connection).
  explicit TSheetSelection(QSqlDatabase db, QString imageFolder = QString());
  // The visible lists point into the loaded ones: moving keeps them, copying would not.
  TSheetSelection(const TSheetSelection&) = delete;
  TSheetSelection& operator=(const TSheetSelection&) = delete;
  TSheetSelection(TSheetSelection&&) = default;

  // (Re)reads the lists and keeps the current names where they still exist; false when the
  // catalog cannot be read.
  bool Open();
  bool IsOpen() const { return open_; }
  QSqlDatabase Database() const { return db_; }
  QString ImageFolder() const { return imageFolder_; }

  // Positions on "KalBrix", else the first company whose name begins with "KalB", else the first.
  void PositionOnHomeCompany();

  // The visible lists (narrowed by the filter).
  const std::vector<const TSelCompany*>& Companies() const { return companies_; }
  const std::vector<const TSelProduct*>& Products() const { return products_; }
  const std::vector<const TSelCode*>& Codes() const { return codes_; }
  int CompanyIndex() const { return company_; }
  int ProductIndex() const { return product_; }
  int CodeIndex() const { return code_; }
  // Changing a level re-filters the levels below it and makes their first row current.
  void SetCompanyIndex(int index);
  void SetProductIndex(int index);
  void SetCodeIndex(int index);

  const TSelCompany* CurrentCompany() const;
  const TSelProduct* CurrentProduct() const;
  const TSelCode* CurrentCode() const;

  // Narrows every list to the product codes whose code, description, product, company,
  // paper code or grid ("3x8", "24") contains every word of the text (case-insensitive).
  // The current sheet stays current when it still matches.
  void SetFilter(const QString& text);
  QString Filter() const { return filter_; }
  int MatchCount() const { return matchCount_; }

  // The sheet record of the current product code, or the reset record when there is none
  // or its geometry cannot be drawn. PictureMissing names a sheet picture that is not there.
  TmcSheetInfo SheetInfo() const { return info_; }
  bool HasSheet() const { return hasSheet_; }
  QString MissingPicture() const { return missingPicture_; }
  // The current sheet with its catalog names (empty when there is none).
  std::optional<TCatalogSheet> CurrentSheet() const;

  // "mm" or "Inch" by the DISP_UNIT of the sheet's paper code.
  QString DisplayUnit() const;
  // The status line of the window (empty without a product code).
  QString StatusText() const;

  // Positions the three lists on the named sheet (names compared exactly); on a miss the
  // lists stay where they were and the answer is false. The filter is cleared first.
  bool FindSheetByNames(const QString& company, const QString& product, const QString& code);

  // Puts the current sheet on a designer (start position 0, style, colour, layout, catalog
  // names), or hides its sheet when there is none.
  void ApplySheetTo(TSheetHolder& designer, bool landscape) const;
  // Finds the sheet by names and applies it, or gives the designer empty names and hides its
  // sheet. Answers whether it was found.
  bool SelectDefaultSheet(TSheetHolder& designer, const QString& company, const QString& code,
                          const QString& product, bool landscape = false);

 private:
  void Refilter(qlonglong keepCompany, qlonglong keepProduct, qlonglong keepCode);
  void FillProducts(qlonglong keep);
  void FillCodes(qlonglong keep);
  void LoadCurrent();
  bool Matches(const TSelCode& c) const;

  QSqlDatabase db_;
  QString imageFolder_;
  bool open_ = false;
  std::vector<TSelCompany> allCompanies_;
  std::vector<TSelProduct> allProducts_;
  std::vector<TSelCode> allCodes_;
  std::map<QString, QString> units_;  // SHET_CODE → DISP_UNIT
  std::map<qlonglong, int> matchesPerProduct_;
  std::map<qlonglong, int> matchesPerCompany_;
  std::vector<const TSelCompany*> companies_;
  std::vector<const TSelProduct*> products_;
  std::vector<const TSelCode*> codes_;
  int company_ = -1, product_ = -1, code_ = -1;
  QString filter_;
  QStringList words_;
  int matchCount_ = 0;
  TmcSheetInfo info_;
  bool hasSheet_ = false;
  QString missingPicture_;
};

// The reset record shown without a product code (A4, white, no labels).
TmcSheetInfo ResetSheetInfo();

}  // namespace mc
