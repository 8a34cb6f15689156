// SPDX-License-Identifier: GPL-2.0-or-later
// The property dialogs and the in-place editor, driven offscreen.
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSlider>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include "designer/ui/MCDesignerView.h"
#include "objects/MCMemoryDataSet.h"
#include "objects/ui/MCMemoBox.h"
#include "objects/ui/ObjectEditors.h"
#include "support/DesignerSupport.h"
#include <QtGui/QFontInfo>
#include <QtWidgets/QFontDialog>
#include "objects/ui/TextPropertyDialog.h"
#include "objects/ui/WordArtPropertyDialog.h"

using objtest::Create;

namespace {

class Editors : public objtest::DesignerTest {
 protected:
  void SetUp() override {
    objtest::DesignerTest::SetUp();
    RegisterObjectEditors();
  }
  // Confirms (or cancels) the next modal dialog as soon as it runs.
  static void AnswerNextDialog(bool accept, std::function<void(QDialog&)> before = {}) {
    QTimer::singleShot(0, [accept, before] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      // The optional callback changes the dialog's controls before it closes, so accepting applies
      // those changes and rejecting discards them.
      if (before) before(*d);
      accept ? d->accept() : d->reject();
    });
  }
};

TEST_F(Editors, TextDialogShowsAndTakesTheSettings) {
  auto* label = Create<TMCLabel>(designer, otLabel);
  label->SetBoundsRect(QRect(10, 10, 200, 100));
  label->SetCaption(QStringLiteral("a\r\nb"));
  // Properties mode opens on the label's current settings; a new label shows Left, Top, Word and
  // Few with the transparent box ticked.
  TfmTextProperty dialog(*label, TfmTextProperty::tkText, emProperties);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Label property"));
  EXPECT_EQ(dialog.Alignment->checkedButton()->text(), QStringLiteral("Left"));
  EXPECT_EQ(dialog.Layout->checkedButton()->text(), QStringLiteral("Top"));
  EXPECT_EQ(dialog.WrapKind->checkedButton()->text(), QStringLiteral("Word"));
  EXPECT_EQ(dialog.WrapBase->checkedButton()->text(), QStringLiteral("Few"));
  EXPECT_TRUE(dialog.TransparentBox->isChecked());
  EXPECT_EQ(dialog.RowDistEdit->minimum(), -100);
  EXPECT_EQ(dialog.RowDistEdit->maximum(), 100);
  EXPECT_DOUBLE_EQ(dialog.RowDistEdit->singleStep(), 0.1);

  // Ticked first so the following Right click can be seen to untick it.
  dialog.AutoSizeBox->setChecked(true);
  dialog.Alignment->button(2)->click();  // Right clears Auto Align
  EXPECT_FALSE(dialog.AutoSizeBox->isChecked());
  // Ticked again after that click, so the label ends up with AutoSize on once the dialog is
  // applied.
  dialog.AutoSizeBox->setChecked(true);
  dialog.Layout->button(2)->click();
  // The second button of the base group is stored as 2, not 1, as the check after applying shows.
  dialog.WrapBase->button(1)->click();
  dialog.RowDistEdit->setValue(-1.5);
  // The colour is stored with red in the low byte: red 255, green 255, blue 0 becomes 0x00FFFF.
  dialog.ChooseBackground(QColor(255, 255, 0));  // a background colour clears Transparent
  EXPECT_FALSE(dialog.TransparentBox->isChecked());
  // Cleared here so the check at the end proves that ApplyToObject itself marked the design as
  // changed.
  designer.SetModified(false);
  dialog.ApplyToObject();
  EXPECT_EQ(label->Alignment(), taRightJustify);
  EXPECT_EQ(label->Layout(), tlBottom);
  EXPECT_EQ(label->WordWrapBase(), 2);
  EXPECT_EQ(label->RowDist(), -1.5L);
  EXPECT_FALSE(label->Transparent());
  EXPECT_EQ(label->Color(), 0x00FFFFu);
  EXPECT_TRUE(label->AutoSize());
  EXPECT_FALSE(label->WordWrap());
  EXPECT_TRUE(designer.Modified());
}

