// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The "Position & Aligntment" tool window: the geometry of the single selected object in
// the ruler unit, and the eight buttons that align the selected items.
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QToolButton;
class TmcDesigner;

class TfmPosition : public QWidget {
  Q_OBJECT
 public:
  // designArea is the widget showing the designer; the window goes to its top right
  // corner when it is shown lying mostly outside the screen.
  TfmPosition(TmcDesigner* designer, QWidget* designArea, QWidget* parent = nullptr);

  // The fields "X:", "Y:", "W:", "H:" of the single selected object, in the ruler unit. A number
  // typed there places or sizes the object on Enter or on leaving the field, as one undo step.
  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QLineEdit* EditW = nullptr;
  QLineEdit* EditH = nullptr;
  // The alignment buttons with their codes 11, 12, 13, 14, 21, 22, 23, 24.
  static constexpr std::array<int, 8> kAlignCodes{11, 12, 13, 14, 21, 22, 23, 24};
  std::array<QToolButton*, 8> AlignButtons{};
  QToolButton* AlignButton(int code) const;

  // The alignment a button's code calls (the main window hands in the designer's
  // AlignSelection); without one the buttons stay disabled.
  std::function<void(int code)> Align;
  // Undo in the designer (Ctrl+Z in this window).
  std::function<void()> Undo;

  // Shows the single selected object's geometry, or zeros disabled; enables the buttons
  // by the number of selected items.
  void Refresh();
  // All four fields 0 and disabled.
  void ClearPosition();
  // Applies the number typed in field to the single selected object; a text that is no
  // number, or no positive size, brings the shown value back. False when nothing changed.
  bool ApplyField(QLineEdit* field);
  // Three decimals, as the fields show a length.
  static QString FormatLength(long double value);

 Q_SIGNALS:
  // The user closed the window.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetField(QLineEdit* field, const QString& text, bool enabled);
  void UpdateButtons();
  TmcDesigner* designer_;
  QPointer<QWidget> designArea_;
};
