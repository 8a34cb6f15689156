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

// Each record's fields are listed once, in stored order, by a walk that both directions run:
// TFieldsOut hands every field to a TFieldWriter (the binary writer, the batch dump),
// TFieldsIn reads it from the stream. A field is a reference to the value, or a getter and a
// setter where the object keeps it behind its own functions. What only reading does (limits,
// defaults of older versions, checks) is said at the field.
class TFieldsOut {
 public:
  static constexpr bool kReading = false;
  explicit TFieldsOut(TFieldWriter& w) : w_(w) {}
  int Version() const { return kStreamVersion; }  // the writer writes every field
  void Byte(const char* n, std::uint8_t& v) { w_.Byte(n, v); }
  void Int32(const char* n, std::int32_t& v) { w_.Int32(n, v); }
  void Colour(const char* n, std::uint32_t& v) { w_.Colour(n, v); }
  void Ext(const char* n, long double& v) { w_.Ext(n, v); }
  void String(const char* n, QString& v) { w_.String(n, v); }
  void Bool(const char* n, bool& v) { w_.Bool(n, v); }
  template <typename E>
  void Enum(const char* n, E& v, std::uint8_t, E) {
    w_.Byte(n, static_cast<std::uint8_t>(v));
  }
  template <typename V>
  void Clamped(const char* n, V& v, V, V) {
    w_.Int32(n, static_cast<std::int32_t>(v));
  }
  template <typename G, typename S>
  void Byte(const char* n, G get, S) {
    w_.Byte(n, static_cast<std::uint8_t>(get()));
  }
  template <typename G, typename S>
  void Int32(const char* n, G get, S) {
    w_.Int32(n, get());
  }
  template <typename G, typename S>
  void Colour(const char* n, G get, S) {
    w_.Colour(n, get());
  }
  template <typename G, typename S>
  void Ext(const char* n, G get, S) {
    w_.Ext(n, get());
  }
  template <typename G, typename S>
  void String(const char* n, G get, S) {
    w_.String(n, get());
  }
  template <typename G, typename S>
  void Bool(const char* n, G get, S) {
    w_.Bool(n, get());
  }
  template <typename E, typename G, typename S>
  void Enum(const char* n, G get, S, std::uint8_t, E) {
    w_.Byte(n, static_cast<std::uint8_t>(get()));
  }
  TFieldWriter& Writer() { return w_; }

 private:
  TFieldWriter& w_;
};

class TFieldsIn {
 public:
  static constexpr bool kReading = true;
  TFieldsIn(TStreamReader& r, const TRecordContext& c) : r_(r), c_(c) {}
  int Version() const { return c_.Version; }
  const TRecordContext& Context() const { return c_; }
  void Byte(const char*, std::uint8_t& v) { v = r_.Byte(); }
  void Int32(const char*, std::int32_t& v) { v = r_.Int32(); }
  void Colour(const char*, std::uint32_t& v) { v = r_.UInt32(); }
  void Ext(const char*, long double& v) { v = r_.Ext(); }
  void String(const char*, QString& v) { v = r_.String(); }
  void Bool(const char*, bool& v) { v = r_.Bool(); }
  template <typename E>
  void Enum(const char*, E& v, std::uint8_t last, E def) {
    v = EnumOr<E>(r_.Byte(), last, def);
  }
  template <typename V>
  void Clamped(const char*, V& v, V low, V high) {
    v = static_cast<V>(std::clamp<std::int32_t>(r_.Int32(), low, high));
  }
  template <typename G, typename S>
  void Byte(const char*, G, S set) {
    set(r_.Byte());
  }
  template <typename G, typename S>
  void Int32(const char*, G, S set) {
    set(r_.Int32());
  }
  template <typename G, typename S>
  void Colour(const char*, G, S set) {
    set(r_.UInt32());
  }
  template <typename G, typename S>
  void Ext(const char*, G, S set) {
    set(r_.Ext());
  }
  template <typename G, typename S>
  void String(const char*, G, S set) {
    set(r_.String());
  }
  template <typename G, typename S>
  void Bool(const char*, G, S set) {
    set(r_.Bool());
  }
  template <typename E, typename G, typename S>
  void Enum(const char*, G, S set, std::uint8_t last, E def) {
    set(EnumOr<E>(r_.Byte(), last, def));
  }
  TStreamReader& Reader() { return r_; }

