// SPDX-License-Identifier: GPL-2.0-or-later
// Access databases (.mdb JET3/JET4, .accdb) through mdbtools. Tables only (queries cannot be
// run without Access); text of JET3 files is decoded by the ANSI code page, of later
// versions from their UTF-16. Each row reader opens the file on its own handle, so that
// two readers never share mdbtools' page buffer.
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cstdlib>

#include <glib.h>
#include <mdbtools.h>

#include "base/CodePage.h"
#include "foreign/ChildProcess.h"
#include "foreign/ForeignData.h"

namespace mc {

namespace {

constexpr size_t kBindSize = 256 * 1024;  // longest memo read whole
constexpr size_t kMaxBlob = 64u << 20;     // largest OLE object or binary value taken
constexpr int kAccessWalkMs = 300000;      // the forked walk through a whole database

// An open database handle.
class TMdb {
 public:
  explicit TMdb(const QString& path, const QString& fileName) {
    // JET3 files carry text in the ANSI code page; mdbtools reads the name from here.
    const QByteArray cp = AnsiCodePage().toLatin1();
    setenv("MDB_JET3_CHARSET", cp.constData(), 1);
    handle_ = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle_)
      throw TDatabaseError(QStringLiteral("%1: the file is not an Access database or is damaged.").arg(fileName));
    mdb_set_date_fmt(handle_, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(handle_, kBindSize);
    if (!mdb_read_catalog(handle_, MDB_TABLE)) {
      mdb_close(handle_);
      handle_ = nullptr;
      throw TDatabaseError(QStringLiteral("%1: the table list of the database cannot be read.").arg(fileName));
    }
  }
  ~TMdb() {
    if (handle_) mdb_close(handle_);
  }
  TMdb(const TMdb&) = delete;
  TMdb& operator=(const TMdb&) = delete;
  MdbHandle* Handle() const { return handle_; }

  // User tables in catalog order.
  std::vector<MdbCatalogEntry*> Tables() const {
    std::vector<MdbCatalogEntry*> out;
    for (guint i = 0; i < handle_->num_catalog; ++i) {
      auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle_->catalog, i));
      if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
      if (g_ascii_strncasecmp(e->object_name, "MSys", 4) == 0 || e->object_name[0] == '~') continue;
      out.push_back(e);
    }
    return out;
  }

 private:
  MdbHandle* handle_ = nullptr;
};

// A table definition with its columns read.
class TMdbTable {
 public:
  TMdbTable(TMdb& mdb, const QString& name, const QString& fileName) {
    for (MdbCatalogEntry* e : mdb.Tables())
      if (QString::fromUtf8(e->object_name).compare(name, Qt::CaseInsensitive) == 0) {
        table_ = mdb_read_table(e);
        break;
      }
    if (!table_) throw TDatabaseError(QStringLiteral("%1: there is no table %2.").arg(fileName, name));
    if (!mdb_read_columns(table_)) {
      mdb_free_tabledef(table_);
      table_ = nullptr;
      throw TDatabaseError(QStringLiteral("%1: the columns of the table %2 cannot be read.").arg(fileName, name));
    }
    // mdbtools walks a table's data pages through its usage map and faults without one.
    if (!table_->usage_map || table_->map_sz == 0) {
      mdb_free_tabledef(table_);
      table_ = nullptr;
      throw TDatabaseError(QStringLiteral("%1: the page map of the table %2 cannot be read (the file is damaged).")
                               .arg(fileName, name));
    }
    if (table_->num_cols > static_cast<unsigned>(kMaxForeignFields)) {
      mdb_free_tabledef(table_);
      table_ = nullptr;
      throw TDatabaseError(QStringLiteral("%1: the table %2 has more than %3 fields.").arg(fileName, name).arg(kMaxForeignFields));
    }
  }
  ~TMdbTable() {
    if (table_) mdb_free_tabledef(table_);
  }
  TMdbTable(const TMdbTable&) = delete;
  TMdbTable& operator=(const TMdbTable&) = delete;
  MdbTableDef* Def() const { return table_; }
  MdbColumn* Column(int i) const { return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i)); }
  int Columns() const { return static_cast<int>(table_->num_cols); }

 private:
  MdbTableDef* table_ = nullptr;
};

