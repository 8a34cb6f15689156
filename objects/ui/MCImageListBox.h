// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A list box whose fixed 20-pixel items show a picture or an image-list icon next to their
// text (the label wizard's lists). Pictures come from files named per item and are read
// through the picture layer once per file.
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtWidgets/QListWidget>
#include <functional>
#include <map>

#include "image/MCPicture.h"

class TmcImageListBox : public QListWidget {
  Q_OBJECT
 public:
  enum TImagePos { ipLeft, ipRight };
  enum TBarStyle { tbsLowered, tbsRaised, tbsColor };

  explicit TmcImageListBox(QWidget* parent = nullptr);

  // The image list (not owned; null: none).
  const QList<QIcon>* Images = nullptr;
  TImagePos ImagePos = ipLeft;
  Qt::Alignment Alignment = Qt::AlignLeft;
  QFont BarFont;                            // the selected item's font: the list's face, 8 pt, red
  QColor BarColor = QColor(0xD7, 0xE9, 0xD6);  // 0xD6E9D7
  TBarStyle BarStyle = tbsLowered;
  int Offset = 3;
  bool Stretch = true;
  bool OddEvenColors = false;
  QColor OddColor = QColor(0xD1, 0xD1, 0xD1);
  QColor EvenColor = QColor(0xE1, 0xE1, 0xE1);
  QColor BarFontColor = Qt::red;

  // item -> image-list index (negative: none).
  std::function<int(int)> OnGetImageIndex;
  // item -> picture file name.
  std::function<QString(int)> OnGetImageFile;
  // When set, draws the item instead.
  std::function<void(QPainter&, int, const QRect&, bool selected)> OnDrawItem;

  // Draws item index into rect as the list shows it.
  void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool focused);

 private:
  const TMCPicture* PictureOf(const QString& fileName);
  std::map<QString, TMCPicture> pictures_;
};
