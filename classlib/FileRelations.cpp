/*
 * Walks the graph of related tables to count uses on and off through their file managers. RelSetUp
 * makes the row list that the adding functions need, and RelOpenAll and RelCloseAll then recurse
 * through the rows. Visit stops the recursion at managers the walk has already reached, by
 * comparing LASTTOUCHED with the shared lastWalk, so one walk must finish before another begins.
 */
#include "classlib/FileRelations.h"

#include "classlib/FileAccess.h"
#include "classlib/Level.h"

namespace {

// Walks are numbered in one sequence for every relation manager.
int32_t lastWalk = 0;

}  // namespace

void RelSetUp(FileRelations& relations, FileAccess& file, uint8_t useLogout) {
  relations.ME = &file;
  relations.RELATIONS = std::make_unique<std::vector<RelationRow>>();
  relations.USELOGOUT = useLogout;
}

void RelAddRelatedWithRules(FileRelations& relations, FileRelations* related, uint8_t updateMode,
                            uint8_t deleteMode, const Key* relatedKey) {
  RelationRow& row = relations.RELATIONS->emplace_back();
  row.FILE = related;
  row.FIELDS = std::make_unique<std::vector<LinkFieldPair>>();
  row.HISKEY = relatedKey;
  row.UPDATEMODE = updateMode;
  row.DELETEMODE = deleteMode;
}

void RelAddLinkFields(FileRelations& relations, char* thisField, size_t thisSize,
                      char* relatedField, size_t relatedSize) {
  // Needs a last row made by RelAddRelatedWithRules; one made by RelAddRelated has no FIELDS list
  // to append to.
  relations.RELATIONS->back().FIELDS->push_back({thisField, thisSize, relatedField, relatedSize});
}

void RelAddRelated(FileRelations& relations, FileRelations* related) {
  relations.RELATIONS->emplace_back().FILE = related;
}

void FileRelations::RelShutDownBase() {
  if (!RELATIONS) return;
  for (RelationRow& row : *RELATIONS) row.FIELDS.reset();
  RELATIONS.reset();
}

bool FileRelations::Visit(uint8_t nested) {
  if (nested == 0) {
    // If A and B name each other and this makes the walk 7, A and then B are marked 7, and B's
    // call back to A returns false.
    ++lastWalk;
  } else if (LASTTOUCHED == lastWalk) {
    return false;
  }
  LASTTOUCHED = lastWalk;
  return true;
}

uint8_t FileRelations::RelOpenAll(uint8_t nested) {
  if (!Visit(nested)) return LEVEL_BENIGN;
  uint8_t result = ME->FileOpen();
  // Only the table that starts the walk is forced open on disk; the related ones are left to their
  // own LAZYOPEN setting.
  if (result == LEVEL_BENIGN && nested == 0) result = ME->FileEnsureOpen();
  if (RELATIONS) {
    for (RelationRow& row : *RELATIONS) {
      if (result != LEVEL_BENIGN) break;
      result = row.FILE->RelOpenAll(1);
    }
  }
  return result;
}

uint8_t FileRelations::RelCloseAll(uint8_t nested) {
  if (!Visit(nested)) return LEVEL_BENIGN;
  uint8_t result = ME->FileClose();
  if (RELATIONS) {
    for (RelationRow& row : *RELATIONS) {
      if (result != LEVEL_BENIGN) break;
      result = row.FILE->RelCloseAll(1);
    }
  }
  return result;
}
