// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/ObjectRecords.h"

#include <cmath>

#include "designer/MCDesigner.h"
#include "files/ObjectStream.h"
#include "objects/MCBarcode.h"
#include "objects/MCImage.h"
#include "objects/MCLabel.h"
#include "objects/MCObject.h"
#include "objects/MCObjectKinds.h"
#include "objects/MCShapes.h"
#include "objects/MCWordArt.h"

namespace mc {

namespace {

// Stored enumeration bytes outside their range take the first value.
template <typename E>
E EnumOr(std::uint8_t v, std::uint8_t last, E def) {
  return v <= last ? static_cast<E>(v) : def;
}

// --- primitives shared by the records ----------------------------------------

void WriteFont(TFieldWriter& w, const TMCFont& f) {
  w.String("Font.Name", f.Name);
  w.Byte("Font.Size", static_cast<std::uint8_t>(std::clamp(f.Size, 0, 255)));
  w.Colour("Font.Color", f.Color);
  w.Byte("Font.Style", f.Style);
}

TMCFont ReadFont(TStreamReader& r) {
  TMCFont f;
  f.Name = r.String();
  f.Size = r.Byte();
  f.Color = r.UInt32();
  f.Style = r.Byte() & 0x0F;
  return f;
}

// --- common header ----------------------------------------------------------

void WriteHeader(TFieldWriter& w, const TMCGraphic& o) {
  w.Ext("Left", o.FLeft);
  w.Ext("Top", o.FTop);
  w.Ext("Width", o.FWidth);
  w.Ext("Height", o.FHeight);
  w.Colour("Brush.Color", o.Brush.Color);
  w.Byte("Brush.Style", o.Brush.Style);
  w.Colour("Pen.Color", o.Pen.Color);
  w.Byte("Pen.Style", o.Pen.Style);
  w.Ext("Pen.Width", o.FPenWidth);
  w.Bool("PenFollowsFill", o.PenFollowsFill);
  w.Int32("GroupId", o.GroupId);
  w.Int32("Reserved", o.Reserved);
  w.Bool("Locked", o.Locked);
  w.Int32("PageId", o.PageId);
}

struct THeaderBounds {
  long double Left, Top, Width, Height;
};

THeaderBounds ReadHeader(TStreamReader& r, TMCGraphic& o, const TRecordContext& c) {
  THeaderBounds b{r.Ext(), r.Ext(), r.Ext(), r.Ext()};
  o.Brush.Color = r.UInt32();
  o.Brush.Style = EnumOr<TBrushStyle>(r.Byte(), 7, bsSolid);
  o.Pen.Color = r.UInt32();
  o.Pen.Style = EnumOr<TPenStyle>(r.Byte(), 6, psSolid);
  o.FPenWidth = r.Ext();
  o.PenFollowsFill = r.Bool();
  const std::int32_t group = r.Int32();
  o.GroupId = c.GroupIds ? c.GroupIds->Map(group) : group;
  if (c.Version > 142) {
    o.Reserved = r.Int32();
    o.Locked = r.Bool();
  }
  if (c.Version >= 200) {
    const std::int32_t page = r.Int32();
    if (page != 0) o.PageId = page;
  }
  return b;
}

// --- text records: the fields from AutoSize to Font --------------------------

void WriteTextFields(TFieldWriter& w, const TMCCustomLabel& o) {
  w.Bool("AutoSize", o.AutoSize());
  w.Bool("WordWrap", o.WordWrap());
  w.Byte("Alignment", o.Alignment());
  w.Bool("Transparent", o.Transparent());
  w.Colour("Color", o.Color());
  w.Byte("Layout", o.Layout());
  w.Bool("WordWrapGubun", o.WordWrapGubun());
  w.Int32("WordWrapBase", o.WordWrapBase());
  w.Ext("RowDist", o.RowDist());
  WriteFont(w, o.Font());
}

void ReadTextFields(TStreamReader& r, TMCCustomLabel& o, const TRecordContext& c, bool applyAutoSize) {
  const bool autoSize = r.Bool();
  o.SetAutoSize(applyAutoSize && autoSize);
  o.SetWordWrap(r.Bool());
  o.SetAlignment(EnumOr<TAlignment>(r.Byte(), 2, taLeftJustify));
  o.SetTransparent(r.Bool());
  o.SetColor(r.UInt32());
  o.SetLayout(EnumOr<TTextLayout>(r.Byte(), 2, tlTop));
  if (c.Version >= 220) {
    o.SetWordWrapGubun(r.Bool());
    o.SetWordWrapBase(r.Int32());
    o.SetRowDist(r.Ext());
  } else {
    o.SetWordWrapGubun(false);
    o.SetWordWrapBase(1);
    o.SetRowDist(0);
  }
  o.SetFont(ReadFont(r));
}

// --- bodies, one reader next to its writer -------------------------------------

void WriteLabel(TFieldWriter& w, const TMCLabel& o) {
  w.String("Caption", o.Caption());
  WriteTextFields(w, o);
}
void ReadLabel(TStreamReader& r, TMCLabel& o, const TRecordContext& c) {
  o.SetCaption(r.String());
  ReadTextFields(r, o, c, false);  // text labels always load with AutoSize off
}

void WriteData(TFieldWriter& w, const TMCData& o) {
  w.String("DataField", o.DataField());
  WriteTextFields(w, o);
}
void ReadData(TStreamReader& r, TMCData& o, const TRecordContext& c) {
  o.SetDataField(r.String());
  ReadTextFields(r, o, c, true);
}

// The digit count a numbered label's first reserved value holds: 1 to 9, anything else is 1.
int DigitsOfReserved(std::int32_t value) { return value >= 1 && value <= 9 ? value : 1; }

void WriteFxLabel(TFieldWriter& w, const TMCFxLabel& o) {
  WriteTextFields(w, o);
  w.String("TokenStr", o.TokenStr);
  w.Int32("StartNo", o.StartNo);
  w.Int32("EndNo", o.EndNo);
  w.Int32("StepNo", o.StepNo);
  // The first reserved value carries the digit count; a value other writers left there
  // (0) is written back as it was while the count stays 1.
  w.Int32("Digits", o.Digits == DigitsOfReserved(o.Reserved1) ? o.Reserved1 : o.Digits);
  w.Byte("Reserved2", o.Reserved2);
}
void ReadFxLabel(TStreamReader& r, TMCFxLabel& o, const TRecordContext& c) {
  ReadTextFields(r, o, c, true);
  o.TokenStr = r.String();
  o.StartNo = r.Int32();
  o.EndNo = r.Int32();
  o.StepNo = r.Int32();
  o.Reserved1 = r.Int32();
  o.Reserved2 = r.Byte();
  o.Digits = DigitsOfReserved(o.Reserved1);
  o.SetCaption(o.ExpandTokens(o.TokenStr, o.StartNo));
}

void WriteWordArt(TFieldWriter& w, const TMCWordArt& o) {
  w.Byte("WordartType", o.Art.WordartType);
  w.String("Caption", o.Caption());
  w.Bool("AutoSize", o.AutoSize());
  w.Bool("WordWrap", o.WordWrap());
  w.Byte("Alignment", o.Alignment());
  w.Bool("Transparent", o.Transparent());
  w.Colour("Color", o.Color());
  w.Byte("Layout", o.TMCCustomLabel::Layout());
  WriteFont(w, o.Font());
  w.Int32("Angle", o.Art.Angle);
  w.Int32("RotateAngle", o.Art.RotateAngle);
  w.Byte("ArcDirection", o.Art.ArcDirection);
  w.Bool("ShowGuide", o.Art.ShowGuide);
  w.Bool("ShowShadow", o.Art.ShowShadow);
  w.Colour("ShadowColor", o.Art.ShadowColor);
  w.Int32("ShadowAngle", o.Art.ShadowAngle);
  w.Ext("ShadowDistance", o.Art.ShadowDistance);
  w.Bool("Shadow3D", o.Art.Shadow3D);
  w.Colour("Shadow3DColor", o.Art.Shadow3DColor);
  w.Int32("Total3DStep", o.Art.Total3DStep);
}
void ReadWordArt(TStreamReader& r, TMCWordArt& o, const TRecordContext&) {
  o.Art.WordartType = EnumOr<TWordArtType>(r.Byte(), 1, wtLine);
  o.SetCaption(r.String());
  o.SetAutoSize(r.Bool());
  o.SetWordWrap(r.Bool());
  o.SetAlignment(EnumOr<TAlignment>(r.Byte(), 2, taLeftJustify));
  o.SetTransparent(r.Bool());
  o.SetColor(r.UInt32());
  o.SetLayout(EnumOr<TTextLayout>(r.Byte(), 2, tlTop));
  o.SetFont(ReadFont(r));
  o.Art.Angle = r.Int32();
  o.Art.RotateAngle = r.Int32();
  o.Art.ArcDirection = EnumOr<TArcDirection>(r.Byte(), 1, adCW);
  o.Art.ShowGuide = r.Bool();
  o.Art.ShowShadow = r.Bool();
  o.Art.ShadowColor = r.UInt32();
  o.Art.ShadowAngle = r.Int32();
  o.Art.ShadowDistance = r.Ext();
  o.Art.Shadow3D = r.Bool();
  o.Art.Shadow3DColor = r.UInt32();
  o.Art.Total3DStep = r.Int32();
}

// --- shapes and tables ------------------------------------------------------------

void WriteLine(TFieldWriter& w, const TMCLine& o) {
  w.Byte("LineDirection", o.LineDirection);
  w.Byte("StartArrowStyle", o.StartArrowStyle);
  w.Ext("StartArrowSize", o.StartArrowSize);
  w.Byte("EndArrowStyle", o.EndArrowStyle);
  w.Ext("EndArrowSize", o.EndArrowSize);
}
void ReadLine(TStreamReader& r, TMCLine& o) {
  o.LineDirection = EnumOr<TLineDirection>(r.Byte(), ldNone, ldNone);
  o.StartArrowStyle = r.Byte();
  o.StartArrowSize = r.Ext();
  o.EndArrowStyle = r.Byte();
  o.EndArrowSize = r.Ext();
}

void WriteRect(TFieldWriter& w, const TMCRect& o) {
  w.Ext("RoundWidth", o.RoundWidth);
  w.Ext("RoundHeight", o.RoundHeight);
}
void ReadRect(TStreamReader& r, TMCRect& o) {
  o.SetRoundWidth(r.Ext());
  o.SetRoundHeight(r.Ext());
}

void WriteGradRect(TFieldWriter& w, const TMCGradRect& o) {
  w.Colour("StartColor", o.StartColor());
  w.Colour("EndColor", o.EndColor());
  w.Byte("Direction", o.Direction());
  w.Int32("Precision", o.Precision());
  w.Bool("ShowFrame", o.ShowFrame());
}
void ReadGradRect(TStreamReader& r, TMCGradRect& o) {
  o.SetStartColor(r.UInt32());
  o.SetEndColor(r.UInt32());
  o.SetDirection(EnumOr<TGradDirection>(r.Byte(), gdBottomToTop, gdLeftToRight));
  o.SetPrecision(r.Int32());
  o.SetShowFrame(r.Bool());
}

void WriteTableItem(TFieldWriter& w, const TmcTableItem& t) {
  w.Bool("Fixed", t.Fixed);
  w.Ext("Size", t.Size);
  w.Bool("Transparent", t.Transparent);
  w.Colour("Color", t.Color);
}
TmcTableItem ReadTableItem(TStreamReader& r) {
  TmcTableItem t;
  t.Fixed = r.Bool();
  t.Size = r.Ext();
  t.Transparent = r.Bool();
  t.Color = r.UInt32();
  return t;
}
void WriteTable(TFieldWriter& w, const TMCTable& o) {
  w.Int32("RowCount", o.Table.RowCount());
  w.Int32("ColCount", o.Table.ColCount());
  for (const TmcTableItem& t : o.Table.Rows) WriteTableItem(w, t);
  for (const TmcTableItem& t : o.Table.Cols) WriteTableItem(w, t);
}
void ReadTable(TStreamReader& r, TMCTable& o) {
  const std::int32_t rows = r.Int32();
  const std::int32_t cols = r.Int32();
  if (rows < 0 || cols < 0) throw TReadError("The file holds a table with a negative number of lines.");
  // Entry by entry, so that a damaged count ends at the stream's end instead of
  // reserving memory for entries that are not there.
  TmcTableList table;
  for (std::int32_t i = 0; i < rows; ++i) table.Rows.push_back(ReadTableItem(r));
  for (std::int32_t i = 0; i < cols; ++i) table.Cols.push_back(ReadTableItem(r));
  o.Table = std::move(table);
}

// --- barcode records ---------------------------------------------------------

// A serial value that is not a number is no value a program writes.
long double FiniteExt(TStreamReader& r) {
  const long double v = r.Ext();
  if (!std::isfinite(v)) throw TReadError("The file holds a barcode with a serial value that is not a number.");
  return v;
}

void WriteBarcode(TFieldWriter& w, const TMCBarcode& o) {
  const TMCBarcodeSettings& s = o.Settings;
  w.Byte("DataGubun", s.DataGubun);
  w.String("DataField", s.DataField);
  w.Byte("Symbology", s.Symbology);
  w.String("BarcodeText", s.BarcodeText);
  w.Bool("ShowText", s.ShowText);
  w.Bool("BarTransparent", s.BarTransparent);
  w.Colour("BarBackColor", s.BarBackColor);
  w.Colour("BarLinesColor", s.BarLinesColor);
  WriteFont(w, s.BarFont);
  w.Ext("SerialStart", s.SerialStart);
  w.Ext("SerialEnd", s.SerialEnd);
  w.Ext("SerialStep", s.SerialStep);
  w.String("SerialPrefix", s.SerialPrefix);
  w.String("SerialSuffix", s.SerialSuffix);
  w.Int32("NumberWidth", s.NumberWidth);
  w.Bool("ZeroPadding", s.ZeroPadding);
}
void ReadBarcode(TStreamReader& r, TMCBarcode& o, const TRecordContext& c) {
  TMCBarcodeSettings s;  // rotation 0 and start/stop lines on: neither is stored
  s.DataGubun = EnumOr<TmcDataGubun>(r.Byte(), dgSerial, dgFixed);
  s.DataField = r.String();
  const std::uint8_t symbology = r.Byte();
  s.Symbology = symbology < mc::linear::kSymbologyCount ? symbology : 0;
  s.BarcodeText = r.String();
  s.ShowText = r.Bool();
  s.BarTransparent = r.Bool();
  s.BarBackColor = r.UInt32();
  s.BarLinesColor = r.UInt32();
  s.BarFont = ReadFont(r);
  if (c.Version >= 110) {
    s.SerialStart = FiniteExt(r);
    s.SerialEnd = FiniteExt(r);
    s.SerialStep = FiniteExt(r);
    s.SerialPrefix = r.String();
    s.SerialSuffix = r.String();
    s.NumberWidth = std::clamp<std::int32_t>(r.Int32(), 1, 8);
    s.ZeroPadding = r.Bool();
  }
  // Takes the bound column's value ("x" while it is unavailable) and renders.
  o.ApplySettings(s);
}

void WriteZipBarcode(TFieldWriter& w, const TMCZipBarcode& o) {
  w.Byte("DataGubun", o.DataGubun);
  w.String("DataField", o.DataField);
  w.String("ZipCode", o.ZipCode());
  w.Bool("Transparent", o.Transparent);
  w.Colour("BackColor", o.BackColor);
  w.Colour("BarColor", o.BarColor);
}
void ReadZipBarcode(TStreamReader& r, TMCZipBarcode& o) {
  const std::uint8_t gubun = r.Byte();
  o.DataField = r.String();
  o.SetZipCode(r.String());
  o.Transparent = r.Bool();
  o.BackColor = r.UInt32();
  o.BarColor = r.UInt32();
  o.SetDataGubun(gubun == dgField ? dgField : dgFixed);
}

void Write2DBarcode(TFieldWriter& w, const TMC2DBarcode& o) {
  const TMC2DSettings& s = o.Settings;
  w.Byte("D2DataGubun", s.D2DataGubun);
  w.String("DataField", s.DataField);
  w.Byte("Kind", s.Kind);
  switch (s.Kind) {
    case 0:
      w.String("Code", s.PDF417.Code);
      w.Byte("Mode", s.PDF417.Mode);
      w.Int32("ECLevel", s.PDF417.ECLevel);
      w.Bool("Truncated", s.PDF417.Truncated);
      w.Int32("Rows", s.PDF417.Rows);
      w.Int32("Columns", s.PDF417.Columns);
      w.Int32("ModuleWidth", s.PDF417.ModuleWidth);
      w.Int32("ModuleHeight", s.PDF417.ModuleHeight);
      w.Colour("BackColor", s.PDF417.BackColor);
      w.Colour("BarColor", s.PDF417.BarColor);
      break;
    case 1:
      w.String("Code", s.MicroPDF417.Code);
      w.Byte("Mode", s.MicroPDF417.Mode);
      w.Byte("Format", s.MicroPDF417.Format);
      w.Int32("ModuleWidth", s.MicroPDF417.ModuleWidth);
      w.Int32("ModuleHeight", s.MicroPDF417.ModuleHeight);
      w.Colour("BackColor", s.MicroPDF417.BackColor);
      w.Colour("BarColor", s.MicroPDF417.BarColor);
      break;
    case 2:
      w.String("Code", s.Datamatrix.Code);
      w.Bool("ProcessTilde", s.Datamatrix.ProcessTilde);
      w.Byte("Encoding", s.Datamatrix.Encoding);
      w.Byte("Format", s.Datamatrix.Format);
      w.Int32("PixelsDot", s.Datamatrix.PixelsDot);
      w.Int32("Margin", s.Datamatrix.Margin);
      w.Colour("BackColor", s.Datamatrix.BackColor);
      w.Colour("BarColor", s.Datamatrix.BarColor);
      break;
    default:
      w.String("Data", s.Maxicode.Data);
      w.Int32("Unused1", 0);
      w.Int32("Unused2", 0);
      w.Int32("Unused3", 0);
      w.Int32("Mode", s.Maxicode.Mode);
      w.Int32("Resolution", s.Maxicode.Resolution);
      w.Int32("NumberOfCodes", s.Maxicode.NumberOfCodes);
      w.Int32("PositionOfCode", s.Maxicode.PositionOfCode);
      w.Bool("ProcessTilde", s.Maxicode.ProcessTilde);
      w.Colour("BackColor", s.Maxicode.BackColor);
      w.Colour("BarColor", s.Maxicode.BarColor);
  }
}
void Read2DBarcode(TStreamReader& r, TMC2DBarcode& o) {
  TMC2DSettings s = o.Settings;  // the other kinds' records and the margins keep their defaults
  s.D2DataGubun = r.Byte() == dg2DField ? dg2DField : dg2DFixed;
  s.DataField = r.String();
  s.Kind = r.Byte();
  // The options that follow depend on the kind: an unknown kind leaves no way to read on.
  if (s.Kind > 3) throw TReadError("The file holds a 2D barcode of an unknown kind " + std::to_string(s.Kind) + ".");
  switch (s.Kind) {
    case 0:
      s.PDF417.Code = r.String();
      s.PDF417.Mode = EnumOr<std::uint8_t>(r.Byte(), 2, 0);
      s.PDF417.ECLevel = std::clamp<std::int32_t>(r.Int32(), 0, 8);
      s.PDF417.Truncated = r.Bool();
      s.PDF417.Rows = std::clamp<std::int32_t>(r.Int32(), 0, 90);
      s.PDF417.Columns = r.Int32();  // outside 1..30 the symbol gets one column
      s.PDF417.ModuleWidth = std::clamp<std::int32_t>(r.Int32(), 1, 100);
      s.PDF417.ModuleHeight = std::clamp<std::int32_t>(r.Int32(), 1, 100);
      s.PDF417.BackColor = r.UInt32();
      s.PDF417.BarColor = r.UInt32();
      break;
    case 1:
      s.MicroPDF417.Code = r.String();
      s.MicroPDF417.Mode = EnumOr<std::uint8_t>(r.Byte(), 2, 0);
      s.MicroPDF417.Format = EnumOr<std::uint8_t>(r.Byte(), 33, 0);
      s.MicroPDF417.ModuleWidth = std::clamp<std::int32_t>(r.Int32(), 1, 100);
      s.MicroPDF417.ModuleHeight = std::clamp<std::int32_t>(r.Int32(), 1, 100);
      s.MicroPDF417.BackColor = r.UInt32();
      s.MicroPDF417.BarColor = r.UInt32();
      break;
    case 2:
      s.Datamatrix.Code = r.String();
      s.Datamatrix.ProcessTilde = r.Bool();
      s.Datamatrix.Encoding = EnumOr<std::uint8_t>(r.Byte(), 5, 0);
      s.Datamatrix.Format = EnumOr<std::uint8_t>(r.Byte(), 30, 0);
      s.Datamatrix.PixelsDot = std::clamp<std::int32_t>(r.Int32(), 1, 100);
      s.Datamatrix.Margin = std::clamp<std::int32_t>(r.Int32(), 0, 1000);
      s.Datamatrix.BackColor = r.UInt32();
      s.Datamatrix.BarColor = r.UInt32();
      break;
    default:
      s.Maxicode.Data = r.String();
      r.Skip(12);  // three slots other writers may fill; they carry nothing
      s.Maxicode.Mode = std::clamp<std::int32_t>(r.Int32(), 2, 6);
      s.Maxicode.Resolution = std::clamp<std::int32_t>(r.Int32(), 50, 1200);
      s.Maxicode.NumberOfCodes = std::clamp<std::int32_t>(r.Int32(), 1, 8);
      s.Maxicode.PositionOfCode = std::clamp<std::int32_t>(r.Int32(), 1, 8);
      s.Maxicode.ProcessTilde = r.Bool();
      s.Maxicode.BackColor = r.UInt32();
      s.Maxicode.BarColor = r.UInt32();
  }
  o.ApplySettings(s);
}
// --- images: kind, size mode, clip-art flag, then the picture by kind ---------------

void WriteImage(TFieldWriter& w, const TMCImage& o) {
  const TMCPicture& p = o.Picture();
  const TPictureKind kind = p.Kind();
  w.Byte("PictureKind", kind);
  w.Int32("SizeMode", o.SizeMode());
  w.Bool("ClipArt", o.ClipArt());
  const QByteArray data = p.Data();
  switch (kind) {
    case pkNone:
      break;
    case pkBitmap:
    case pkIcon:
      w.Bytes("Picture", data);  // self-delimiting
      break;
    case pkJPEG: {
      w.Int32("PictureLength", static_cast<std::int32_t>(data.size()));
      w.Bytes("Picture", data);
      const TJpegOptions j = p.JpegOptions();
      w.Byte("Jpeg.PixelFormat", j.PixelFormat);
      w.Byte("Jpeg.Scale", j.Scale);
      w.Bool("Jpeg.Grayscale", j.Grayscale);
      w.Byte("Jpeg.Performance", j.Performance);
      w.Bool("Jpeg.ProgressiveDisplay", j.ProgressiveDisplay);
      break;
    }
    default:
      w.Int32("PictureLength", static_cast<std::int32_t>(data.size()));
      w.Bytes("Picture", data);
      break;
  }
}

TJpegOptions ReadJpegOptions(TStreamReader& r) {
  TJpegOptions j;
  j.PixelFormat = r.Byte() ? 1 : 0;
  j.Scale = std::min<std::uint8_t>(r.Byte(), 3);
  j.Grayscale = r.Bool();
  j.Performance = r.Byte() ? 1 : 0;
  j.ProgressiveDisplay = r.Bool();
  return j;
}

// The bytes of a self-delimiting picture (bitmap, icon) at the reader's position.
QByteArray ReadSelfDelimited(TStreamReader& r, TPictureKind kind) {
  const qsizetype n = TMCPicture::SelfDelimitedLength(r.Data(), r.Pos(), kind);
  if (n < 0) throw TReadError("The file is damaged: a picture does not end inside the file.");
  return r.Bytes(n);
}

// A picture whose data cannot be shown leaves the image empty, in original size mode; the
// rest of the design still loads.
void TakePicture(TMCImage& o, const QByteArray& data, TPictureKind kind, const TJpegOptions& jpeg) {
  TMCPicture::TLoad load = TMCPicture::FromData(data, kind, jpeg);
  if (load.Ok()) {
    o.SetPicture(load.Picture);
  } else {
    o.SetPicture(TMCPicture());
    o.SetSizeMode(smOriginal);
  }
}

void ReadImage(TStreamReader& r, TMCImage& o, const TRecordContext& c) {
  const std::uint8_t kind = r.Byte();
  o.SetSizeMode(r.Int32());
  const bool old = c.Version <= 130;
  o.SetClipArt(old && c.Version < 120 ? false : r.Bool());
  o.KindCaption = o.ClipArt() ? QStringLiteral("ClipArt") : QStringLiteral("Image");
  if (kind > pkGIF) throw TReadError("The file is damaged: an image holds a picture of an unknown kind.");
  const auto k = static_cast<TPictureKind>(kind);
  if (k == pkNone) return;
  QByteArray data;
  TJpegOptions jpeg;
  if (old) {
    const qsizetype end = c.PictureEnd;
    if (end < r.Pos() || end > r.Data().size())
      throw TReadError("The file is damaged: an image's picture ends outside the file.");
    if (k == pkBitmap || k == pkIcon) {
      data = ReadSelfDelimited(r, k);
    } else {
      data = r.Bytes(end - r.Pos());
      r.Seek(end);
      if (k == pkJPEG) jpeg = ReadJpegOptions(r);
    }
  } else if (k == pkBitmap || k == pkIcon) {
    data = ReadSelfDelimited(r, k);
  } else {
    data = r.Bytes(r.Count());
    if (k == pkJPEG) jpeg = ReadJpegOptions(r);
  }
  TakePicture(o, data, k, jpeg);
}

// The fields of each record tag after the common header, one reader beside one writer.
// A kind that stores nothing of its own has neither.
struct TRecordFields {
  std::uint8_t Tag;
  void (*Write)(TFieldWriter&, const TMCGraphic&);
  void (*Read)(TStreamReader&, TMCGraphic&, const TRecordContext&);
};

template <typename T, void (*W)(TFieldWriter&, const T&)>
void WriteAs(TFieldWriter& w, const TMCGraphic& o) {
  W(w, static_cast<const T&>(o));
}
template <typename T, void (*R)(TStreamReader&, T&, const TRecordContext&)>
void ReadAs(TStreamReader& r, TMCGraphic& o, const TRecordContext& c) {
  R(r, static_cast<T&>(o), c);
}
template <typename T, void (*R)(TStreamReader&, T&)>
void ReadPlain(TStreamReader& r, TMCGraphic& o, const TRecordContext&) {
  R(r, static_cast<T&>(o));
}

constexpr TRecordFields kRecordFields[] = {
    {otLabel, WriteAs<TMCLabel, WriteLabel>, ReadAs<TMCLabel, ReadLabel>},
    {otMemo, nullptr, nullptr},
    {otData, WriteAs<TMCData, WriteData>, ReadAs<TMCData, ReadData>},
    {otFxLabel, WriteAs<TMCFxLabel, WriteFxLabel>, ReadAs<TMCFxLabel, ReadFxLabel>},
    {otWordArt, WriteAs<TMCWordArt, WriteWordArt>, ReadAs<TMCWordArt, ReadWordArt>},
    {otLine, WriteAs<TMCLine, WriteLine>, ReadPlain<TMCLine, ReadLine>},
    {otRect, WriteAs<TMCRect, WriteRect>, ReadPlain<TMCRect, ReadRect>},
    {otEllipse, nullptr, nullptr},
    {otGradRect, WriteAs<TMCGradRect, WriteGradRect>, ReadPlain<TMCGradRect, ReadGradRect>},
    {otTable, WriteAs<TMCTable, WriteTable>, ReadPlain<TMCTable, ReadTable>},
    {otBarcode, WriteAs<TMCBarcode, WriteBarcode>, ReadAs<TMCBarcode, ReadBarcode>},
    {otZipBarcode, WriteAs<TMCZipBarcode, WriteZipBarcode>, ReadPlain<TMCZipBarcode, ReadZipBarcode>},
    {ot2DBarcode, WriteAs<TMC2DBarcode, Write2DBarcode>, ReadPlain<TMC2DBarcode, Read2DBarcode>},
    {otImage, WriteAs<TMCImage, WriteImage>, ReadAs<TMCImage, ReadImage>},
};

const TRecordFields* FieldsOfTag(std::uint8_t tag) {
  for (const TRecordFields& f : kRecordFields)
    if (f.Tag == tag) return &f;
  return nullptr;
}

bool IsTextTag(std::uint8_t tag) {
  const TMCObjectKind* k = FindObjectKind(static_cast<TObjectType>(tag));
  return k && k->TextRecord;
}

}  // namespace

std::uint8_t RecordTag(const TMCGraphic& o) {
  const TMCObjectKind* k = FindObjectKind(o.ObjectKind);
  return k ? k->RecordTag : o.ObjectKind;
}

// The other kinds read their records once they exist.
bool IsRecordTag(std::uint8_t tag) { return FieldsOfTag(tag) != nullptr; }

void WriteObjectFields(TFieldWriter& w, const TMCGraphic& o) {
  WriteHeader(w, o);
  const TRecordFields* f = FieldsOfTag(RecordTag(o));
  if (f && f->Write) f->Write(w, o);
}

void WriteObjectRecord(TStreamWriter& w, const TMCGraphic& o) {
  TBinaryFieldWriter fields(w);
  WriteObjectFields(fields, o);
}

TMCGraphic* ReadObjectRecord(TStreamReader& r, std::uint8_t tag, const TRecordContext& c) {
  TMCGraphic* o = c.Designer->CreateObject(static_cast<TObjectType>(tag));
  if (!o) throw TReadError("The file holds an object of an unknown kind " + std::to_string(tag) + ".");
  try {
    TRecordContext context = c;
    // Old image records name where their picture ends before the common header.
    if (tag == otImage && c.Version <= 130) context.PictureEnd = r.Int32();
    auto* text = dynamic_cast<TMCCustomLabel*>(o);
    if (text) text->Loading = true;
    const THeaderBounds b = ReadHeader(r, *o, context);
    if (!IsTextTag(tag)) o->SetObjectBounds(b.Left, b.Top, b.Width, b.Height);
    const TRecordFields* f = FieldsOfTag(tag);
    if (f && f->Read) f->Read(r, *o, context);
    if (text) text->Loading = false;
    if (IsTextTag(tag)) o->SetObjectBounds(b.Left, b.Top, b.Width, b.Height);
  } catch (...) {
    c.Designer->TakeObject(o);  // the half-read object goes again
    throw;
  }
  return o;
}

}  // namespace mc