 private:
  TStreamReader& r_;
  const TRecordContext& c_;
};

// A value the object keeps behind Name() and SetName().
#define MC_PROP(o, Name) [&] { return (o).Name(); }, [&](auto v) { (o).Set##Name(v); }

// --- primitives shared by the records ----------------------------------------

template <class IO>
void FontFields(IO& io, TMCFont& f) {
  io.String("Font.Name", f.Name);
  io.Byte(
      "Font.Size", [&] { return std::clamp(f.Size, 0, 255); }, [&](std::uint8_t v) { f.Size = v; });
  io.Colour("Font.Color", f.Color);
  io.Byte(
      "Font.Style", [&] { return f.Style; }, [&](std::uint8_t v) { f.Style = v & 0x0F; });
}

// --- common header ----------------------------------------------------------

struct THeaderBounds {
  long double Left, Top, Width, Height;
};

// The bounds are read into b (the caller sets them when the kind allows) and written from it.
template <class IO>
void HeaderFields(IO& io, TMCGraphic& o, THeaderBounds& b) {
  io.Ext("Left", b.Left);
  io.Ext("Top", b.Top);
  io.Ext("Width", b.Width);
  io.Ext("Height", b.Height);
  io.Colour("Brush.Color", o.Brush.Color);
  io.Enum("Brush.Style", o.Brush.Style, 7, bsSolid);
  io.Colour("Pen.Color", o.Pen.Color);
  io.Enum("Pen.Style", o.Pen.Style, 6, psSolid);
  io.Ext("Pen.Width", o.FPenWidth);
  io.Bool("PenFollowsFill", o.PenFollowsFill);
  io.Int32(
      "GroupId", [&] { return o.GroupId; },
      [&](std::int32_t group) {
        if constexpr (IO::kReading) {
          const TRecordContext& c = io.Context();
          o.GroupId = c.GroupIds ? c.GroupIds->Map(group) : group;
        }
      });
  if (io.Version() > 142) {
    io.Int32("Reserved", o.Reserved);
    io.Bool("Locked", o.Locked);
  }
  if (io.Version() >= 200)
    io.Int32(
        "PageId", [&] { return o.PageId; },
        [&](std::int32_t page) {
          if (page != 0) o.PageId = page;
        });
}

// --- text records: the fields from AutoSize to Font --------------------------

template <class IO>
void TextFields(IO& io, TMCCustomLabel& o, bool applyAutoSize) {
  io.Bool(
      "AutoSize", [&] { return o.AutoSize(); }, [&](bool v) { o.SetAutoSize(applyAutoSize && v); });
  io.Bool("WordWrap", MC_PROP(o, WordWrap));
  io.Enum("Alignment", MC_PROP(o, Alignment), 2, taLeftJustify);
  io.Bool("Transparent", MC_PROP(o, Transparent));
  io.Colour("Color", MC_PROP(o, Color));
  io.Enum("Layout", MC_PROP(o, Layout), 2, tlTop);
  if (io.Version() >= 220) {
    io.Bool("WordWrapGubun", MC_PROP(o, WordWrapGubun));
    io.Int32("WordWrapBase", MC_PROP(o, WordWrapBase));
    io.Ext("RowDist", MC_PROP(o, RowDist));
  } else {
    o.SetWordWrapGubun(false);
    o.SetWordWrapBase(1);
    o.SetRowDist(0);
  }
  TMCFont font = o.Font();
  FontFields(io, font);
  if constexpr (IO::kReading) o.SetFont(font);
}

// --- bodies, one walk per kind --------------------------------------------------

template <class IO>
void LabelFields(IO& io, TMCLabel& o) {
  io.String("Caption", MC_PROP(o, Caption));
  TextFields(io, o, false);  // text labels always load with AutoSize off
}

template <class IO>
void DataFields(IO& io, TMCData& o) {
  io.String("DataField", MC_PROP(o, DataField));
  TextFields(io, o, true);
}

// The digit count a numbered label's first reserved value holds: 1 to 9, anything else is 1.
int DigitsOfReserved(std::int32_t value) { return value >= 1 && value <= 9 ? value : 1; }

