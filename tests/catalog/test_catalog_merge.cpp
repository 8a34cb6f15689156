// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QUuid>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include "catalog/CatalogMerge.h"
#include "support/DataSupport.h"
#include "support/TestSupport.h"

using namespace mc;

namespace {

// Runs statements on a catalog file through a connection of its own.
QVariant Sql(const QString& file, const QString& sql) {
  const QString name = QUuid::createUuid().toString();
  QVariant result;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    if (q.next()) result = q.value(0);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return result;
}

class CatalogMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(test::BuildFolder() + "Kalbrix.mdb", shipped()));
    ASSERT_TRUE(QFile::copy(test::BuildFolder() + "Kalbrix.mdb", user()));
    QFile(shipped()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile(user()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  QString shipped() const { return folder_.File("shipped.mdb"); }
  QString user() const { return folder_.File("user.mdb"); }
  int Sheets(const QString& file, const QString& where = "1") const {
    return Sql(file, "SELECT COUNT(*) FROM TA130 WHERE " + where).toInt();
  }
  test::TTempFolder folder_;
};

}  // namespace

TEST_F(CatalogMergeTest, TheBuiltCatalogCarriesAVersion) {
  EXPECT_EQ(CatalogVersion(test::BuildFolder() + "Kalbrix.mdb").size(), 16);
  EXPECT_TRUE(CatalogVersion(folder_.File("none.mdb")).isEmpty());
}

TEST_F(CatalogMergeTest, NewShippedSheetsJoinAndTheUsersOwnRowsWin) {
  const int all = Sheets(shipped());
  ASSERT_GT(all, 3);
  // The user edited one shipped sheet, deleted another and added one of their own.
  Sql(user(), "UPDATE TA130 SET LABL_DESC = 'my own description', LABL_ROWS = 7 WHERE LABL_NAME = 'KB-1089'");
  const QString gone = Sql(user(), "SELECT LABL_NAME FROM TA130 WHERE LABL_NAME <> 'KB-1089' ORDER BY LABL_NOXX LIMIT 1").toString();
  Sql(user(), "DELETE FROM TA130 WHERE LABL_NAME = '" + gone + "'");
  Sql(user(), "INSERT INTO TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, LABL_ROWS, LABL_COLS) VALUES (1, 'MINE-1', 'mine', 2, 2)");
  Sql(user(), "UPDATE About SET DESCRIPTION = 'older' WHERE ITEM = 'CatalogVersion'");
  // The newer shipped catalog brings a company, a product and a sheet of its own.
  Sql(shipped(), "INSERT INTO TA110 (COMP_NAME, SORT_ORDR) VALUES ('NewBrand', 99)");
  Sql(shipped(), "INSERT INTO TA120 VALUES (999, (SELECT COMP_NOXX FROM TA110 WHERE COMP_NAME = 'NewBrand'), 'New Labels', 1)");
  Sql(shipped(), "INSERT INTO TA130 (TYPE_NOXX, LABL_NAME, LABL_DESC, SHET_CODE, LABL_ROWS, LABL_COLS, LABL_WIDT, LABL_HIGT) "
                 "VALUES (999, 'NB-1', 'new brand sheet', 'NEWPAPER', 3, 2, 50, 20)");
  Sql(shipped(), "INSERT INTO TA100 VALUES ('NEWPAPER', 100, 150, 'MM')");
  Sql(shipped(), "UPDATE About SET DESCRIPTION = 'newer' WHERE ITEM = 'CatalogVersion'");

  const TCatalogMerge m = MergeShippedCatalog(user(), shipped());
  ASSERT_TRUE(m.Ok) << m.Error.toStdString();
  EXPECT_TRUE(m.Merged);
  EXPECT_EQ(m.Sheets, 2);  // the one the user lacked and the new brand's
  EXPECT_EQ(m.Companies, 1);
  EXPECT_EQ(m.Products, 1);
  EXPECT_EQ(m.Papers, 1);
  EXPECT_EQ(Sheets(user()), all + 2);  // the shipped ones, the new one and the user's own
  EXPECT_EQ(Sheets(user(), "LABL_NAME = '" + gone + "'"), 1);
  EXPECT_EQ(Sql(user(), "SELECT LABL_DESC FROM TA130 WHERE LABL_NAME = 'KB-1089'").toString(), "my own description");
  EXPECT_EQ(Sql(user(), "SELECT LABL_ROWS FROM TA130 WHERE LABL_NAME = 'KB-1089'").toInt(), 7);
  EXPECT_EQ(Sheets(user(), "LABL_NAME = 'MINE-1'"), 1);
  EXPECT_EQ(Sql(user(), "SELECT c.COMP_NAME || '/' || t.TYPE_NAME FROM TA130 l JOIN TA120 t ON t.TYPE_NOXX = l.TYPE_NOXX "
                        "JOIN TA110 c ON c.COMP_NOXX = t.COMP_NOXX WHERE l.LABL_NAME = 'NB-1'")
                .toString(),
            "NewBrand/New Labels");
  EXPECT_EQ(CatalogVersion(user()), "newer");

  // Once recorded, the same shipped catalog is not merged again: a sheet the user deletes
  // now stays deleted.
  Sql(user(), "DELETE FROM TA130 WHERE LABL_NAME = 'NB-1'");
  const TCatalogMerge again = MergeShippedCatalog(user(), shipped());
  EXPECT_TRUE(again.Ok);
  EXPECT_FALSE(again.Merged);
  EXPECT_EQ(Sheets(user(), "LABL_NAME = 'NB-1'"), 0);
}

