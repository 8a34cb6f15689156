#pragma once
// The dialog "Member Property" of the data management window.
#include "data/ui/DataWindowBase.h"

namespace mc {

// "Member Property": every member field except the system columns, for the current member
// of the book (or a new one). For address books the address entry form: the continuous
// entry box reads "연속입력" and the delivery choice writes "발송구분".
class TfrmMemberProperty : public QDialog {
  Q_OBJECT
 public:
  TfrmMemberProperty(TmcAddressBook& book, bool adding, bool addressForm, QWidget* parent = nullptr);
  QCheckBox* Continuous = nullptr;
  QComboBox* Delivery = nullptr;  // "Sort mail:" House / Company (address form only)
  QPushButton* OkButton = nullptr;
  // The editor of a field (QLineEdit, QPlainTextEdit or QCheckBox); nullptr when none.
  QWidget* Editor(const QString& field) const;
  // Types a value into a field's editor.
  void SetText(const QString& field, const QString& text);
  // Posts the member; with "Continuous" starts the next one and stays open.
  void accept() override;
  void reject() override;

 private:
  void LoadEditors();
  bool StoreEditors();
  // No text editor holds anything the user typed.
  bool NothingEntered() const;
  TmcAddressBook& book_;
  bool adding_ = false;
  bool addressForm_;
  QStringList fields_;
  QList<QWidget*> editors_;
};

}  // namespace mc
