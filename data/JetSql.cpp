// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/JetSql.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <optional>
#include <vector>

#include "foreign/DataTypes.h"

namespace mc {

namespace {

// Word holds keywords and bare identifiers alike, and Name holds only a bracketed or back-quoted
// identifier. Rendering passes a Word through as written but sends a Name through QuoteSqlName.
enum class TTokKind { Word, Name, String, Number, Param, Date, Punct };

struct TTok {
  TTokKind kind;
  QString text;  // Word/Number/Param/Punct: as written; Name: the bare name; String/Date: the value

  // Matches keywords without regard to case, and only on Word tokens, so a bracketed [CREATE] is
  // never taken for the keyword.
  bool Is(const char* word) const {
    return kind == TTokKind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  bool IsPunct(const char* p) const { return kind == TTokKind::Punct && text == QLatin1String(p); }
  // Keywords count as identifiers too, so an unbracketed column named like a keyword passes
  // NameOf.
  bool IsIdentifier() const { return kind == TTokKind::Word || kind == TTokKind::Name; }
};

using TToks = std::vector<TTok>;

// Every stage throws this on input it refuses. TranslateJetSql catches it and turns its text into
// the result's Error, so no partial list of statements is returned.
struct TFail {
  QString text;
};

// Any code unit at or above 0x80 counts as a letter, so names in non-Latin scripts lex as bare
// words. Digits cannot start a word, which leaves them to the number branch of Tokenize.
bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80; }
bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// A Jet date literal (#m/d/yyyy#, #yyyy-mm-dd#, either with a time, or a time alone) as
// the text the data layer stores for date-time values.
std::optional<QString> DateLiteral(const QString& body) {
  // The formats are tried in order and the first valid parse wins. For example, "3/5/2020" fails
  // every date-time format, then "M/d/yyyy" gives "2020-03-05 00:00:00". A time alone such as
  // "14:30" gives "1899-12-30 14:30:00". The AP formats need an AM/PM marker.
  const QString s = body.trimmed();
  static const char* dateTimeFormats[] = {"M/d/yyyy H:mm:ss",  "M/d/yyyy H:mm",      "M/d/yyyy h:mm:ss AP",
                                          "M/d/yyyy h:mm AP",  "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm",
                                          "yyyy-MM-ddTH:mm:ss"};
  for (const char* f : dateTimeFormats) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  static const char* dateFormats[] = {"M/d/yyyy", "yyyy-MM-dd", "yyyy/M/d"};
  for (const char* f : dateFormats) {
    const QDate d = QDate::fromString(s, QLatin1String(f));
    if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
  }
  static const char* timeFormats[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"};
  for (const char* f : timeFormats) {
    const QTime t = QTime::fromString(s, QLatin1String(f));
    if (t.isValid()) return QStringLiteral("1899-12-30 ") + t.toString(QStringLiteral("HH:mm:ss"));
  }
  return std::nullopt;
}

// A single pass over the text. The cursor i is shared with the closing lambda, and each branch
// leaves i just past the token it pushed. Any TFail thrown here ends the whole translation.
TToks Tokenize(const QString& sql) {
  TToks toks;
  const int n = static_cast<int>(sql.size());
  int i = 0;
  // Called with i on the opening character; it skips that character and collects the text up to
  // the closing one. It returns with i past the closing character, and throws when the text ends
  // first.
  auto closing = [&](QChar close, const char* what) -> QString {
    QString value;
    ++i;
    while (true) {
      if (i >= n) throw TFail{QStringLiteral("The statement has an unclosed %1.").arg(QLatin1String(what))};
      const QChar c = sql[i];
      if (c == close) {
        // A doubled closing quote stands for itself inside strings, a doubled "]" inside a
        // name in brackets.
        if ((close == QLatin1Char('\'') || close == QLatin1Char('"') || close == QLatin1Char(']')) && i + 1 < n &&
            sql[i + 1] == close) {
          // For example, 'it''s' yields it's, and i jumps over both quotes. For "#" and "`" the
          // first closing character always ends the token.
          value += c;
          i += 2;
          continue;
        }
        ++i;
        return value;
      }
      value += c;
      ++i;
    }
  };
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('[')) {
      // A "[" inside the brackets and an empty [] are refused. A "]" can still be part of the name
      // through doubling.
      const QString name = closing(QLatin1Char(']'), "name in brackets");
      if (name.contains(QLatin1Char('['))) throw TFail{QStringLiteral("A name in brackets holds a \"[\".")};
      if (name.isEmpty()) throw TFail{QStringLiteral("The statement has an empty name.")};
      toks.push_back({TTokKind::Name, name});
    } else if (c == QLatin1Char('`')) {
      const QString name = closing(QLatin1Char('`'), "name in back quotes");
      if (name.isEmpty()) throw TFail{QStringLiteral("The statement has an empty name.")};
      toks.push_back({TTokKind::Name, name});
    } else if (c == QLatin1Char('\'')) {
      // Both quote kinds give String tokens. A double-quoted word is therefore a string, not a
      // name, and comes out in single quotes.
      toks.push_back({TTokKind::String, closing(QLatin1Char('\''), "string")});
    } else if (c == QLatin1Char('"')) {
      toks.push_back({TTokKind::String, closing(QLatin1Char('"'), "string")});
    } else if (c == QLatin1Char('#')) {
      // The date is checked while lexing, so a "#" pair around anything that is not a date fails
      // the statement.
      const QString body = closing(QLatin1Char('#'), "date");
      const auto date = DateLiteral(body);
      if (!date) throw TFail{QStringLiteral("#%1# is not a date.").arg(body)};
      toks.push_back({TTokKind::Date, *date});
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
      int j = i;
      while (j < n && sql[j].isDigit()) ++j;
      if (j < n && sql[j] == QLatin1Char('.')) {
        ++j;
        while (j < n && sql[j].isDigit()) ++j;
      }
      if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-'))) ++k;
        if (k < n && sql[k].isDigit()) {
          while (k < n && sql[k].isDigit()) ++k;
          j = k;
        }
      }
      // "12abc" and "2e" are refused here. In "2e" the exponent was not consumed, so j stops on
      // the "e", which is a word character.
      if (j < n && IsWordChar(sql[j])) throw TFail{QStringLiteral("The statement has a malformed number.")};
      toks.push_back({TTokKind::Number, sql.mid(i, j - i)});
      i = j;
    } else if (IsWordStart(c)) {
      int j = i + 1;
      while (j < n && IsWordChar(sql[j])) ++j;
      toks.push_back({TTokKind::Word, sql.mid(i, j - i)});
      i = j;
    } else if (c == QLatin1Char('?')) {
      toks.push_back({TTokKind::Param, QStringLiteral("?")});
      ++i;
    } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && IsWordStart(sql[i + 1])) {
      int j = i + 1;
      while (j < n && IsWordChar(sql[j])) ++j;
      toks.push_back({TTokKind::Param, QLatin1Char(':') + sql.mid(i + 1, j - i - 1)});
      i = j;
    } else {
      // Two-character operators are checked before single characters. Any other character, for
      // example "(", "*" or ";", becomes a one-character Punct.
      static const char* twoChar[] = {"<>", "<=", ">=", "!=", "||", "=="};
      QString p(c);
      for (const char* t : twoChar) {
        if (sql.mid(i, 2) == QLatin1String(t)) {
          p = QLatin1String(t);
          break;
        }
      }
      if (p == QLatin1String("-") && sql.mid(i, 2) == QLatin1String("--"))
        throw TFail{QStringLiteral("Comments are not allowed in a statement.")};
      if (p == QLatin1String("/") && sql.mid(i, 2) == QLatin1String("/*"))
        throw TFail{QStringLiteral("Comments are not allowed in a statement.")};
      toks.push_back({TTokKind::Punct, p});
      // Advances by 1 or 2 according to the operator that matched.
      i += static_cast<int>(p.size());
    }
  }
  return toks;
}

