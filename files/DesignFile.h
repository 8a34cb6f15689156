// SPDX-License-Identifier: GPL-2.0-or-later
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

// NotDesign: the file does not start like a design file. NewerVersion: the file (or its
// object stream, NewerStream) was made by a newer version and acceptNewer was off.
enum class TDesignRead { Ok, NotDesign, Refused, Damaged, Legacy, NewerVersion };

struct TDesignReadResult {
  TDesignRead Result = TDesignRead::Damaged;
  int Version = 0;
  int Layout = 1;
  QString Error;
  // The design was read but not whole (an older design whose records stop early): what the
  // user should know about it.
  QString Warning;
  // The designer's previous design was cleared (the read got past the header).
  bool DesignReplaced = false;
  // NewerVersion came from the object stream: the sheet has been read, the objects not.
  bool NewerStream = false;
  bool Ok() const { return Result == TDesignRead::Ok; }
};

// The question to ask before reading on in a file of a newer version (or one whose object
// stream is newer); the answer Yes reads again with acceptNewer.
QString NewerVersionQuestion(bool stream);
// The box shown for a file that is not a design file.
QString NotDesignMessage();

// Reads a design file's bytes into the designer (the body of LoadFromFile without the file
// system). Nothing is asked or shown: the answer says what happened and the caller reports
// Error, or asks NewerVersionQuestion and reads again with acceptNewer.
TDesignReadResult ReadDesign(TmcDesigner& designer, const QByteArray& bytes, bool acceptNewer = false);

// Reads a design file into the designer; AfterLoadFromFile follows a read that got past the
// header. A file of a newer version is read only with acceptNewer.
TDesignReadResult LoadFromFile(TmcDesigner& designer, const QString& fileName, bool acceptNewer = false);
// Writes the designer's design (layout 1) through a temporary file beside the target, so a
// failed save keeps the old file; targets that are not regular files are refused. Clears the
// modified flag on success.
// error (optional) gets the reason of a failure.
bool SaveToFile(TmcDesigner& designer, const QString& fileName, QString* error = nullptr);

// The largest design or clip file read (its records' lengths are 32-bit; pictures are at most
// 50 million pixels): a larger file, or one that is not a regular file, is refused unread.
inline constexpr qint64 kMaxDesignFileBytes = qint64(1) << 30;

// Reads an older "5.0" design into the designer, replacing its design (LoadFromFile calls it
// for files with the older header). False with error when the file cannot be read or its data
// or sheet section is damaged; damage among the objects keeps the objects before it and sets
// warning.
bool ReadLegacyDesign(TmcDesigner& designer, const QString& fileName, QString* error = nullptr,
                      QString* warning = nullptr);

// Clip files: the selection's object stream in a file of its own. Saving leaves the design's
// modified state alone; loading adds the objects (with new group ids) and marks it modified.
// A clip file of a newer version is read only with acceptNewer: without it nothing is read,
// the design stays as it was and *newer is set, so the caller can ask NewerVersionQuestion
// and read again.
bool SaveClipFile(const TmcDesigner& designer, const QString& fileName, QString* error = nullptr);
bool LoadClipFile(TmcDesigner& designer, const QString& fileName, bool selectRead, QString* error = nullptr,
                  bool acceptNewer = false, bool* newer = nullptr);

// Legacy "5.0" designs are read by another reader; it registers itself here.
using TLegacyReader = bool (*)(TmcDesigner& designer, const QString& fileName);
void SetLegacyReader(TLegacyReader reader);

}  // namespace mc