TEST_F(CatalogMergeTest, ACopyThatIsNoCatalogStaysAsItWas) {
  QFile f(user());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("not a database at all");
  f.close();
  const TCatalogMerge m = MergeShippedCatalog(user(), shipped());
  EXPECT_FALSE(m.Ok);
  EXPECT_FALSE(m.Error.isEmpty());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "not a database at all");
}

TEST_F(CatalogMergeTest, AFailureHalfwayChangesNothing) {
  // The copy refuses new sheets: nothing is added, not even the companies and papers that
  // came before, and no version is recorded.
  Sql(user(), "UPDATE About SET DESCRIPTION = 'older' WHERE ITEM = 'CatalogVersion'");
  Sql(user(), "DELETE FROM TA110 WHERE COMP_NAME <> 'KalBrix'");
  Sql(user(), "DELETE FROM TA100 WHERE SHET_CODE = 'A5'");
  Sql(user(), "CREATE TRIGGER refuse BEFORE INSERT ON TA130 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Sql(user(), "DELETE FROM TA130 WHERE LABL_NOXX = (SELECT MIN(LABL_NOXX) FROM TA130)");
  const int companies = Sql(user(), "SELECT COUNT(*) FROM TA110").toInt();
  const TCatalogMerge m = MergeShippedCatalog(user(), shipped());
  EXPECT_FALSE(m.Ok);
  EXPECT_TRUE(m.Error.contains("refused")) << m.Error.toStdString();
  EXPECT_EQ(Sql(user(), "SELECT COUNT(*) FROM TA110").toInt(), companies);
  EXPECT_EQ(Sql(user(), "SELECT COUNT(*) FROM TA100 WHERE SHET_CODE = 'A5'").toInt(), 0);
  EXPECT_EQ(CatalogVersion(user()), "older");
}

TEST_F(CatalogMergeTest, ACopyWithoutVersionOrAboutTableIsMergedOnce) {
  // A copy made by an older version knows no catalog version, perhaps not even the About table.
  Sql(user(), "DROP TABLE About");
  const int all = Sheets(shipped());
  const TCatalogMerge m = MergeShippedCatalog(user(), shipped());
  ASSERT_TRUE(m.Ok) << m.Error.toStdString();
  EXPECT_TRUE(m.Merged);
  EXPECT_EQ(m.Sheets, 0);  // it has them all already
  EXPECT_EQ(Sheets(user()), all);
  EXPECT_EQ(CatalogVersion(user()), CatalogVersion(shipped()));
  EXPECT_FALSE(MergeShippedCatalog(user(), shipped()).Merged);
}
