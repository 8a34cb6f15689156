#pragma once
// The memo files that sit beside dBase, FoxPro and Paradox tables: a table's record holds a
// pointer (a block number, or an offset and a length) and the text lives in the memo file.
// Every pointer and length is checked against the memo file's size; a pointer that leads
// outside it raises an error rather than yielding a shortened value.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mc {

// The first existing file beside path with the same base and one of the suffixes (tried as
// given, in lower and in upper case); empty when there is none.
QString MemoFileBeside(const QString& tablePath, const QStringList& suffixes);

// A read-only memo file. Read errors come back as texts (the caller names table and row).
class TmcMemoFile {
 public:
  explicit TmcMemoFile(const QString& path);
  bool IsOpen() const { return file_.isOpen(); }
  QString Name() const;
  qint64 Size() const { return size_; }

 protected:
  // size bytes at offset; false (with error set) when they are not all in the file.
  bool ReadAt(qint64 offset, qint64 size, QByteArray& out, QString& error);

  QFile file_;
  qint64 size_ = 0;
};

// .dbt (dBase III: 512-byte blocks, text ended by 0x1A; dBase IV: blocks of the size the
// header gives, each starting FF FF 08 00 and a length) and .fpt (FoxPro: big-endian block
// size in the header, each block a type and a length).
class TmcDbfMemoFile : public TmcMemoFile {
 public:
  explicit TmcDbfMemoFile(const QString& path);
  // The memo starting at block; an empty array for block 0. False with error on damage.
  bool Read(quint32 block, QByteArray& out, QString& error);

 private:
  bool fox_ = false;
  bool dbase4_ = false;
  int blockSize_ = 512;
};

// .mb (Paradox): single blobs (block type 2) and blobs suballocated in a block (type 3).
class TmcParadoxMemoFile : public TmcMemoFile {
 public:
  explicit TmcParadoxMemoFile(const QString& path);
  // The blob a record's field points at: field holds len bytes, the last 10 of which are
  // offset, length and modification number. Short blobs live in the record itself.
  bool Read(const char* field, int len, QByteArray& out, QString& error);
  // The same without a memo file: only blobs that live in the record can be read.
  static bool ReadInRecord(const char* field, int len, QByteArray& out, bool& needsFile);
};

}  // namespace mc
