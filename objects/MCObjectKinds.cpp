// SPDX-License-Identifier: GPL-2.0-or-later
#include "objects/MCObjectKinds.h"

#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCShapes.h"
#include "objects/MCWordArt.h"

namespace {

// The arguments are captured by value, so each call of the returned factory builds a new T from
// the same arguments: Make<TMCImage>(otClipArt) passes otClipArt to every image it makes.
template <typename T, typename... Args>
std::function<std::unique_ptr<TMCGraphic>()> Make(Args... args) {
  // The object is converted to a base pointer because every factory in the table shares one
  // std::function type.
  return [=] { return std::unique_ptr<TMCGraphic>(std::make_unique<T>(args...)); };
}

// The row order is the order of the drawing tools and the order in which the lookups search. An
// eleventh value of true sets ToolHidden (memo, zip barcode, 2D barcode). Rows where RecordTag
// differs from Kind (arrow, rounded rectangle, clip art) write the record tag of a related kind.
std::vector<TMCObjectKind> BuildKinds() {
  // "Line Property" is shared by lines, arrows, rectangles, rounded rectangles and circles; the
  // memo row has an empty dialog, so memos have no property dialog.
  const QString text = QStringLiteral("Text Property");
  const QString shape = QStringLiteral("Line Property");
  auto s = [](const char* x) { return QString::fromLatin1(x); };
  //  kind, record tag, caption, tool name, tool caption, tag, default size, dialog, text record, factory
  return {
      {otLabel, otLabel, s("Label"), s("MCLabelCmd"), s("Label"), 101, {31, 3.5}, text, true, Make<TMCLabel>()},
      {otMemo, otMemo, s("Memo"), s("MCMemoCmd"), s("Label"), 102, {30, 20}, {}, false, Make<TMCMemo>(), true},
      {otData, otData, s("Data"), s("MCDataCmd"), s("Data"), 108, {30, 3.5}, s("Field Property"), true,
       Make<TMCData>()},
      {otWordArt, otWordArt, s("Wordart"), s("MCWordartCmd"), s("Wordart"), 109, {50, 40}, s("Wordart Property"),
       true, Make<TMCWordArt>()},
      {otFxLabel, otFxLabel, s("UDF Label"), s("MCFxLabelCmd"), s("UDF Label"), 113, {40, 3.5},
       s("UDF Label Property"), true, Make<TMCFxLabel>()},
      {otLine, otLine, s("Line"), s("MCLineCmd"), s("Line"), 103, {20, 20}, shape, false, Make<TMCLine>(false)},
      {otArrow, otLine, s("Line"), s("MCArrowCmd"), s("Arrow"), 104, {20, 20}, shape, false, Make<TMCLine>(true)},
      {otRect, otRect, s("Rect"), s("MCRectCmd"), s("Rect"), 105, {20, 20}, shape, false, Make<TMCRect>(false)},
      {otRoundRect, otRect, s("Rect"), s("MCRoundRectCmd"), s("Round Rect"), 114, {20, 20}, shape, false,
       Make<TMCRect>(true)},
      {otEllipse, otEllipse, s("Circle"), s("MCCircleCmd"), s("Circle"), 106, {20, 20}, shape, false,
       Make<TMCEllipse>()},
      {otGradRect, otGradRect, s("Gradient"), s("MCGradRectCmd"), s("Gradient"), 115, {50, 30},
       s("Gradient Property"), false, Make<TMCGradRect>()},
      {otTable, otTable, s("Table"), s("MCTableCmd"), s("Table"), 116, {80, 40}, s("Table Property"), false,
       Make<TMCTable>()},
      {otBarcode, otBarcode, s("Barcode"), s("MCBarcodeCmd"), s("Barcode"), 107, {30, 20}, s("Barcode Property"),
       false, Make<TMCBarcode>()},
      {otClipArt, otImage, s("Clipart"), s("MCClipartCmd"), s("Clipart"), 110, {30, 20}, s("Image Property"),
       false, Make<TMCImage>(otClipArt)},
      {otImage, otImage, s("Image"), s("MCImageCmd"), s("Image"), 111, {50, 50}, s("Image Property"), false,
       Make<TMCImage>(otImage)},
      {otZipBarcode, otZipBarcode, QStringLiteral("우편번호 바코드"), s("MCZipBarcodeCmd"), s("Zip Barcode"), 112,
       {69.1, 4.3}, QStringLiteral("우편번호 바코드 등록정보"), false, Make<TMCZipBarcode>(), true},
      {ot2DBarcode, ot2DBarcode, s("2D Barcode"), s("MC2DBarcodeCmd"), s("2D Barcode"), 130, {30, 20},
       QStringLiteral("2D 바코드 등록정보"), false, Make<TMC2DBarcode>(), true},
  };
}

}  // namespace

namespace mc {

const std::vector<TMCObjectKind>& ObjectKinds() {
  // The table is built once, on the first call, as a function-local static; references and row
  // pointers handed out stay valid for the rest of the program.
  static const std::vector<TMCObjectKind> kinds = BuildKinds();
  return kinds;
}

const TMCObjectKind* FindObjectKind(TObjectType kind) {
  // This is a linear search that returns the first matching row, so each Kind must appear in one
  // row only.
  for (const TMCObjectKind& k : ObjectKinds())
    if (k.Kind == kind) return &k;
  return nullptr;
}

TObjectType KindOfToolTag(int tag) {
  // Tool tags in the table run 101 to 116 plus 130, so 0, 100 or any unlisted tag gives otNone.
  for (const TMCObjectKind& k : ObjectKinds())
    if (k.ToolTag == tag) return k.Kind;
  return otNone;
}

std::unique_ptr<TMCGraphic> CreateObjectOfKind(TObjectType kind) {
  const TMCObjectKind* k = FindObjectKind(kind);
  // Null comes from either a kind without a row or a row whose Create is empty; each row built
  // here supplies a factory.
  return k && k->Create ? k->Create() : nullptr;
}

}  // namespace mc
