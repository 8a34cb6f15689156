// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The in-place editor of a text label: a borderless multi-line edit in money green over
// the label. Every change becomes the label's caption; losing the focus ends editing.
#include <QtCore/QPointer>
#include <QtWidgets/QPlainTextEdit>

class TMCLabel;
class TMCObjectOwner;

class TmcMemoBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Shows itself on parent (the design surface) over the label and takes the focus.
  TmcMemoBox(TMCLabel& label, QWidget* parent);
  ~TmcMemoBox() override;

  // Ends editing: the label shows again and the editor goes away.
  void Finish();

  // Caption and editor text: the caption keeps CR LF line breaks.
  static QString ToEditorText(const QString& caption);
  static QString ToCaption(const QString& editorText);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The label, while it is still on its owner and being edited.
  TMCLabel* Label() const;
  TMCLabel* label_;
  TMCObjectOwner* owner_;
  // The owner as a QObject, when it is one (null once it is gone).
  QPointer<QObject> ownerAlive_;
  bool ownerWatched_ = false;
  bool finished_ = false;
};