template <class IO>
void FxLabelFields(IO& io, TMCFxLabel& o) {
  TextFields(io, o, true);
  io.String("TokenStr", o.TokenStr);
  io.Int32("StartNo", o.StartNo);
  io.Int32("EndNo", o.EndNo);
  io.Int32("StepNo", o.StepNo);
  // The first reserved value carries the digit count; a value other writers left there
  // (0) is written back as it was while the count stays 1.
  io.Int32(
      "Digits", [&] { return o.Digits == DigitsOfReserved(o.Reserved1) ? o.Reserved1 : o.Digits; },
      [&](std::int32_t v) { o.Reserved1 = v; });
  io.Byte("Reserved2", o.Reserved2);
  if constexpr (IO::kReading) {
    o.Digits = DigitsOfReserved(o.Reserved1);
    o.SetCaption(o.ExpandTokens(o.TokenStr, o.StartNo));
  }
}

template <class IO>
void WordArtFields(IO& io, TMCWordArt& o) {
  io.Enum("WordartType", o.Art.WordartType, 1, wtLine);
  io.String("Caption", MC_PROP(o, Caption));
  io.Bool("AutoSize", MC_PROP(o, AutoSize));
  io.Bool("WordWrap", MC_PROP(o, WordWrap));
  io.Enum("Alignment", MC_PROP(o, Alignment), 2, taLeftJustify);
  io.Bool("Transparent", MC_PROP(o, Transparent));
  io.Colour("Color", MC_PROP(o, Color));
  io.Enum(
      "Layout", [&] { return o.TMCCustomLabel::Layout(); }, [&](TTextLayout v) { o.SetLayout(v); }, 2, tlTop);
  TMCFont font = o.Font();
  FontFields(io, font);
  if constexpr (IO::kReading) o.SetFont(font);
  io.Int32("Angle", o.Art.Angle);
  io.Int32("RotateAngle", o.Art.RotateAngle);
  io.Enum("ArcDirection", o.Art.ArcDirection, 1, adCW);
  io.Bool("ShowGuide", o.Art.ShowGuide);
  io.Bool("ShowShadow", o.Art.ShowShadow);
  io.Colour("ShadowColor", o.Art.ShadowColor);
  io.Int32("ShadowAngle", o.Art.ShadowAngle);
  io.Ext("ShadowDistance", o.Art.ShadowDistance);
  io.Bool("Shadow3D", o.Art.Shadow3D);
  io.Colour("Shadow3DColor", o.Art.Shadow3DColor);
  io.Int32("Total3DStep", o.Art.Total3DStep);
}

// --- shapes and tables ------------------------------------------------------------

template <class IO>
void LineFields(IO& io, TMCLine& o) {
  io.Enum("LineDirection", o.LineDirection, ldNone, ldNone);
  io.Byte("StartArrowStyle", o.StartArrowStyle);
  io.Ext("StartArrowSize", o.StartArrowSize);
  io.Byte("EndArrowStyle", o.EndArrowStyle);
  io.Ext("EndArrowSize", o.EndArrowSize);
}

template <class IO>
void RectFields(IO& io, TMCRect& o) {
  io.Ext(
      "RoundWidth", [&] { return o.RoundWidth; }, [&](long double v) { o.SetRoundWidth(v); });
  io.Ext(
      "RoundHeight", [&] { return o.RoundHeight; }, [&](long double v) { o.SetRoundHeight(v); });
}

template <class IO>
void GradRectFields(IO& io, TMCGradRect& o) {
  io.Colour("StartColor", MC_PROP(o, StartColor));
  io.Colour("EndColor", MC_PROP(o, EndColor));
  io.Enum("Direction", MC_PROP(o, Direction), gdBottomToTop, gdLeftToRight);
  io.Int32("Precision", MC_PROP(o, Precision));
  io.Bool("ShowFrame", MC_PROP(o, ShowFrame));
}

template <class IO>
void TableItemFields(IO& io, TmcTableItem& t) {
  io.Bool("Fixed", t.Fixed);
  io.Ext("Size", t.Size);
  io.Bool("Transparent", t.Transparent);
  io.Colour("Color", t.Color);
}

