/*
 * Builds a table's file and table names from its declared name and checks the whole declaration
 * before anything can use it. The constructor splits the name at the separator, completes the file
 * name, and then has Check go through attributes, fields and keys. The first rule broken aborts
 * the process. Later code relies on this: SQL is built from names and field numbers without
 * testing them again.
 */
#include "driver/Table.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "driver/Instance.h"

namespace {

constexpr std::string_view kSeparator = "\\!";
constexpr std::string_view kDefaultExtension = ".RDB";

[[noreturn]] void DeclarationError(const char* table, const char* what) {
  std::fprintf(stderr, "Table declaration %s: %s\n", table, what);
  std::abort();
}

// Table and column names go into SQL text unquoted, so just ASCII letters, digits and underscores
// pass, with no digit in front: "CARD_2" passes, "2CARD" does not.
bool IsColumnName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

size_t NumberLength(FieldKind kind) {
  return kind == FieldKind::Byte ? 1 : kind == FieldKind::Short ? 2 : 4;
}

// The data file's name: ".RDB" is added when its last part has no extension.
std::string FileName(std::string_view file) {
  // Dots in directory names must not count as an extension: "data.d/MORVANE" becomes
  // "data.d/MORVANE.RDB".
  const size_t slash = file.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? file : file.substr(slash + 1);
  std::string name(file);
  if (last.find('.') == std::string_view::npos) name += kDefaultExtension;
  return name;
}

void Check(const Table& table) {
  const TableDeclaration& d = table.declaration();
  if ((d.attributes & TABLE_ENCRYPTED) == 0) DeclarationError(d.name, "every table is encrypted");
  if (d.record == nullptr || d.buffer == nullptr || d.ownerPasswordSetting == nullptr) {
    DeclarationError(d.name, "record type, record buffer and password setting are required");
  }
  if (d.record->fields.empty()) DeclarationError(d.name, "a record needs fields");
  for (const FieldDescriptor& field : d.record->fields) {
    // A number's declared length must equal its kind's width; a text may have any length that fits
    // in the record.
    const bool sized = field.kind == FieldKind::Text || field.length == NumberLength(field.kind);
    if (field.kind == FieldKind::Other || !sized || field.offset + field.length > d.record->size) {
      DeclarationError(d.name, "fields are texts or whole numbers inside the record");
    }
  }
  for (size_t i = 1; i <= d.record->fields.size(); ++i) {
    const std::string_view name = d.record->fields[i - 1].name;
    const size_t colon = name.find(':');
    if (!IsColumnName(colon == std::string_view::npos ? name : name.substr(colon + 1))) {
      DeclarationError(d.name, "a field name must make a column name");
    }
  }
  for (const Key* key : d.keys) {
    // Keys are matched by the table's address, so a key must point at this very object.
    if (key->table != &table || key->components.empty())
      DeclarationError(d.name, "a key of another table");
    for (int component : key->components) {
      // A negative component would sort descending, which no index here does.
      if (component < 0) DeclarationError(d.name, "keys sort ascending only");
      // Field numbers start at 1, so a record of 4 fields allows 1 to 4. The lookup in
      // TableSchema.cpp subtracts one and indexes without a check of its own.
      if (component == 0 || static_cast<size_t>(component) > d.record->fields.size()) {
        DeclarationError(d.name, "key components are field numbers of the record");
      }
    }
  }
}

}  // namespace

Table::Table(const TableDeclaration& declaration)
    : declaration_(declaration), instances_(std::make_unique<TableInstances>()) {
  const std::string_view name = declaration.name;
  const size_t separator = name.find(kSeparator);
  // Both parts must be non-empty. In "MORVANE\!CCT" the separator is at 7 and is 2 long, so the
  // table name starts at 9.
  if (separator == std::string_view::npos || separator == 0 ||
      separator + kSeparator.size() == name.size()) {
    DeclarationError(declaration.name, "the name is FILE\\!TABLE");
  }
  fileName_ = FileName(name.substr(0, separator));
  tableName_ = std::string(name.substr(separator + kSeparator.size()));
  if (!IsColumnName(tableName_))
    DeclarationError(declaration.name, "the table name must make an SQL name");
  // Runs last, since it reads the declaration through the table, whose members must be set by
  // then.
  Check(*this);
}

// Defined here, where Instance.h makes TableInstances a complete type, as destroying the
// unique_ptr needs.
Table::~Table() = default;
