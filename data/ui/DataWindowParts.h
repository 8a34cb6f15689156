#pragma once
// Small pieces the data windows' sources share.
#include <QtCore/QString>
#include <QtWidgets/QPushButton>

namespace mc::dataui {

inline const QString kNoBreakSpace = QString(QChar(0x00A0));
inline const QString kReadOnlyText =
    QStringLiteral("The data file is open for reading only: changes can not be saved.");

inline QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// The columns the address entry form copies into the recipient columns.
struct TDeliveryBlock {
  const char* name;
  const char* address;
  const char* zip;
  const char* company;
  const char* department;
  const char* position;
};
inline const TDeliveryBlock kHome = {"이름", "집주소", "집우편번호", nullptr, nullptr, nullptr};
inline const TDeliveryBlock kCompany = {"이름", "회사주소", "회사우편번호", "회사명", "부서", "직위"};

}  // namespace mc::dataui