template <class IO>
void TableFields(IO& io, TMCTable& o) {
  std::int32_t rows = o.Table.RowCount(), cols = o.Table.ColCount();
  io.Int32("RowCount", rows);
  io.Int32("ColCount", cols);
  if constexpr (IO::kReading) {
    if (rows < 0 || cols < 0) throw TReadError("The file holds a table with a negative number of lines.");
    // Entry by entry, so that a damaged count ends at the stream's end instead of
    // reserving memory for entries that are not there.
    TmcTableList table;
    for (std::int32_t i = 0; i < rows; ++i) TableItemFields(io, table.Rows.emplace_back());
    for (std::int32_t i = 0; i < cols; ++i) TableItemFields(io, table.Cols.emplace_back());
    o.Table = std::move(table);
  } else {
    for (TmcTableItem& t : o.Table.Rows) TableItemFields(io, t);
    for (TmcTableItem& t : o.Table.Cols) TableItemFields(io, t);
  }
}

// --- barcode records ---------------------------------------------------------

// A serial value that is not a number is no value a program writes.
template <class IO>
void SerialValue(IO& io, const char* name, long double& v) {
  io.Ext(name, v);
  if constexpr (IO::kReading)
    if (!std::isfinite(v)) throw TReadError("The file holds a barcode with a serial value that is not a number.");
}

template <class IO>
void BarcodeFields(IO& io, TMCBarcode& o) {
  // Read into fresh settings: rotation 0 and start/stop lines on, as neither is stored.
  TMCBarcodeSettings s = IO::kReading ? TMCBarcodeSettings{} : o.Settings;
  io.Enum("DataGubun", s.DataGubun, dgSerial, dgFixed);
  io.String("DataField", s.DataField);
  io.Byte(
      "Symbology", [&] { return s.Symbology; },
      [&](std::uint8_t v) { s.Symbology = v < mc::linear::kSymbologyCount ? v : 0; });
  io.String("BarcodeText", s.BarcodeText);
  io.Bool("ShowText", s.ShowText);
  io.Bool("BarTransparent", s.BarTransparent);
  io.Colour("BarBackColor", s.BarBackColor);
  io.Colour("BarLinesColor", s.BarLinesColor);
  FontFields(io, s.BarFont);
  if (io.Version() >= 110) {
    SerialValue(io, "SerialStart", s.SerialStart);
    SerialValue(io, "SerialEnd", s.SerialEnd);
    SerialValue(io, "SerialStep", s.SerialStep);
    io.String("SerialPrefix", s.SerialPrefix);
    io.String("SerialSuffix", s.SerialSuffix);
    io.Clamped("NumberWidth", s.NumberWidth, 1, 8);
    io.Bool("ZeroPadding", s.ZeroPadding);
  }
  // Takes the bound column's value ("x" while it is unavailable) and renders.
  if constexpr (IO::kReading) o.ApplySettings(s);
}

template <class IO>
void ZipBarcodeFields(IO& io, TMCZipBarcode& o) {
  std::uint8_t gubun = o.DataGubun;
  io.Byte("DataGubun", gubun);
  io.String("DataField", o.DataField);
  io.String("ZipCode", MC_PROP(o, ZipCode));
  io.Bool("Transparent", o.Transparent);
  io.Colour("BackColor", o.BackColor);
  io.Colour("BarColor", o.BarColor);
  if constexpr (IO::kReading) o.SetDataGubun(gubun == dgField ? dgField : dgFixed);
}

