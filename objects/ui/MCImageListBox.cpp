// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/ui/MCImageListBox.h"

#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QStyledItemDelegate>

namespace {

// sizeHint reports this height, and with uniform item sizes every row is 20 pixels tall.
constexpr int kItemHeight = 20;

class TImageItemDelegate : public QStyledItemDelegate {
 public:
  explicit TImageItemDelegate(TmcImageListBox* list) : QStyledItemDelegate(list), list_(list) {}
  // Keeps the width the style computes and replaces only the height.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // All drawing is handed to DrawItem with the row, the rectangle and the selection and focus
    // flags; the delegate itself paints nothing.
    list_->DrawItem(*painter, index.row(), option.rect, option.state & QStyle::State_Selected,
                    option.state & QStyle::State_HasFocus);
  }

 private:
  TmcImageListBox* list_;
};

}  // namespace

TmcImageListBox::TmcImageListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("TmcImageListBox"));
  setUniformItemSizes(true);
  setItemDelegate(new TImageItemDelegate(this));
  BarFont = font();
  BarFont.setPointSize(8);
  QPalette p = palette();
  // Base becomes BarColor, which DrawItem also uses as the background of unselected rows when
  // OddEvenColors is off.
  p.setColor(QPalette::Base, BarColor);
  setPalette(p);
}

// Pictures are cached by file name, including a failed load, which is stored as a null picture so
// the file is not read again; for such a file this returns null.
const TMCPicture* TmcImageListBox::PictureOf(const QString& fileName) {
  auto it = pictures_.find(fileName);
  if (it == pictures_.end()) it = pictures_.emplace(fileName, TMCPicture::FromFile(fileName).Picture).first;
  return it->second.IsNull() ? nullptr : &it->second;
}

void TmcImageListBox::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected, bool focused) {
  // When OnDrawItem is set, it replaces all of the drawing below, including the focus rectangle.
  if (OnDrawItem) {
    OnDrawItem(painter, index, rect, selected);
    return;
  }
  painter.save();
  QColor background = palette().color(QPalette::Base);
  // The selection colour wins, then the odd/even colours by row (row 3 gets OddColor), then the
  // palette's Base.
  if (selected)
    background = BarColor;
  else if (OddEvenColors)
    background = index % 2 ? OddColor : EvenColor;
  painter.fillRect(rect, background);
  if (selected) {
    const QRect frame = rect.adjusted(0, 0, -1, -1);
    if (BarStyle == tbsColor) {
      painter.setPen(BarColor);
      painter.drawRect(frame);
    } else {
      const QColor light = Qt::white, dark = Qt::gray;
      // Lowered draws dark top and left edges and light bottom and right edges; raised swaps them.
      painter.setPen(BarStyle == tbsLowered ? dark : light);
      painter.drawLine(frame.topLeft(), frame.topRight());
      painter.drawLine(frame.topLeft(), frame.bottomLeft());
      painter.setPen(BarStyle == tbsLowered ? light : dark);
      painter.drawLine(frame.bottomLeft(), frame.bottomRight());
      painter.drawLine(frame.topRight(), frame.bottomRight());
    }
  }
  const QString text = item(index) ? item(index)->text() : QString();
  QRect textRect = rect.adjusted(Offset, 0, -Offset, 0);
  bool drawText = true;
  // An image list takes precedence over picture files; if its index is negative or out of range,
  // the text is drawn with no icon.
  if (Images) {
    const int i = OnGetImageIndex ? OnGetImageIndex(index) : -1;
    if (i >= 0 && i < Images->size()) {
      const QSize s(16, 16);
      const int y = rect.y() + (rect.height() - s.height()) / 2;
      // The 16 by 16 icon is centred vertically (a 20-pixel row gives 2 pixels above it). On the
      // right, with rect.right() 99 and Offset 3, x is 81, and the text then ends at 78.
      const int x = ImagePos == ipLeft ? rect.x() + Offset : rect.right() - Offset - s.width() + 1;
      Images->at(i).paint(&painter, QRect(QPoint(x, y), s));
      if (ImagePos == ipLeft)
        textRect.setLeft(x + s.width() + Offset);
      else
        textRect.setRight(x - Offset);
    }
  } else if (OnGetImageFile) {
    const QString file = OnGetImageFile(index);
    // A picture read from the item's file replaces the text. It is inset by Offset, one pixel less
    // when selected, and either stretched to that area or drawn at its own size and clipped.
    if (!file.isEmpty() && QFileInfo::exists(file)) {
      if (const TMCPicture* p = PictureOf(file)) {
        const int inset = selected ? Offset - 1 : Offset;
        const QRect area = rect.adjusted(inset, inset, -inset, -inset);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(area);
        p->Draw(painter, Stretch ? QRectF(area) : QRectF(area.topLeft(), QSizeF(p->Size())));
        painter.setClipping(false);
        drawText = false;
      }
    }
  }
  if (drawText) {
    QFont f = font();
    QColor colour = palette().color(QPalette::Text);
    // Selected or focused items use BarFont and BarFontColor.
    if (selected || focused) {
      f = BarFont;
      colour = BarFontColor;
    }
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(textRect, int(Alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
  }
  // The dotted focus frame is drawn only on an item that is both selected and focused.
  if (selected && focused) {
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
  }
  painter.restore();
}
