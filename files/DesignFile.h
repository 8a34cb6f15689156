#pragma once
// Design and template files (.dgn, .dgt): a 48-byte header, the file version, the layout,
// the sheet record with the orientation and the data settings, then the object stream
// (layout 1) or page blocks (layout 2, read only).
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "files/BinaryStream.h"

class TmcDesigner;

namespace mc {

constexpr std::int16_t kFileVersion = 220;
extern const char kDesignHeader[49];
// The most labels a design's sheet may hold: 100 across by 100 down, as the sheet editor allows.
constexpr std::int64_t kMaxLabelsPerSheet = 10000;  // "KalBrix Tessary 6 Design File" + 17 blanks + CR LF

// The whole file as bytes (layout 1, version 220).
QByteArray DesignFileBytes(const TmcDesigner& designer);
void WriteSheetRecord(TStreamWriter& w, const TmcDesigner& designer);
// Reads the sheet record of a file of the given version into the designer and lays out the label.
void ReadSheetRecord(TStreamReader& r, TmcDesigner& designer, int version);

enum class TDesignRead { Ok, NotDesign, Refused, Damaged, Legacy };

struct TDesignReadResult {
  TDesignRead Result = TDesignRead::Damaged;
  int Version = 0;
  int Layout = 1;
  QString Error;
  // The designer's previous design was cleared (the read got past the header).
  bool DesignReplaced = false;
};

// Reads a design file's bytes into the designer (the body of LoadFromFile without the file
// system); messages go through mc::Messages().
TDesignReadResult ReadDesign(TmcDesigner& designer, const QByteArray& bytes);

// LoadFromFile without its error boxes: the caller reports Error (the information box of a
// file that is not a design and the newer-version question are still asked while reading).
TDesignReadResult LoadDesign(TmcDesigner& designer, const QString& fileName);

// Legacy "5.0" designs are read by another reader; it registers itself here.
using TLegacyReader = bool (*)(TmcDesigner& designer, const QString& fileName);
void SetLegacyReader(TLegacyReader reader);

}  // namespace mc
