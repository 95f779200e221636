/*
 * Generates the SQL for a table and its keys, and compares a data file's schema with the
 * declaration. Index definitions and key reads are put together from the same component and
 * condition builders, so that a read asks for exactly the expressions that the index holds.
 * CheckTable compares the columns first and then each key's stored index text with freshly
 * generated text. Failures are recorded as the last error and returned; a check that passes leaves
 * the last error as it was.
 */
#include "driver/TableSchema.h"

#include <cctype>
#include <string_view>

#include "driver/Failure.h"

namespace {

const FieldDescriptor& Field(const Table& table, int field) {
  return table.declaration().record->fields[static_cast<size_t>(field - 1)];
}

bool IsText(const Table& table, int field) {
  return Field(table, field).kind == FieldKind::Text;
}

// Key labels such as "CCT:KEYCARDTYPE" contain a colon, which a bare SQL name cannot. A quote
// inside the name is doubled.
std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string ColumnType(const FieldDescriptor& field) {
  return field.kind == FieldKind::Text ? "TEXT" : "INTEGER";
}

// A component as the index holds it.
std::string ComponentSql(const Key& key, int field) {
  const std::string column = ColumnName(*key.table, field);
  if (!IsText(*key.table, field)) return column;
  // Trailing spaces are cut, so "AB" and "AB  " are the same key value. NOCASE treats just the
  // ASCII letters A-Z and a-z as equal.
  return "rtrim(" + column + ")" + (key.letterCase == LetterCase::Ignored ? " COLLATE NOCASE" : "");
}

// The condition that leaves records with an empty key value out of the key.
std::string NotEmptySql(const Key& key) {
  std::string out;
  for (int field : key.components) {
    const std::string column = ColumnName(*key.table, field);
    if (!out.empty()) out += " OR ";
    // Joined by OR, so a record is left out only when every component is empty: blank text or
    // zero.
    out += IsText(*key.table, field) ? "rtrim(" + column + ") <> ''" : column + " <> 0";
  }
  // AND binds tighter than OR, so without the parentheses SelectByKeySql's added condition would
  // join the last component alone.
  return key.components.size() > 1 ? "(" + out + ")" : out;
}

std::string ComponentsSql(const Key& key) {
  std::string out;
  for (int field : key.components) out += (out.empty() ? "" : ", ") + ComponentSql(key, field);
  return out;
}

std::string SelectList(const Table& table) {
  // The rowid takes result column 0, so field number n is read from result column n.
  std::string out = "SELECT rowid";
  for (size_t i = 1; i <= table.declaration().record->fields.size(); ++i) {
    out += ", " + ColumnName(table, static_cast<int>(i));
  }
  return out + " FROM " + table.tableName();
}

// SQL text as SQLite keeps it, compared without regard to letter case and to
// the amount of white space.
std::string Normalized(std::string_view sql) {
  std::string out;
  bool space = false;
  for (char c : sql) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A space is only noted here and written before the next visible character, which drops
      // white space at both ends.
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Finalizes its statement on whichever path a check returns. Prepare is meant for one call per
// object, as a second would overwrite the handle without finalizing it.
class Query {
 public:
  ~Query() {
    if (statement_ != nullptr) SqlFinalize(statement_);
  }
  int Prepare(sqlite3* db, const std::string& sql) { return SqlPrepare(db, sql, &statement_); }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

DriverError CheckColumns(sqlite3* db, const Table& table) {
  Query columns;
  int code = columns.Prepare(db, "SELECT name, type FROM pragma_table_info(?1)");
  if (code != SQLITE_OK) return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
  SqlBindText(columns.get(), 1, table.tableName());
  const auto& fields = table.declaration().record->fields;
  size_t count = 0;
  std::string mismatch;
  while ((code = SqlStep(columns.get())) == SQLITE_ROW) {
    ++count;
    const std::string_view name = SqlColumnText(columns.get(), 0);
    const std::string_view type = SqlColumnText(columns.get(), 1);
    // The loop goes on after a mismatch so that `count` ends as the real number of columns, while
    // the first mismatch is the one reported. Columns beyond the declared ones have no field to
    // compare with.
    if (!mismatch.empty() || count > fields.size()) continue;
    const std::string expectedName = ColumnName(table, static_cast<int>(count));
    const std::string expectedType = ColumnType(fields[count - 1]);
    if (!SameNameIgnoringCase(name, expectedName) || !SameNameIgnoringCase(type, expectedType)) {
      mismatch = "column " + std::to_string(count) + " is " + std::string(name) + " " +
                 std::string(type) + ", declared " + expectedName + " " + expectedType;
    }
  }
  if (code != SQLITE_DONE) return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
  if (count == 0) return Fail(DRIVER_FILE_NOT_FOUND);
  // Reached when the columns compared all agree but the numbers differ, as with 5 columns in the
  // file and 3 declared.
  if (mismatch.empty() && count != fields.size()) {
    mismatch =
        "it has " + std::to_string(count) + " columns, declared " + std::to_string(fields.size());
  }
  if (!mismatch.empty()) {
    return Fail(DRIVER_TABLE_MISMATCH,
                "Table " + table.tableName() + " does not match its declaration: " + mismatch);
  }
  return DRIVER_OK;
}

DriverError CheckKeys(sqlite3* db, const Table& table) {
  Query index;
  int code = index.Prepare(db,
                           "SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = ?1 "
                           "AND tbl_name = ?2 COLLATE NOCASE");
  if (code != SQLITE_OK) return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
  for (const Key* key : table.declaration().keys) {
    // The statement still stands on the previous key's row, and SQLite refuses new bindings until
    // it is reset.
    SqlReset(index.get());
    SqlBindText(index.get(), 1, key->label);
    SqlBindText(index.get(), 2, table.tableName());
    code = SqlStep(index.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE)
      return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
    // The index must have been created with the text that CreateIndexSql gives now, apart from
    // letter case and white space runs. Any other change to that text makes existing files fail
    // here.
    if (code == SQLITE_DONE ||
        Normalized(SqlColumnText(index.get(), 0)) != Normalized(CreateIndexSql(*key))) {
      return Fail(DRIVER_KEY_MUST_BE_REBUILT);
    }
  }
  return DRIVER_OK;
}

}  // namespace

std::string ColumnName(const Table& table, int field) {
  const std::string_view name = Field(table, field).name;
  const size_t colon = name.find(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

std::string CreateTableSql(const Table& table) {
  std::string out = "CREATE TABLE " + table.tableName() + " (";
  const auto& fields = table.declaration().record->fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const bool text = fields[i].kind == FieldKind::Text;
    // NOT NULL matters to the keys as well: a NULL would make the comparisons with '' and 0 yield
    // NULL instead of true or false.
    out += (i == 0 ? "" : ", ") + ColumnName(table, static_cast<int>(i + 1)) + " " +
           ColumnType(fields[i]) + " NOT NULL DEFAULT " + (text ? "''" : "0");
  }
  return out + ")";
}

std::string CreateIndexSql(const Key& key) {
  std::string out =
      std::string("CREATE ") + (key.duplicates == Duplicates::Allowed ? "" : "UNIQUE ") + "INDEX " +
      Quoted(key.label) + " ON " + key.table->tableName() + " (" + ComponentsSql(key) + ")";
  if (key.emptyValues == EmptyValues::LeftOut) out += " WHERE " + NotEmptySql(key);
  return out;
}

std::string DropIndexSql(const Key& key) {
  return "DROP INDEX IF EXISTS " + Quoted(key.label);
}

std::string SelectInRecordOrderSql(const Table& table) {
  // The bound is inclusive: binding 5 starts at record 5, or at the next higher one if 5 is gone.
  return SelectList(table) + " WHERE rowid >= ?1 ORDER BY rowid";
}

std::string SelectAtPositionSql(const Table& table) {
  return SelectList(table) + " WHERE rowid = ?1";
}

std::string SelectByKeySql(const Key& key) {
  std::string values;
  for (size_t i = 1; i <= key.components.size(); ++i) {
    values += (i == 1 ? "?" : ", ?") + std::to_string(i);
  }
  const bool single = key.components.size() == 1;
  // Several components are compared as one row value, left to right. For a text A and a number B
  // this gives (rtrim(A), B) >= (?1, ?2), so starting from ('K', 5) finds ('K', 7) and ('L', 1)
  // but not ('K', 4).
  std::string where = (single ? ComponentsSql(key) : "(" + ComponentsSql(key) + ")") +
                      " >= " + (single ? values : "(" + values + ")");
  // SQLite uses a partial index only when the query implies the index's own condition, so that
  // condition is repeated here word for word.
  if (key.emptyValues == EmptyValues::LeftOut) where = NotEmptySql(key) + " AND " + where;
  // The rowid settles the order of records that share a key value.
  return SelectList(*key.table) + " WHERE " + where + " ORDER BY " + ComponentsSql(key) + ", rowid";
}

DriverError CheckTableExists(sqlite3* db, const Table& table) {
  Query exists;
  int code = exists.Prepare(db, "SELECT 1 FROM pragma_table_info(?1)");
  if (code != SQLITE_OK) return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
  SqlBindText(exists.get(), 1, table.tableName());
  // One row is enough to show that the table exists; its columns are not compared.
  code = SqlStep(exists.get());
  if (code == SQLITE_ROW) return DRIVER_OK;
  if (code == SQLITE_DONE) return Fail(DRIVER_FILE_NOT_FOUND);
  return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
}

DriverError CheckTable(sqlite3* db, const Table& table) {
  // Columns come first, so a missing table is reported as a file not found and not as a key to
  // rebuild.
  if (DriverError failure = CheckColumns(db, table)) return failure;
  return CheckKeys(db, table);
}
