#pragma once
// The small Append/Modify/Delete window of one catalog list (companies, the products of a
// company, the product codes of a product).
#include <QtWidgets/QDialog>

#include "catalog/SheetEditing.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace mc {

class TfmListEditor : public QDialog {
  Q_OBJECT
 public:
  TfmListEditor(QSqlDatabase db, TCatalogList list, qlonglong parent, const QString& current,
                QWidget* parentWidget = nullptr);

  // The name of the row current when the window closed.
  QString CurrentName() const;
  void Append();
  void Modify();
  void Delete();

  QListWidget* List() const { return list_; }
  QLineEdit* NameEdit() const { return name_; }

 protected:
  void done(int result) override;

 private:
  // A name typed in the box that no row of the list holds.
  bool PendingName() const;
  void Fill(const QString& select);
  QSqlDatabase db_;
  TCatalogList kind_;
  qlonglong parent_;
  QListWidget* list_ = nullptr;
  QLineEdit* name_ = nullptr;
};

}  // namespace mc