TmcFieldDef FieldOf(const MdbColumn* col, bool jet3) {
  TmcFieldDef f;
  f.Name = QString::fromUtf8(col->name);
  switch (col->col_type) {
    case MDB_BOOL:
      f.Type = TmcFieldType::ftBoolean;
      break;
    case MDB_BYTE:
      f.Type = TmcFieldType::ftByte;
      break;
    case MDB_INT:
      f.Type = TmcFieldType::ftSmallint;
      break;
    case MDB_LONGINT:
      f.Type = col->is_long_auto ? TmcFieldType::ftAutoInc : TmcFieldType::ftInteger;
      break;
    case MDB_MONEY:
      f.Type = TmcFieldType::ftCurrency;
      break;
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      f.Type = TmcFieldType::ftFloat;
      break;
    case MDB_DATETIME:
      f.Type = TmcFieldType::ftDateTime;
      break;
    case MDB_TEXT:
      f.Type = TmcFieldType::ftWideString;
      f.Size = std::clamp(jet3 ? col->col_size : col->col_size / 2, 1, 255);
      break;
    case MDB_MEMO:
      f.Type = TmcFieldType::ftMemo;
      break;
    case MDB_REPID:
      f.Type = TmcFieldType::ftWideString;
      f.Size = 38;
      break;
    default:  // OLE objects, binary and complex columns
      f.Type = TmcFieldType::ftBlob;
      break;
  }
  f.DisplayWidth = DefaultDisplayWidth(f.Type, f.Size);
  return f;
}

class TAccessRows : public TmcRowReader {
 public:
  TAccessRows(const QString& path, const QString& table, QList<TmcFieldDef> fields)
      : fileName_(QFileInfo(path).fileName()),
        tableName_(table),
        mdb_(path, fileName_),
        table_(mdb_, table, fileName_),
        fields_(std::move(fields)) {
    const int n = table_.Columns();
    buffers_.resize(n);
    lengths_.assign(n, 0);
    for (int i = 0; i < n; ++i) {
      buffers_[i].resize(kBindSize + 16);
      mdb_bind_column(table_.Def(), i + 1, buffers_[i].data(), &lengths_[i]);
    }
    mdb_rewind_table(table_.Def());
  }
  bool Next(QVariantList& values) override {
    std::fill(lengths_.begin(), lengths_.end(), 0);
    if (!mdb_fetch_row(table_.Def())) {
      // mdbtools ends a table quietly where its pages stop (a file cut short): fewer rows
      // than the table definition counts are damage, not the end of the table.
      const qint64 expected = table_.Def()->num_rows;
      if (row_ < expected)
        throw TDatabaseError(QStringLiteral("%1, row %2: the table %3 ends after %4 of its %5 rows (the file is cut "
                                            "short or damaged).")
                                 .arg(fileName_)
                                 .arg(row_ + 1)
                                 .arg(tableName_)
                                 .arg(row_)
                                 .arg(expected));
      return false;
    }
    ++row_;
    values.resize(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) {
      if (fields_[i].Type == TmcFieldType::ftBlob) {
        // Fixed binary values lie on the row's page, OLE objects are read after them (reading
        // one may bring other pages in).
        values[i] = table_.Column(i)->col_type == MDB_OLE ? QVariant() : Blob(i);
        continue;
      }
      if (buffers_[i].isEmpty() || lengths_[i] <= 0) {
        values[i] = QVariant();
        continue;
      }
      const int len = std::min<int>(lengths_[i], static_cast<int>(kBindSize));
      const QString text = QString::fromUtf8(buffers_[i].constData(), static_cast<int>(qstrnlen(buffers_[i].constData(), len)));
      values[i] = Convert(fields_[i], text);
    }
    for (int i = 0; i < fields_.size(); ++i)
      if (fields_[i].Type == TmcFieldType::ftBlob && table_.Column(i)->col_type == MDB_OLE) values[i] = Blob(i);
    return true;
  }
  qint64 Row() const override { return row_; }

 private:
  QVariant Convert(const TmcFieldDef& f, const QString& text) const {
    bool ok = false;
    switch (f.Type) {
      case TmcFieldType::ftBoolean:
        return text.trimmed() != QLatin1String("0");
      case TmcFieldType::ftByte:
      case TmcFieldType::ftSmallint:
      case TmcFieldType::ftInteger:
      case TmcFieldType::ftAutoInc: {
        const qint64 v = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant(text);
      }
      case TmcFieldType::ftFloat:
      case TmcFieldType::ftCurrency: {
        const double d = text.trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant(text);
      }
      case TmcFieldType::ftDateTime: {
        const QDateTime dt = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(text);
      }
      default:
        return text;
    }
  }