TEST_F(Editors, NumberedLabelDialogBuildsTheTemplate) {
  auto* fx = Create<TMCFxLabel>(designer, otFxLabel);
  // Create mode on a numbered label: the token list holds seven entries, and the digit count is
  // shown only while a serial-number token is chosen.
  TfmTextProperty dialog(*fx, TfmTextProperty::tkFxLabel, emCreate);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("UDF Label property"));
  ASSERT_EQ(dialog.TokenList->count(), 7);
  EXPECT_EQ(dialog.TokenList->itemText(0), QStringLiteral("Serial NO.  {SERIALNO} : 1, 2, 3, ..."));
  EXPECT_EQ(dialog.TokenList->itemText(3), QStringLiteral("DATE3    {DATE:3} : YYYY-MM-DD WEEK"));
  EXPECT_EQ(dialog.TokenList->itemText(5), QStringLiteral("TIME2    {TIME:2} : AM/PM HH:MM"));
  EXPECT_TRUE(dialog.DigitsEdit->isVisibleTo(&dialog));
  // Entry 2 is a date token, so the digit count hides, and Add then puts {DATE:2} into the
  // template.
  dialog.TokenList->setCurrentIndex(2);
  EXPECT_FALSE(dialog.DigitsEdit->isVisibleTo(&dialog));
  dialog.AddButton->click();
  dialog.TemplateEdit->setText(dialog.TemplateEdit->text() + QStringLiteral(" No."));
  dialog.TokenList->setCurrentIndex(0);
  EXPECT_TRUE(dialog.DigitsEdit->isVisibleTo(&dialog));
  // Add appends the chosen token straight after the existing text with no separator, giving
  // "{DATE:2} No.{SERIALNO}".
  dialog.AddButton->click();
  EXPECT_EQ(dialog.TemplateEdit->text(), QStringLiteral("{DATE:2} No.{SERIALNO}"));
  EXPECT_EQ(dialog.DigitsEdit->minimum(), 1);
  EXPECT_EQ(dialog.DigitsEdit->maximum(), 9);
  EXPECT_EQ(dialog.StartEdit->maximum(), 2147483647);
  EXPECT_EQ(dialog.StepEdit->minimum(), 1);
  dialog.DigitsEdit->setValue(3);
  // The example pads each serial to the digit count: with 3 digits, 1, 2, 3 show as 001, 002, 003.
  EXPECT_EQ(dialog.Example->text(), QStringLiteral("Serial NO., Ex) 001, 002, 003, ..."));
  dialog.StartEdit->setValue(7);
  dialog.TemplateEdit->setText(QStringLiteral("#{SERIALNO}"));
  dialog.ApplyToObject();
  EXPECT_EQ(fx->TokenStr, QStringLiteral("#{SERIALNO}"));
  EXPECT_EQ(fx->Digits, 3);
  EXPECT_EQ(fx->StartNo, 7);
  // Start 7 padded to 3 digits replaces the token, so "#{SERIALNO}" becomes "#007".
  EXPECT_EQ(fx->Caption(), QStringLiteral("#007"));
}

TEST_F(Editors, FieldDialogListsColumnsAndPreselects) {
  TmcMemoryDataSet data;
  // The data set has five columns and one record, yet only two of the columns are offered in the
  // field list.
  data.SetColumns({QStringLiteral("Checked"), QStringLiteral("Member_No"), QStringLiteral("Group_No"),
                   QStringLiteral("Name"), QStringLiteral("City")});
  data.AppendRecord({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Kim"),
                     QStringLiteral("Seoul")});
  data.Open();
  designer.SetDataSource(&data);
  auto* field = Create<TMCData>(designer, otData);
  field->SetDataField(QStringLiteral("City"));
  {
    // Scoped so the first dialog is destroyed before the second is built on the same field.
    TfmTextProperty dialog(*field, TfmTextProperty::tkField, emProperties);
    ASSERT_EQ(dialog.Fields->count(), 2);
    // In properties mode the field already set on the object is preselected.
    EXPECT_EQ(dialog.ChosenField(), QStringLiteral("City"));
  }
  TfmTextProperty dialog(*field, TfmTextProperty::tkField, emCreate);
  // In create mode the preselection ignores the object's field; applying writes the chosen field
  // and shows the first record's value as the caption.
  EXPECT_EQ(dialog.ChosenField(), QStringLiteral("Name"));
  dialog.ApplyToObject();
  EXPECT_EQ(field->DataField(), QStringLiteral("Name"));
  EXPECT_EQ(field->Caption(), QStringLiteral("Kim"));
}

