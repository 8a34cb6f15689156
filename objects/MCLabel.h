#pragma once
// Text objects: text labels, memos, data fields and numbered ("UDF") labels. They share
// TMCCustomLabel, which wraps its text into lines with the system's own line-interval
// and wrapping rules to size itself to the text when asked; the screen shows the text box
// it records, drawn by the page drawing like the printed one.
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <memory>

#include "objects/MCObject.h"

class TmcFieldDataLink;

// The settings the text property dialogs edit.
struct TMCTextProperties {
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool Transparent = true;
  bool AutoSize = false;
  bool WordWrapGubun = true;
  int WordWrapBase = 1;
  long double RowDist = 0;
  TMCFont Font;
  mc::TColor Color = mc::clWindow;
};

class TMCCustomLabel : public TMCGraphic {
 public:
  explicit TMCCustomLabel(TObjectType kind);
  ~TMCCustomLabel() override;

  // The caption split into paragraphs, and wrapped to the width at the current zoom.
  QStringList TextLines;
  QStringList DisplayLines;
  // Set while the object is read from a record: the bounds are not adjusted.
  bool Loading = false;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  mc::TColor Color() const { return FColor; }
  void SetColor(mc::TColor color);
  const TMCFont& Font() const { return FFont; }
  void SetFont(const TMCFont& font);
  // Toolbar setters: set the font, reflow, re-place the grab handles.
  void SetFontName(const QString& name);
  void SetFontSize(int size);
  void SetFontStyle(std::uint8_t style);
  void SetFontColor(mc::TColor color);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout layout);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  bool AutoSize() const { return FAutoSize; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wordWrap);
  bool WordWrapGubun() const { return FWordWrapGubun; }
  void SetWordWrapGubun(bool byWord);
  int WordWrapBase() const { return FWordWrapBase; }
  void SetWordWrapBase(int base);
  long double RowDist() const { return FRowDist; }
  void SetRowDist(long double mm);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool show);

  // The text laid out (the caption for every text kind).
  virtual QString GetDisplayText() const { return FCaption; }
  // Writer of AutoSize: marks the design modified and adjusts the bounds.
  virtual void SetAutoSize(bool autoSize);

  // Rebuilds TextLines and DisplayLines.
  void ReflowLines();
  // With AutoSize: the height follows the text (left, or for right alignment right, edge kept).
  virtual void AdjustBounds();

  // The font at the current zoom, the height h of a text line ("M") in it, and the
  // line interval p in pixels.
  QFont ScreenFont() const;
  int TextHeightM() const;
  int LineIntervalPixels() const { return MmToPixels(FRowDist); }
  // Height in pixels of the display lines.
  int MeasureTextHeight();
  // h x n + p x (n - 1) for base 1, h + p x (n - 1) otherwise; never below 0; 0 lines: 0.
  static int MeasuredHeight(int lines, int h, int p, int base);
  // The caption's paragraphs (line breaks CR, LF or CR LF; a final break adds no paragraph).
  static QStringList SplitParagraphs(const QString& text);
  // One paragraph broken into lines of at most width pixels: after the last fitting
  // character or, in word mode, at the last blank that fits; a character (grapheme
  // cluster) is never split, one is taken even when it does not fit.
  static QStringList WrapParagraph(const QString& paragraph, const QFont& font, qreal width, bool wordMode);

  TMCTextProperties TextProperties() const;
  // The text properties beside the members that keep them, listed once for both directions.
  template <class P, class O, class F>
  static void EachTextProperty(P& properties, O& object, F&& copy);
  // A text dialog was confirmed: takes the settings, AutoSize from the check box and
  // WordWrap its opposite, then adjusts, reflows, repaints, marks the design modified.
  void ApplyTextProperties(const TMCTextProperties& properties);

  // Mask bits: 1 Color, 2 font name, 4 font size, 8 font style, 16 font colour,
  // 32 Alignment, 64 Layout, 128 Transparent, 256 AutoSize, 512 WordWrap, 1024 RowDist.
  bool CopyStyle(const TMCGraphic& source, int mask) override;
  // The text re-measures and re-wraps after a resize.
  void FinishResize(const QRect& frame) override;
  bool KeyResize(int dw, int dh, QSize& size) const override;
  void FitToLabel() override;
  void UpdateBounds() override;
  // The caption as it stands (a numbered label's first number, a data field's current
  // record, a memo's note) as the text box every text kind prints.
  void RecordView(TmcCanvas& canvas) override;

 protected:
  // Caption changes that are not edits of the design (a data field following its record).
  void ShowCaption(const QString& caption);
  // What every printed text kind records: the base style, then one label text box with
  // the text over the object's rectangle at the label origin (x, y), in the object's
  // font, on a clear brush when transparent and a solid one in Color otherwise.
  void PrintTextBox(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY,
                    const QString& text);
  void PrintTextBox(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY,
                    const QString& text, long double height);
  // The height (mm) the object takes for text: with AutoSize what adjusting the bounds
  // to it gives (measured as on screen), otherwise, or for the caption shown, the
  // object's height.
  long double HeightFor(const QString& text) const;
  // Reflows when the width or zoom changed since the last reflow.
  void EnsureLayout();

  QString FCaption;
  mc::TColor FColor = mc::clWindow;
  TMCFont FFont;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FTransparent = true;
  bool FAutoSize = false;
  bool FWordWrap = false;
  bool FWordWrapGubun = true;
  int FWordWrapBase = 1;
  long double FRowDist = 0;
  bool FShowAccelChar = false;

 private:
  void Changed(bool modify);
  int layoutWidth_ = -1, layoutZoom_ = -1, layoutPpi_ = -1;
};