// Doubles each single quote and wraps the value in single quotes, so it's becomes 'it''s'. Date
// tokens go through here too, so their ISO text is quoted.
QString SqlString(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString RenderTok(const TTok& t) {
  switch (t.kind) {
    case TTokKind::Name:
      return QuoteSqlName(t.text);
    case TTokKind::String:
    case TTokKind::Date:
      return SqlString(t.text);
    case TTokKind::Word:
      // TRUE and FALSE become 1 and 0 wherever they appear as bare words, not only after DEFAULT.
      if (t.Is("TRUE")) return QStringLiteral("1");
      if (t.Is("FALSE")) return QStringLiteral("0");
      return t.text;
    default:
      return t.text;
  }
}

// Puts one space between tokens, except before ")", "," and "." and after "(" and ".". For
// example, f ( a , b ) renders as "f (a, b)". The to bound is clamped to the token count.
QString Render(const TToks& toks, size_t from = 0, size_t to = SIZE_MAX) {
  QString out;
  to = std::min(to, toks.size());
  const TTok* prev = nullptr;
  for (size_t i = from; i < to; ++i) {
    const TTok& t = toks[i];
    const bool noSpaceBefore =
        t.IsPunct(")") || t.IsPunct(",") || t.IsPunct(".") || (prev && (prev->IsPunct("(") || prev->IsPunct(".")));
    if (prev && !noSpaceBefore) out += QLatin1Char(' ');
    out += RenderTok(t);
    prev = &t;
  }
  return out;
}

// Splits tokens [from, to) at commas outside parentheses.
std::vector<TToks> SplitTopLevel(const TToks& toks, size_t from, size_t to) {
  // Starts with one empty part, so an empty range gives one empty part and a trailing comma gives
  // an empty last part. Callers refuse those. The top-level commas themselves are dropped.
  std::vector<TToks> parts(1);
  int depth = 0;
  for (size_t i = from; i < to; ++i) {
    const TTok& t = toks[i];
    if (t.IsPunct("(")) ++depth;
    if (t.IsPunct(")")) --depth;
    if (depth == 0 && t.IsPunct(",")) {
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(t);
  }
  return parts;
}

// Index of the parenthesis closing the one at open.
size_t MatchingParen(const TToks& toks, size_t open) {
  // open must index a "(", since the depth count starts from it. The first point where the depth
  // returns to zero is the match.
  int depth = 0;
  for (size_t i = open; i < toks.size(); ++i) {
    if (toks[i].IsPunct("(")) ++depth;
    if (toks[i].IsPunct(")") && --depth == 0) return i;
  }
  throw TFail{QStringLiteral("The statement has an unclosed parenthesis.")};
}

// Accepts bare words and bracketed names. Strings, numbers and punctuation are refused with the
// token's text in the message.
QString NameOf(const TTok& t, const char* what) {
  if (!t.IsIdentifier())
    throw TFail{QStringLiteral("A %1 name is expected, not \"%2\".").arg(QLatin1String(what), t.text)};
  return QuoteSqlName(t.text);
}

// Compares the Word tokens from position at against the given keywords, without regard to case. It
// is false when the tokens run out first.
bool StartsWithWords(const TToks& toks, std::initializer_list<const char*> words, size_t at = 0) {
  size_t i = at;
  for (const char* w : words) {
    if (i >= toks.size() || !toks[i].Is(w)) return false;
    ++i;
  }
  return true;
}

// Finds PRIMARY KEY anywhere in one definition, whether it is a column constraint or a table
// constraint.
bool HasPrimaryKey(const TToks& def) {
  for (size_t i = 0; i + 1 < def.size(); ++i)
    if (def[i].Is("PRIMARY") && def[i + 1].Is("KEY")) return true;
  return false;
}

// Decided by the first word only. Such definitions are copied through Render and never reach
// ColumnDefinition.
bool IsTableConstraint(const TToks& def) {
  return !def.empty() && (def[0].Is("CONSTRAINT") || def[0].Is("PRIMARY") || def[0].Is("UNIQUE") ||
                          def[0].Is("FOREIGN") || def[0].Is("CHECK"));
}

// Chooses how ColumnDefinition checks a type's arguments and builds the output type. Only Fixed
// uses the sqlite word as it stands.
enum class TTypeRule { Fixed, Text, Memo, Decimal, Binary, AutoNumber };

struct TTypeInfo {
  TTypeRule rule;
  const char* sqlite;
};

// Built once on first call. The keys are upper case, and ColumnDefinition upper-cases the type
// word before the lookup.
const QHash<QString, TTypeInfo>& TypeTable() {
  static const QHash<QString, TTypeInfo> table = {
      {QStringLiteral("VARCHAR"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("NVARCHAR"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("CHAR"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("NCHAR"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("CHARACTER"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("STRING"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("ALPHANUMERIC"), {TTypeRule::Text, "VARCHAR"}},
      {QStringLiteral("TEXT"), {TTypeRule::Text, "VARCHAR"}},  // no size: a memo
      {QStringLiteral("MEMO"), {TTypeRule::Memo, "LONGTEXT"}},
      {QStringLiteral("LONGTEXT"), {TTypeRule::Memo, "LONGTEXT"}},
      {QStringLiteral("LONGCHAR"), {TTypeRule::Memo, "LONGTEXT"}},
      {QStringLiteral("NOTE"), {TTypeRule::Memo, "LONGTEXT"}},
      {QStringLiteral("NTEXT"), {TTypeRule::Memo, "LONGTEXT"}},
      {QStringLiteral("LOGICAL"), {TTypeRule::Fixed, "BOOLEAN"}},
      {QStringLiteral("LOGICAL1"), {TTypeRule::Fixed, "BOOLEAN"}},
      {QStringLiteral("YESNO"), {TTypeRule::Fixed, "BOOLEAN"}},
      {QStringLiteral("BIT"), {TTypeRule::Fixed, "BOOLEAN"}},
      {QStringLiteral("BOOLEAN"), {TTypeRule::Fixed, "BOOLEAN"}},
      {QStringLiteral("LONG"), {TTypeRule::Fixed, "INTEGER"}},
      {QStringLiteral("INTEGER"), {TTypeRule::Fixed, "INTEGER"}},
      {QStringLiteral("INT"), {TTypeRule::Fixed, "INTEGER"}},
      {QStringLiteral("INTEGER4"), {TTypeRule::Fixed, "INTEGER"}},
      {QStringLiteral("SHORT"), {TTypeRule::Fixed, "SMALLINT"}},
      {QStringLiteral("SMALLINT"), {TTypeRule::Fixed, "SMALLINT"}},
      {QStringLiteral("INTEGER2"), {TTypeRule::Fixed, "SMALLINT"}},
      {QStringLiteral("BYTE"), {TTypeRule::Fixed, "TINYINT"}},
      {QStringLiteral("TINYINT"), {TTypeRule::Fixed, "TINYINT"}},
      {QStringLiteral("INTEGER1"), {TTypeRule::Fixed, "TINYINT"}},
      {QStringLiteral("DOUBLE"), {TTypeRule::Fixed, "DOUBLE"}},
      {QStringLiteral("FLOAT"), {TTypeRule::Fixed, "DOUBLE"}},
      {QStringLiteral("FLOAT8"), {TTypeRule::Fixed, "DOUBLE"}},
      {QStringLiteral("NUMBER"), {TTypeRule::Fixed, "DOUBLE"}},
      {QStringLiteral("IEEEDOUBLE"), {TTypeRule::Fixed, "DOUBLE"}},
      {QStringLiteral("SINGLE"), {TTypeRule::Fixed, "REAL"}},
      {QStringLiteral("REAL"), {TTypeRule::Fixed, "REAL"}},
      {QStringLiteral("FLOAT4"), {TTypeRule::Fixed, "REAL"}},
      {QStringLiteral("IEEESINGLE"), {TTypeRule::Fixed, "REAL"}},
      {QStringLiteral("CURRENCY"), {TTypeRule::Fixed, "CURRENCY"}},
      {QStringLiteral("MONEY"), {TTypeRule::Fixed, "CURRENCY"}},
      {QStringLiteral("DATETIME"), {TTypeRule::Fixed, "DATETIME"}},
      {QStringLiteral("DATE"), {TTypeRule::Fixed, "DATETIME"}},
      {QStringLiteral("TIME"), {TTypeRule::Fixed, "DATETIME"}},
      {QStringLiteral("TIMESTAMP"), {TTypeRule::Fixed, "DATETIME"}},
      {QStringLiteral("DECIMAL"), {TTypeRule::Decimal, "DECIMAL"}},
      {QStringLiteral("NUMERIC"), {TTypeRule::Decimal, "DECIMAL"}},
      {QStringLiteral("DEC"), {TTypeRule::Decimal, "DECIMAL"}},
      {QStringLiteral("BINARY"), {TTypeRule::Binary, "BINARY"}},
      {QStringLiteral("VARBINARY"), {TTypeRule::Binary, "BINARY"}},
      {QStringLiteral("OLEOBJECT"), {TTypeRule::Fixed, "BLOB"}},
      {QStringLiteral("LONGBINARY"), {TTypeRule::Fixed, "BLOB"}},
      {QStringLiteral("GENERAL"), {TTypeRule::Fixed, "BLOB"}},
      {QStringLiteral("IMAGE"), {TTypeRule::Fixed, "BLOB"}},
      {QStringLiteral("GUID"), {TTypeRule::Fixed, "GUID"}},
      {QStringLiteral("UNIQUEIDENTIFIER"), {TTypeRule::Fixed, "GUID"}},
      {QStringLiteral("AUTOINCREMENT"), {TTypeRule::AutoNumber, "INTEGER"}},
      {QStringLiteral("COUNTER"), {TTypeRule::AutoNumber, "INTEGER"}},
      {QStringLiteral("IDENTITY"), {TTypeRule::AutoNumber, "INTEGER"}},
  };
  return table;
}

int SizeArgument(const TToks& args, const QString& typeWord) {
  bool ok = false;
  // Exactly one Number token that converts to an int is required. "(10.5)" fails toInt, and "(-5)"
  // is two tokens, so both are refused.
  const int size = args.size() == 1 && args[0].kind == TTokKind::Number ? args[0].text.toInt(&ok) : 0;
  if (!ok) throw TFail{QStringLiteral("The size of %1 must be one whole number.").arg(typeWord)};
  return size;
}

// A column definition: name, type [(arguments)], constraints.
// tableHasOtherKey: another column or a table constraint is the primary key.
QString ColumnDefinition(const TToks& def, bool tableHasOtherKey, bool inAlter) {
  if (def.empty()) throw TFail{QStringLiteral("A column definition is missing.")};
  const QString name = NameOf(def[0], "column");
  // The type must be a bare word, so a bracketed type name is refused.
  if (def.size() < 2 || def[1].kind != TTokKind::Word)
    throw TFail{QStringLiteral("The column %1 has no type.").arg(def[0].text)};
  const QString typeWord = def[1].text.toUpper();
  const auto it = TypeTable().find(typeWord);
  if (it == TypeTable().end()) throw TFail{QStringLiteral("%1 is not a known field type.").arg(def[1].text)};
  size_t pos = 2;
  TToks args;
  bool hasArgs = false;
  // Collects the tokens between the parentheses with their commas removed, so "(10,2)" gives two
  // arguments.
  if (pos < def.size() && def[pos].IsPunct("(")) {
    const size_t close = MatchingParen(def, pos);
    for (size_t i = pos + 1; i < close; ++i)
      if (!def[i].IsPunct(",")) args.push_back(def[i]);
    hasArgs = true;
    pos = close + 1;
  }
  QString type;
  bool autoNumber = false;
  switch (it->rule) {
    case TTypeRule::Fixed:
      if (hasArgs) throw TFail{QStringLiteral("The type %1 takes no size.").arg(def[1].text)};
      type = QLatin1String(it->sqlite);
      break;
    case TTypeRule::Memo:
      if (hasArgs) throw TFail{QStringLiteral("The type %1 takes no size.").arg(def[1].text)};
      type = QStringLiteral("LONGTEXT");
      break;
    case TTypeRule::Text: {
      if (!hasArgs) {
        // Without a size, TEXT becomes LONGTEXT and every other text type becomes VARCHAR(255).
        // TEXT(300) is refused below.
        type = typeWord == QLatin1String("TEXT") ? QStringLiteral("LONGTEXT") : QStringLiteral("VARCHAR(255)");
        break;
      }
      const int size = SizeArgument(args, def[1].text);
      if (size < 1 || size > 255)
        throw TFail{QStringLiteral("A text field holds 1 to 255 characters, not %1.").arg(size)};
      type = QStringLiteral("VARCHAR(%1)").arg(size);
      break;
    }
    case TTypeRule::Binary:
      // The binary size goes through SizeArgument but has no range check.
      type = hasArgs ? QStringLiteral("BINARY(%1)").arg(SizeArgument(args, def[1].text)) : QStringLiteral("BINARY");
      break;
    case TTypeRule::Decimal: {
      // The defaults apply when no arguments are given, so DECIMAL becomes DECIMAL(18,0),
      // DECIMAL(10) becomes DECIMAL(10,0) and DECIMAL(10,2) is kept.
      int precision = 18, scale = 0;
      if (hasArgs) {
        bool ok1 = false, ok2 = true;
        if (args.empty() || args.size() > 2 || args[0].kind != TTokKind::Number)
          throw TFail{QStringLiteral("DECIMAL takes a precision and a scale.")};
        precision = args[0].text.toInt(&ok1);
        // When the second argument is not a number, the comma expression clears ok2 so that the
        // check below refuses it.
        if (args.size() == 2) scale = args[1].kind == TTokKind::Number ? args[1].text.toInt(&ok2) : (ok2 = false, 0);
        if (!ok1 || !ok2) throw TFail{QStringLiteral("DECIMAL takes a precision and a scale.")};
      }
      type = QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(scale);
      break;
    }
    case TTypeRule::AutoNumber:
      // The seed and step of an automatic number are not kept: numbers start at 1.
      if (inAlter) throw TFail{QStringLiteral("An automatic number cannot be added to an existing table.")};
      type = QStringLiteral("INTEGER");
      autoNumber = true;
      break;
  }

  // Constraints.
  TToks rest;
  bool ownKey = false;
  for (size_t i = pos; i < def.size(); ++i) {
    const TTok& t = def[i];
    // Both spellings of the compression clause are skipped together with the WITH.
    if (t.Is("WITH") && i + 1 < def.size() && (def[i + 1].Is("COMPRESSION") || def[i + 1].Is("COMP"))) {
      ++i;  // Unicode compression of Jet text fields: nothing to keep
      continue;
    }
    // Only a word after DEFAULT is rewritten. YES, ON and TRUE become 1, and NO, OFF and FALSE
    // become 0. Any other word, such as NULL, is pushed unchanged on the next pass because i is
    // not advanced. Numbers and strings after DEFAULT go through the general push.
    if (t.Is("DEFAULT") && i + 1 < def.size() && def[i + 1].kind == TTokKind::Word) {
      const TTok& v = def[i + 1];
      rest.push_back(t);
      if (v.Is("TRUE") || v.Is("YES") || v.Is("ON")) {
        rest.push_back({TTokKind::Number, QStringLiteral("1")});
        ++i;
        continue;
      }
      if (v.Is("FALSE") || v.Is("NO") || v.Is("OFF")) {
        rest.push_back({TTokKind::Number, QStringLiteral("0")});
        ++i;
        continue;
      }
      continue;
    }
    if (t.Is("PRIMARY") && i + 1 < def.size() && def[i + 1].Is("KEY")) {
      ownKey = true;
      rest.push_back(t);
      rest.push_back(def[i + 1]);
      ++i;
      // An automatic number declared PRIMARY KEY gets AUTOINCREMENT right after the key words.
      if (autoNumber) rest.push_back({TTokKind::Word, QStringLiteral("AUTOINCREMENT")});
      continue;
    }
    rest.push_back(t);
  }
  // An automatic number without its own key is made the key, with "PRIMARY KEY AUTOINCREMENT"
  // placed before its other constraints. So ID COUNTER gives ID as quoted, then INTEGER PRIMARY
  // KEY AUTOINCREMENT. It is refused when another definition holds the key.
  if (autoNumber && !ownKey) {
    if (tableHasOtherKey)
      throw TFail{QStringLiteral("The automatic number %1 must be the table's primary key.").arg(def[0].text)};
    rest.insert(rest.begin(), {{TTokKind::Word, QStringLiteral("PRIMARY")},
                               {TTokKind::Word, QStringLiteral("KEY")},
                               {TTokKind::Word, QStringLiteral("AUTOINCREMENT")}});
  }
  QString out = name + QLatin1Char(' ') + type;
  if (!rest.empty()) out += QLatin1Char(' ') + Render(rest);
  return out;
}

// The caller has already matched CREATE TABLE, so the name is token 2. The parenthesised list must
// end the statement, and the result is always one statement.
QStringList CreateTable(const TToks& toks) {
  // CREATE TABLE name ( definitions )
  if (toks.size() < 4) throw TFail{QStringLiteral("CREATE TABLE needs a name and columns.")};
  const QString table = NameOf(toks[2], "table");
  if (!toks[3].IsPunct("(")) throw TFail{QStringLiteral("CREATE TABLE needs its columns in parentheses.")};
  const size_t close = MatchingParen(toks, 3);
  if (close + 1 != toks.size()) throw TFail{QStringLiteral("Unexpected words after the columns of CREATE TABLE.")};
  const std::vector<TToks> defs = SplitTopLevel(toks, 4, close);
  // Counts every definition holding PRIMARY KEY, including table constraints. This lets each
  // column learn whether some other definition is the key.
  int keys = 0;
  for (const TToks& d : defs)
    if (HasPrimaryKey(d)) ++keys;
  QStringList parts;
  for (const TToks& d : defs) {
    if (d.empty()) throw TFail{QStringLiteral("A column definition is missing.")};
    if (IsTableConstraint(d)) {
      parts << Render(d);
      continue;
    }
    // Subtracts the definition's own key. For example, in (id COUNTER, code TEXT(10) PRIMARY KEY)
    // the count is 1, so for id the other-key flag is true and the statement is refused.
    parts << ColumnDefinition(d, keys - (HasPrimaryKey(d) ? 1 : 0) > 0, false);
  }
  return {QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) +
          QLatin1Char(')')};
}

QStringList AlterTable(const TToks& toks) {
  // ALTER TABLE name ADD|DROP [COLUMN] ...
  if (toks.size() < 5) throw TFail{QStringLiteral("ALTER TABLE needs a name and a change.")};
  const QString table = NameOf(toks[2], "table");
  size_t pos = 3;
  // The size check above guarantees that token 3 exists. Only ADD and DROP are accepted.
  const bool add = toks[pos].Is("ADD");
  const bool drop = toks[pos].Is("DROP");
  if (!add && !drop) throw TFail{QStringLiteral("ALTER TABLE can only add or drop columns here.")};
  ++pos;
  if (pos < toks.size() && toks[pos].Is("COLUMN")) ++pos;
  if (pos < toks.size() &&
      (toks[pos].Is("CONSTRAINT") || toks[pos].Is("PRIMARY") || toks[pos].Is("FOREIGN") || toks[pos].Is("UNIQUE")))
    throw TFail{QStringLiteral("ALTER TABLE cannot change constraints here.")};
  if (pos >= toks.size()) throw TFail{QStringLiteral("ALTER TABLE names no column.")};
  QStringList out;
  // Each comma-separated part becomes a statement of its own. So "ALTER TABLE t ADD a INT, b MEMO"
  // yields two ADD COLUMN statements.
  for (const TToks& part : SplitTopLevel(toks, pos, toks.size())) {
    if (part.empty()) throw TFail{QStringLiteral("A column definition is missing.")};
    if (add) {
      // Passing true for the other-key flag does not matter for automatic numbers, because inAlter
      // refuses them before constraints are read.
      out << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") +
                 ColumnDefinition(part, true, true);
    } else {
      // A DROP part must be a single identifier. A type or any other extra word is refused.
      if (part.size() != 1) throw TFail{QStringLiteral("ALTER TABLE DROP takes column names only.")};
      out << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + NameOf(part[0], "column");
    }
  }
  return out;
}

QStringList CreateIndex(const TToks& toks) {
  // CREATE [UNIQUE] INDEX name ON table (columns) [WITH IGNORE NULL | DISALLOW NULL]
  size_t with = toks.size();
  // Looks for the first bare WITH, so a bracketed [WITH] name does not count. Everything from
  // there on (IGNORE NULL, DISALLOW NULL) is left out of the output.
  for (size_t i = 0; i < toks.size(); ++i)
    if (toks[i].Is("WITH")) {
      with = i;
      break;
    }
  for (size_t i = with; i < toks.size(); ++i)
    if (toks[i].Is("PRIMARY")) throw TFail{QStringLiteral("CREATE INDEX … WITH PRIMARY is not supported.")};
  // The rest of the statement is rendered as written, with only the literal and name rules
  // applied.
  return {Render(toks, 0, with)};
}

QStringList DropIndex(const TToks& toks) {
  // DROP INDEX name [ON table]
  if (toks.size() < 3) throw TFail{QStringLiteral("DROP INDEX needs a name.")};
  const QString index = NameOf(toks[2], "index");
  // Accepts either exactly three tokens or five ending in ON and a table name. The table name is
  // not carried into the output.
  if (toks.size() != 3 && !(toks.size() == 5 && toks[3].Is("ON") && toks[4].IsIdentifier()))
    throw TFail{QStringLiteral("Unexpected words after DROP INDEX.")};
  return {QStringLiteral("DROP INDEX ") + index};
}

}  // namespace

TJetTranslation TranslateJetSql(const QString& jet) {
  TJetTranslation result;
  try {
    TToks toks = Tokenize(jet);
    // Only one trailing ";" is removed. A ";" inside a string is a String token, so it is never
    // seen as a separator.
    if (!toks.empty() && toks.back().IsPunct(";")) toks.pop_back();
    for (const TTok& t : toks)
      if (t.IsPunct(";")) throw TFail{QStringLiteral("Only one statement can be run at a time.")};
    if (toks.empty()) throw TFail{QStringLiteral("The statement is empty.")};
    // Dispatches on the leading keywords. Anything else, including SELECT and DROP TABLE, is only
    // re-rendered token by token.
    if (StartsWithWords(toks, {"CREATE", "TABLE"}))
      result.Statements = CreateTable(toks);
    else if (StartsWithWords(toks, {"ALTER", "TABLE"}))
      result.Statements = AlterTable(toks);
    else if (StartsWithWords(toks, {"CREATE", "INDEX"}) || StartsWithWords(toks, {"CREATE", "UNIQUE", "INDEX"}))
      result.Statements = CreateIndex(toks);
    else if (StartsWithWords(toks, {"DROP", "INDEX"}))
      result.Statements = DropIndex(toks);
    else
      result.Statements = QStringList{Render(toks)};
  } catch (const TFail& f) {
    // The statements are cleared on failure, so a result that is not Ok() never carries
    // statements.
    result.Statements.clear();
    result.Error = f.text;
  }
  return result;
}

}  // namespace mc