TEST_F(Editors, WordArtDialogEditsEverySetting) {
  auto* art = Create<TMCWordArt>(designer, otWordArt);
  TfmWordArtProperty dialog(*art);
  // A new word art opens with angle 30 and shadow angle 315, steps limited to 3 through 3000 and
  // shadow distance to 0.1 through 300.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wordart Property"));
  EXPECT_EQ(dialog.CaptionEdit->text(), QStringLiteral("Enter contents"));
  EXPECT_EQ(dialog.AngleEdit->value(), 30);
  EXPECT_EQ(dialog.ShadowAngleEdit->value(), 315);
  EXPECT_EQ(dialog.StepsEdit->minimum(), 3);
  EXPECT_EQ(dialog.StepsEdit->maximum(), 3000);
  EXPECT_DOUBLE_EQ(dialog.ShadowDistanceEdit->minimum(), 0.1);
  EXPECT_DOUBLE_EQ(dialog.ShadowDistanceEdit->maximum(), 300);
  EXPECT_EQ(dialog.AngleSlider->maximum(), 359);
  EXPECT_TRUE(dialog.NormalBox->isEnabled());
  EXPECT_FALSE(dialog.CircleBox->isEnabled());
  // The second style button switches from the line settings to the circle settings, and the stored
  // type becomes wtArc.
  dialog.Style->button(1)->click();
  EXPECT_FALSE(dialog.NormalBox->isEnabled());
  EXPECT_TRUE(dialog.CircleBox->isEnabled());
  dialog.CaptionEdit->setText(QStringLiteral("Disc"));
  // The slider and the spin box are linked, so moving one updates the other.
  dialog.RotateSlider->setValue(180);
  EXPECT_EQ(dialog.RotateEdit->value(), 180);
  dialog.Direction->button(1)->click();
  dialog.GuideBox->setChecked(true);
  dialog.ShadowBox->setChecked(true);
  dialog.Shadow3DBox->setChecked(true);
  dialog.StepsEdit->setValue(50);
  dialog.ShadowDistanceEdit->setValue(2.5);
  designer.SetModified(false);
  dialog.ApplyToObject();
  EXPECT_EQ(art->Caption(), QStringLiteral("Disc"));
  EXPECT_EQ(art->Art.WordartType, wtArc);
  EXPECT_EQ(art->Art.RotateAngle, 180);
  EXPECT_EQ(art->Art.ArcDirection, adCCW);
  EXPECT_TRUE(art->Art.ShowGuide);
  EXPECT_TRUE(art->Art.ShowShadow);
  EXPECT_TRUE(art->Art.Shadow3D);
  EXPECT_EQ(art->Art.Total3DStep, 50);
  // ShadowDistance is a long double, so it is compared within a tolerance rather than exactly.
  EXPECT_NEAR(static_cast<double>(art->Art.ShadowDistance), 2.5, 1e-9);
  EXPECT_TRUE(designer.Modified());
}

TEST_F(Editors, RegisteredDialogsAnswerConfirmationAndCancellation) {
  auto* label = Create<TMCLabel>(designer, otLabel);
  label->SetBoundsRect(QRect(10, 10, 200, 100));
  // Accepting makes Edit return true and applies the click made inside the dialog, so the
  // alignment becomes centred.
  AnswerNextDialog(true, [](QDialog& d) { static_cast<TfmTextProperty&>(d).Alignment->button(1)->click(); });
  EXPECT_TRUE(label->Edit(emProperties));
  EXPECT_EQ(label->Alignment(), taCenter);
  // Rejecting makes Edit return false and drops the Right click, leaving the alignment centred.
  AnswerNextDialog(false, [](QDialog& d) { static_cast<TfmTextProperty&>(d).Alignment->button(2)->click(); });
  EXPECT_FALSE(label->Edit(emProperties));
  EXPECT_EQ(label->Alignment(), taCenter);

  // Cancelling the creation dialog yields no object; accepting it yields one.
  AnswerNextDialog(false);
  EXPECT_EQ(designer.CreateObjectInteractive(otWordArt, QRect(0, 0, 100, 100)), nullptr);
  AnswerNextDialog(true);
  EXPECT_NE(designer.CreateObjectInteractive(otFxLabel, QRect(0, 0, 100, 20)), nullptr);
}