// A text label: a caption edited in place or through "Text Property".
class TMCLabel : public TMCCustomLabel {
 public:
  TMCLabel();
  ~TMCLabel() override;
  // emCreate: true; emProperties: the text dialog; emInPlace: in-place editing.
  bool Edit(int mode) override;

  // In-place editing: the label hides, the designer drops it from the selection and
  // records it as being edited; every change of the editor's text becomes the caption;
  // ending shows the label again.
  bool Editing() const { return FEditing; }
  void BeginInPlaceEdit();
  void InPlaceTextChanged(const QString& text);
  void EndInPlaceEdit();
  // Where the editor goes: the label's pixel rectangle, 5 pixels higher.
  QRect InPlaceEditorRect() const;
  // The font of the editor: the label's font at its on-screen size.
  QFont InPlaceEditorFont() const { return ScreenFont(); }

  // Records the caption as a text box.
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;

 private:
  bool FEditing = false;
};

// A note on the design, never printed.
class TMCMemo : public TMCCustomLabel {
 public:
  TMCMemo();
  // A memo is a note for the designer: it records nothing.
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
};

// Shows one column of the designer's data source for the current record.
class TMCData : public TMCCustomLabel {
 public:
  TMCData();
  ~TMCData() override;
  // false while no data file is open; otherwise the field dialog (a cancelled creation
  // answers false).
  bool Edit(int mode) override;

  const QString& DataField() const { return FDataField; }
  void SetDataField(const QString& field);
  TmcFieldDataLink& DataLink() const { return *link_; }
  // The columns the field dialog offers: every column except "Checked", "Member_No"
  // and "Group_No".
  QStringList SelectableColumns() const;
  // The field dialog was confirmed.
  void ApplyFieldProperties(const QString& field, const TMCTextProperties& properties);

  // The text a print records: the current record's display text of the column while the
  // field is bound to it, otherwise the caption ("[Field]" or "[Field] ERROR !!").
  QString PrintCaption() const;
  // Records PrintCaption as a text box.
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;
  // Binds to the owner's new data source.
  void DataSourceChanged() override;

 protected:
  void DesignerChanged() override;

 private:
  void Rebind();
  void RecordChanged();
  QString FDataField;
  std::unique_ptr<TmcFieldDataLink> link_;
};

// The settings of the numbered-label dialog.
struct TMCFxProperties {
  QString TokenStr;
  int Digits = 1;
  std::int32_t StartNo = 1;
  std::int32_t StepNo = 1;
  TMCTextProperties Text;
};

// A text template whose tokens become a running number, the date or the time.
class TMCFxLabel : public TMCCustomLabel {
 public:
  TMCFxLabel();
  // The dialog for every mode; true only when it was confirmed.
  bool Edit(int mode) override;

  std::int32_t StartNo = 1;
  std::int32_t EndNo = 0;
  std::int32_t StepNo = 1;
  QString TokenStr;
  std::int32_t Reserved1 = 0;
  std::uint8_t Reserved2 = 0;
  bool AdvanceAfterPrint = true;
  int Digits = 1;
  std::int32_t CurrentNo = 0;

  // Replaces "{SERIALNO}" (n with at least digits digits), "{DATE:1}" (YY-MM-DD),
  // "{DATE:2}" (YYYY-MM-DD), "{DATE:3}" (the locale's long date), "{TIME:1}" (HH:NN),
  // "{TIME:2}" (AM/PM HH:NN) and "{TIME:3}" (HH:NN:SS), in that order, each wherever it occurs.
  static QString ExpandTokens(const QString& text, std::int32_t n, int digits, const QDateTime& now,
                              const QLocale& locale);
  // With this label's Digits, the current time and the locale.
  QString ExpandTokens(const QString& text, std::int32_t n) const;
  // The locale's separator between hours and minutes.
  static QString TimeSeparator(const QLocale& locale);
  // The caption shown on screen: the template expanded with StartNo.
  void UpdateCaption();
  // The text printed for the current label; advances CurrentNo by StepNo afterwards
  // (StepCounter) when AdvanceAfterPrint is set.
  QString NextPrintCaption();

  void ResetCounter() override { CurrentNo = StartNo; }
  void SetAdvanceAfterPrint(bool advance) override { AdvanceAfterPrint = advance; }
  // Adds StepNo to CurrentNo, wrapping around like a 32-bit counter.
  void StepCounter() override;
  // Records NextPrintCaption as a text box (EndNo does not stop the numbering).
  void Print(TmcCanvas& canvas, long double x, long double y, long double clipAdjustX, long double clipAdjustY) override;

  TMCFxProperties FxProperties() const;
  void ApplyFxProperties(const TMCFxProperties& properties);
};