  // An OLE object or binary value, whole: its bytes as they are stored (an OLE object keeps
  // its OLE wrapping; the program stores it and does not interpret it). Null when empty.
  QVariant Blob(int i) const {
    MdbColumn* col = table_.Column(i);
    if (col->cur_value_len <= 0) return QVariant();
    if (col->col_type == MDB_OLE) {
      size_t size = 0;
      void* bytes = mdb_ole_read_full(mdb_.Handle(), col, &size);
      if (!bytes) return QVariant();
      QByteArray value(static_cast<const char*>(bytes), static_cast<qsizetype>(std::min<size_t>(size, kMaxBlob)));
      std::free(bytes);
      if (size > kMaxBlob)
        throw TDatabaseError(QStringLiteral("%1, row %2: an object is larger than %3 MB.")
                                 .arg(fileName_)
                                 .arg(row_)
                                 .arg(kMaxBlob >> 20));
      return value;
    }
    // Fixed binary columns: the bytes of the row's page.
    const int start = col->cur_value_start, len = col->cur_value_len;
    if (start < 0 || len > mdb_.Handle()->fmt->pg_size - start) return QVariant();
    return QByteArray(reinterpret_cast<const char*>(mdb_.Handle()->pg_buf) + start, len);
  }

  QString fileName_;
  QString tableName_;
  TMdb mdb_;
  TMdbTable table_;
  QList<TmcFieldDef> fields_;
  std::vector<QByteArray> buffers_;
  std::vector<int> lengths_;
  qint64 row_ = 0;
};

class TAccessFile : public TmcForeignFile {
 public:
  explicit TAccessFile(const QString& path) : TmcForeignFile(path), mdb_(path, QFileInfo(path).fileName()) {
    jet3_ = mdb_.Handle()->f->jet_version == MDB_VER_JET3;
    for (MdbCatalogEntry* e : mdb_.Tables()) names_ << QString::fromUtf8(e->object_name);
    if (names_.size() > kMaxForeignTables)
      throw TDatabaseError(QStringLiteral("%1: the file has more than %2 tables.")
                               .arg(QFileInfo(path).fileName())
                               .arg(kMaxForeignTables));
    std::sort(names_.begin(), names_.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }

  QStringList TableNames() override { return names_; }

  QList<TmcFieldDef> Fields(const QString& table) override {
    TMdbTable t(mdb_, table, QFileInfo(FileName()).fileName());
    QList<TmcFieldDef> fields;
    QStringList names;
    for (int i = 0; i < t.Columns(); ++i) {
      fields << FieldOf(t.Column(i), jet3_);
      names << fields.back().Name;
    }
    // Names as the own format can hold them (brackets become parentheses), as every reader gives them.
    names = UniqueFieldNames(names);
    for (int i = 0; i < fields.size(); ++i) fields[i].Name = names[i];
    return fields;
  }

  std::unique_ptr<TmcRowReader> Rows(const QString& table) override {
    return std::make_unique<TAccessRows>(FileName(), table, Fields(table));
  }

  qint64 RecordCount(const QString& table) override {
    TMdbTable t(mdb_, table, QFileInfo(FileName()).fileName());
    return t.Def()->num_rows;
  }

 private:
  TMdb mdb_;
  bool jet3_ = false;
  QStringList names_;
};

}  // namespace

std::unique_ptr<TmcForeignFile> OpenAccessFile(const QString& path) {
  // mdbtools trusts its files and faults on some damaged ones: a forked copy of the process
  // reads the whole database first, and only a database it read to the end (or refused with
  // a message) is opened here. A fault or a hang there is the file's damage.
  const TChildResult walk = RunInChildProcess(
      [&path] {
        try {
          TAccessFile file(path);
          QVariantList values;
          for (const QString& t : file.TableNames()) {
            auto rows = file.Rows(t);
            while (rows->Next(values)) {
            }
          }
        } catch (const TDatabaseError&) {
        }
      },
      kAccessWalkMs);
  const QString name = QFileInfo(path).fileName();
  if (walk.Outcome == TChildOutcome::coCrashed)
    throw TDatabaseError(QStringLiteral("%1: the database is damaged (reading it ended in a fault).").arg(name));
  if (walk.Outcome == TChildOutcome::coTimedOut)
    throw TDatabaseError(
        QStringLiteral("%1: the database is damaged (reading it did not end within %2 s).").arg(name).arg(kAccessWalkMs / 1000));
  return std::make_unique<TAccessFile>(path);
}

}  // namespace mc