TEST_F(Editors, InPlaceEditorWritesTheCaptionAndEndsOnFocusLoss) {
  TmcDesignerView view(&designer);
  view.resize(500, 400);
  auto* label = Create<TMCLabel>(designer, otLabel);
  label->SetBoundsRect(QRect(20, 30, 150, 20));
  label->Show();
  // Editing in place puts a memo box on the view's surface over the label, holding its caption
  // with all of the text selected.
  label->Edit(emInPlace);
  auto* box = view.Surface()->findChild<TmcMemoBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(label->Editing());
  EXPECT_EQ(box->toPlainText(), QStringLiteral("Enter contents"));
  EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("Enter contents"));
  // The box is 5 pixels taller than the 20-pixel-high label it covers.
  EXPECT_EQ(box->geometry(), QRect(20, 30, 150, 25));
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0));
  // Each text change reaches the caption at once, with the box's newline stored as a carriage
  // return and line feed.
  box->setPlainText(QStringLiteral("Two\nlines"));
  EXPECT_EQ(label->Caption(), QStringLiteral("Two\r\nlines"));
  QFocusEvent out(QEvent::FocusOut);
  // Losing focus ends the edit and shows the label again; the box is only deleted later, so the
  // deferred deletions are run before checking that it is gone.
  QApplication::sendEvent(box, &out);
  EXPECT_FALSE(label->Editing());
  EXPECT_TRUE(label->Visible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(view.Surface()->findChild<TmcMemoBox*>(), nullptr);
}

TEST_F(Editors, InPlaceEditorSurvivesTheLabelGoingAway) {
  TmcDesignerView view(&designer);
  auto* label = Create<TMCLabel>(designer, otLabel);
  label->SetBoundsRect(QRect(20, 30, 150, 20));
  label->Show();
  label->Edit(emInPlace);
  auto* box = view.Surface()->findChild<TmcMemoBox*>();
  ASSERT_NE(box, nullptr);
  // The label is destroyed while the box is still open; the late text and the focus loss must not
  // reach it, and the designer ends with no object being edited.
  designer.DeleteAllObjects();
  box->setPlainText(QStringLiteral("late"));
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(designer.InPlaceEditObject, nullptr);
}

TEST_F(Editors, InPlaceEditingWithoutAViewEndsAtOnce) {
  auto* label = Create<TMCLabel>(designer, otLabel);
  label->Show();
  // With no view there is nowhere to place the box, so the edit ends straight away and the label
  // stays visible.
  label->Edit(emInPlace);
  EXPECT_FALSE(label->Editing());
  EXPECT_TRUE(label->Visible());
}

}  // namespace

namespace {

TEST_F(Editors, TheFontDialogKeepsTheStoredFamilyUnlessAnotherIsPicked) {
  TMCFont font;
  font.Name = QStringLiteral("Times New Roman");
  font.Size = 10;
  // The family the font system actually resolves for the stored name, which can differ from that
  // name when the font is not installed.
  const QString shown = QFontInfo(QFont(font.Name)).family();
  // The dialog opens on the resolved family rather than the first entry of its list, and only the
  // size is changed before accepting.
  AnswerNextDialog(true, [&](QDialog& d) {
    auto& dialog = dynamic_cast<QFontDialog&>(d);
    EXPECT_TRUE(dialog.windowTitle().contains(QStringLiteral("Times New Roman")));
    EXPECT_EQ(dialog.currentFont().family(), shown);  // not the list's first entry
    QFont bigger = dialog.currentFont();
    bigger.setPointSize(14);
    dialog.setCurrentFont(bigger);
  });
  // Because the family was left as shown, the stored name is kept while the new size of 14 is
  // taken.
  ASSERT_TRUE(ChooseObjectFont(font, nullptr));
  EXPECT_EQ(font.Name, QStringLiteral("Times New Roman"));
  EXPECT_EQ(font.Size, 14);

  QFont other(QStringLiteral("DejaVu Sans"));
  other.setPointSize(9);
  other.setBold(true);
  // A family other than the one shown replaces the stored name and brings its own size and weight
  // with it.
  ApplyChosenFont(font, shown, other);
  EXPECT_EQ(font.Name, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(font.Size, 9);
  EXPECT_TRUE(font.Bold());
}

}  // namespace