template <class IO>
void TwoDBarcodeFields(IO& io, TMC2DBarcode& o) {
  TMC2DSettings s = o.Settings;  // the other kinds' records and the margins keep their defaults
  io.Byte(
      "D2DataGubun", [&] { return s.D2DataGubun; },
      [&](std::uint8_t v) { s.D2DataGubun = v == dg2DField ? dg2DField : dg2DFixed; });
  io.String("DataField", s.DataField);
  io.Byte("Kind", s.Kind);
  // The options that follow depend on the kind: an unknown kind leaves no way to read on.
  if (s.Kind > 3) throw TReadError("The file holds a 2D barcode of an unknown kind " + std::to_string(s.Kind) + ".");
  switch (s.Kind) {
    case 0:
      io.String("Code", s.PDF417.Code);
      io.Enum("Mode", s.PDF417.Mode, 2, std::uint8_t{0});
      io.Clamped("ECLevel", s.PDF417.ECLevel, 0, 8);
      io.Bool("Truncated", s.PDF417.Truncated);
      io.Clamped("Rows", s.PDF417.Rows, 0, 90);
      io.Int32("Columns", s.PDF417.Columns);  // outside 1..30 the symbol gets one column
      io.Clamped("ModuleWidth", s.PDF417.ModuleWidth, 1, 100);
      io.Clamped("ModuleHeight", s.PDF417.ModuleHeight, 1, 100);
      io.Colour("BackColor", s.PDF417.BackColor);
      io.Colour("BarColor", s.PDF417.BarColor);
      break;
    case 1:
      io.String("Code", s.MicroPDF417.Code);
      io.Enum("Mode", s.MicroPDF417.Mode, 2, std::uint8_t{0});
      io.Enum("Format", s.MicroPDF417.Format, 33, std::uint8_t{0});
      io.Clamped("ModuleWidth", s.MicroPDF417.ModuleWidth, 1, 100);
      io.Clamped("ModuleHeight", s.MicroPDF417.ModuleHeight, 1, 100);
      io.Colour("BackColor", s.MicroPDF417.BackColor);
      io.Colour("BarColor", s.MicroPDF417.BarColor);
      break;
    case 2:
      io.String("Code", s.Datamatrix.Code);
      io.Bool("ProcessTilde", s.Datamatrix.ProcessTilde);
      io.Enum("Encoding", s.Datamatrix.Encoding, 5, std::uint8_t{0});
      io.Enum("Format", s.Datamatrix.Format, 30, std::uint8_t{0});
      io.Clamped("PixelsDot", s.Datamatrix.PixelsDot, 1, 100);
      io.Clamped("Margin", s.Datamatrix.Margin, 0, 1000);
      io.Colour("BackColor", s.Datamatrix.BackColor);
      io.Colour("BarColor", s.Datamatrix.BarColor);
      break;
    default: {
      io.String("Data", s.Maxicode.Data);
      // Three slots other writers may fill; they carry nothing.
      std::int32_t unused = 0;
      for (const char* name : {"Unused1", "Unused2", "Unused3"}) {
        unused = 0;
        io.Int32(name, unused);
      }
      io.Clamped("Mode", s.Maxicode.Mode, 2, 6);
      io.Clamped("Resolution", s.Maxicode.Resolution, 50, 1200);
      io.Clamped("NumberOfCodes", s.Maxicode.NumberOfCodes, 1, 8);
      io.Clamped("PositionOfCode", s.Maxicode.PositionOfCode, 1, 8);
      io.Bool("ProcessTilde", s.Maxicode.ProcessTilde);
      io.Colour("BackColor", s.Maxicode.BackColor);
      io.Colour("BarColor", s.Maxicode.BarColor);
    }
  }
  if constexpr (IO::kReading) o.ApplySettings(s);
}

#undef MC_PROP

// --- images: kind, size mode, clip-art flag, then the picture by kind ---------------

template <class IO>
void JpegFields(IO& io, TJpegOptions& j) {
  io.Byte(
      "Jpeg.PixelFormat", [&] { return j.PixelFormat; }, [&](std::uint8_t v) { j.PixelFormat = v ? 1 : 0; });
  io.Byte(
      "Jpeg.Scale", [&] { return j.Scale; }, [&](std::uint8_t v) { j.Scale = std::min<std::uint8_t>(v, 3); });
  io.Bool("Jpeg.Grayscale", j.Grayscale);
  io.Byte(
      "Jpeg.Performance", [&] { return j.Performance; }, [&](std::uint8_t v) { j.Performance = v ? 1 : 0; });
  io.Bool("Jpeg.ProgressiveDisplay", j.ProgressiveDisplay);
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

// The picture's bytes: self-delimiting for bitmaps and icons, else after their length (which
// older streams do not store: there the picture ends where the record said before its header).
template <class IO>
void PictureBytes(IO& io, TPictureKind k, QByteArray& data) {
  const bool delimited = k == pkBitmap || k == pkIcon;
  if constexpr (IO::kReading) {
    TStreamReader& r = io.Reader();
    const bool old = io.Version() <= 130;
    const qsizetype end = io.Context().PictureEnd;
    if (old && (end < r.Pos() || end > r.Data().size()))
      throw TReadError("The file is damaged: an image's picture ends outside the file.");
    if (delimited) {
      data = ReadSelfDelimited(r, k);
    } else if (old) {
      data = r.Bytes(end - r.Pos());
      r.Seek(end);
    } else {
      data = r.Bytes(r.Count());
    }
  } else {
    if (!delimited) io.Writer().Int32("PictureLength", static_cast<std::int32_t>(data.size()));
    io.Writer().Bytes("Picture", data);
  }
}

template <class IO>
void ImageFields(IO& io, TMCImage& o) {
  std::uint8_t kind = o.Picture().Kind();
  io.Byte("PictureKind", kind);
  io.Int32(
      "SizeMode", [&] { return o.SizeMode(); }, [&](std::int32_t v) { o.SetSizeMode(v); });
  const bool old = io.Version() <= 130;
  if (!old || io.Version() >= 120)
    io.Bool(
        "ClipArt", [&] { return o.ClipArt(); }, [&](bool v) { o.SetClipArt(v); });
  else
    o.SetClipArt(false);
  if constexpr (IO::kReading) {
    o.KindCaption = o.ClipArt() ? QStringLiteral("ClipArt") : QStringLiteral("Image");
    if (kind > pkGIF) throw TReadError("The file is damaged: an image holds a picture of an unknown kind.");
  }
  const auto k = static_cast<TPictureKind>(kind);
  if (k == pkNone) return;
  QByteArray data = IO::kReading ? QByteArray() : o.Picture().Data();
  TJpegOptions jpeg = IO::kReading ? TJpegOptions{} : o.Picture().JpegOptions();
  PictureBytes(io, k, data);
  if (k == pkJPEG) JpegFields(io, jpeg);
  if constexpr (IO::kReading) TakePicture(o, data, k, jpeg);
}

// The fields of each record tag after the common header: one walk that writes and reads.
// A kind that stores nothing of its own has none.
struct TRecordFields {
  std::uint8_t Tag;
  void (*Write)(TFieldWriter&, const TMCGraphic&);
  void (*Read)(TStreamReader&, TMCGraphic&, const TRecordContext&);
};

// Writing walks the object without changing it: the walk's setters are not called.
template <typename T, void (*F)(TFieldsOut&, T&)>
void WriteAs(TFieldWriter& w, const TMCGraphic& o) {
  TFieldsOut out(w);
  F(out, const_cast<T&>(static_cast<const T&>(o)));
}
template <typename T, void (*F)(TFieldsIn&, T&)>
void ReadAs(TStreamReader& r, TMCGraphic& o, const TRecordContext& c) {
  TFieldsIn in(r, c);
  F(in, static_cast<T&>(o));
}
#define MC_RECORD(tag, T, F) \
  { tag, WriteAs<T, F<TFieldsOut>>, ReadAs<T, F<TFieldsIn>> }

constexpr TRecordFields kRecordFields[] = {
    MC_RECORD(otLabel, TMCLabel, LabelFields),
    {otMemo, nullptr, nullptr},
    MC_RECORD(otData, TMCData, DataFields),
    MC_RECORD(otFxLabel, TMCFxLabel, FxLabelFields),
    MC_RECORD(otWordArt, TMCWordArt, WordArtFields),
    MC_RECORD(otLine, TMCLine, LineFields),
    MC_RECORD(otRect, TMCRect, RectFields),
    {otEllipse, nullptr, nullptr},
    MC_RECORD(otGradRect, TMCGradRect, GradRectFields),
    MC_RECORD(otTable, TMCTable, TableFields),
    MC_RECORD(otBarcode, TMCBarcode, BarcodeFields),
    MC_RECORD(otZipBarcode, TMCZipBarcode, ZipBarcodeFields),
    MC_RECORD(ot2DBarcode, TMC2DBarcode, TwoDBarcodeFields),
    MC_RECORD(otImage, TMCImage, ImageFields),
};
#undef MC_RECORD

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
  TFieldsOut out(w);
  THeaderBounds b{o.FLeft, o.FTop, o.FWidth, o.FHeight};
  HeaderFields(out, const_cast<TMCGraphic&>(o), b);  // writing changes nothing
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
    THeaderBounds b{};
    TFieldsIn in(r, context);
    HeaderFields(in, *o, b);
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
