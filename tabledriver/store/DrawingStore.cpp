/*
 * Moves the driver's lists between pKbxSystem and dictionaries of the drawing, where an alias, a
 * table definition or a link definition is one Xrecord. A save fills an ItemChain, makes an
 * unowned Xrecord from it and then swaps it in; a load reads the items back by position, so writer
 * and reader of a record must change together. Aliases and links replace their whole dictionary,
 * table definitions one key at a time. Loading aliases or links empties the list in pKbxSystem
 * first, so pointers to its nodes do not survive a load.
 */
#include "tabledriver/store/DrawingStore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/win/CodePage.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

using ov::ResBufPtr;

// Builds a chain of data items, appending at the tail.
class ItemChain {
 public:
  // A null text is stored as an empty one, so the items after it keep the positions the loaders
  // count on.
  void text(int code, const char* value) { append(acutBuildList(code, value ? value : "", 0)); }
  // Keeps the low 16 bits of the value: 40000 goes in as -25536 and is read back as that.
  void shortValue(int code, int value) {
    append(acutBuildList(code, static_cast<int>(static_cast<short>(value)), 0));
  }
  // Takes ownership of rb and of what hangs behind it, so a ready chain of several items can be
  // added in one call. A null is skipped.
  void append(resbuf* rb) {
    if (!rb) return;
    if (!head_) {
      head_.reset(rb);
    } else {
      ov::rbLast(head_.get())->rbnext = rb;
    }
  }
  const resbuf* get() const { return head_.get(); }

 private:
  ResBufPtr head_;
};

// The data items of an object's list from its first group-1 item on.
const resbuf* firstTextItem(const resbuf* list) {
  // An object's list opens with groups such as its name, type and handle, which have to be passed
  // over. This relies on a record's data starting with a group-1 text, as the records written here
  // do.
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 1) return rb;
  return nullptr;
}

// An item that is not a text reads as empty; the callers still step past it, so one bad field does
// not shift those behind it.
std::string itemText(const resbuf* rb) {
  if (!rb || rbValueKind(rb->restype) != RbValue::String || !rb->resval.rstring) return std::string();
  return rb->resval.rstring;
}

int itemShort(const resbuf* rb) {
  if (!rb) return 0;
  switch (rbValueKind(rb->restype)) {
    case RbValue::Short:
      return rb->resval.rint;
    case RbValue::Long:
      // Cut to the 16 bits that shortValue writes: 65535 becomes -1.
      return static_cast<short>(rb->resval.rlong);
    default:
      return 0;
  }
}

// Erases objects made for a save that did not complete.
void eraseAll(const std::vector<std::pair<std::string, std::array<std::int64_t, 2>>>& made) {
  // acdbEntDel toggles, so a second call on the same name would bring the object back. A list must
  // therefore pass through here once.
  for (const auto& entry : made) {
    ads_name name = {entry.second[0], entry.second[1]};
    acdbEntDel(name);
  }
}

// Makes a new dictionary holding the records and puts it in place of the
// named-object dictionary's entry; 0, or 1 with nothing changed.
int replaceWholeDictionary(const char* dictionaryName,
                           const std::vector<std::pair<std::string, std::array<std::int64_t, 2>>>& made) {
  ads_name dict;
  // The records have no owner until they are added to the dictionary, so a failure at this point
  // has to erase them one by one.
  if (MakeDictionary(dict) != RTNORM) {
    eraseAll(made);
    return 1;
  }
  for (const auto& [key, record] : made) {
    ads_name name = {record[0], record[1]};
    // acdbDictAdd refuses a key that is already there, so the first record of a key stays. The
    // refused one would be left without an owner and is erased.
    if (acdbDictAdd(dict, key.c_str(), name) != RTNORM) acdbEntDel(name);  // a second record of one key
  }
  ads_name nod;
  if (acdbNamedObjDict(nod) != RTNORM || ReplaceDictionaryEntry(nod, dictionaryName, dict) != RTNORM) {
    // The records belong to the new dictionary by now, so that is the one object to erase.
    // ReplaceDictionaryEntry has kept the stored entry.
    acdbEntDel(dict);
    return 1;
  }
  return 0;
}

using MadeRecords = std::vector<std::pair<std::string, std::array<std::int64_t, 2>>>;

// A failure erases all records in made, not just the current one, so the caller has nothing to
// clean up and must stop using made.
bool makeRecord(MadeRecords& made, const std::string& key, const ItemChain& items) {
  ads_name name;
  if (MakeXrecord(items.get(), name) != RTNORM) {
    eraseAll(made);
    return false;
  }
  made.emplace_back(key, std::array<std::int64_t, 2>{name[0], name[1]});
  return true;
}

// Reads a quoted or bare token of a column line; a doubled quote inside
// quotes is one quote.
bool nextToken(const std::string& line, std::size_t& i, std::string& token) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i >= line.size()) return false;
  token.clear();
  // A bare token runs to the next blank and keeps a quote inside it. The numbers of a column line
  // are read this way.
  if (line[i] != '"') {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
    return true;
  }
  // An empty pair of quotes still counts as a token, which keeps empty fields in their place.
  // Without a closing quote the rest of the line becomes the token.
  for (++i; i < line.size(); ++i) {
    if (line[i] != '"') {
      token += line[i];
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '"') {
      token += '"';
      ++i;
      continue;
    }
    ++i;
    break;
  }
  return true;
}

// The reverse of nextToken: 5" bolt is written as "5"" bolt", and an empty text as a pair of
// quotes.
std::string quotedField(const CString& text) {
  std::string out = "\"";
  for (const char* p = text.GetString(); *p; ++p) {
    out += *p;
    if (*p == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace

// ---- lookups -------------------------------------------------------------------------

DsmAlias* FindAlias(const char* dsm, const char* alias) {
  return Guarded("FindAlias", nullptr, [&]() -> DsmAlias* {
    if (!pKbxSystem || !dsm || !*dsm || !alias || !*alias) return nullptr;
    for (DsmAlias* a = pKbxSystem->pAliases; a; a = a->next)
      if (SameName(a->dsmName, dsm) && SameName(a->aliasName, alias)) return a;
    return nullptr;
  });
}

DsmAlias* FindAliasByDatabase(const char* dsm, const char* database) {
  return Guarded("FindAliasByDatabase", nullptr, [&]() -> DsmAlias* {
    if (!pKbxSystem || !dsm || !*dsm || !database || !*database) return nullptr;
    for (DsmAlias* a = pKbxSystem->pAliases; a; a = a->next)
      if (SameName(a->dsmName, dsm) && SameName(a->databaseName, database)) return a;
    return nullptr;
  });
}

// Ignores the module, so when several modules have an alias of this name, the node nearest to
// first wins.
DsmAlias* FindAliasByName(DsmAlias* first, const char* alias) {
  return Guarded("FindAliasByName", nullptr, [&]() -> DsmAlias* {
    if (!alias || !*alias) return nullptr;
    for (DsmAlias* a = first; a; a = a->next)
      if (SameName(a->aliasName, alias)) return a;
    return nullptr;
  });
}

DsmLinkDef* FindLinkDef(DsmLinkDef* first, const char* link) {
  return Guarded("FindLinkDef", nullptr, [&]() -> DsmLinkDef* {
    static DsmLinkDef* lastFound = nullptr;
    if (!link || !*link) return nullptr;
    for (DsmLinkDef* d = first; d; d = d->next)
      if (SameName(d->linkName, link)) return lastFound = d;
    return nullptr;
  });
}

KbxDsmModule* FindDsmModule(const char* name) {
  return Guarded("FindDsmModule", nullptr, [&]() -> KbxDsmModule* {
    if (!pKbxSystem || !name || !*name) return nullptr;
    for (KbxDsmModule* m = pKbxSystem->pModules; m; m = m->next)
      if (SameName(m->moduleName, name)) return m;
    return nullptr;
  });
}

// ---- alias registry ------------------------------------------------------------------

int SaveAliasRegistry(const char* dictionaryName) {
  if (!pKbxSystem) return 1;
  DocumentLock lock;
  MadeRecords made;
  // An empty list is no error: the stored registry is then replaced by an empty dictionary.
  for (const DsmAlias* a = pKbxSystem->pAliases; a; a = a->next) {
    ItemChain items;
    // LoadAliasRegistry expects four texts, two shorts and then any number of table names. Another
    // order would misread the drawings already stored.
    items.text(1, a->dsmName);
    items.text(1, a->aliasName);
    items.text(1, a->databaseName);
    items.text(1, a->description);
    items.shortValue(170, a->aliasFlags);
    items.shortValue(170, a->aliasFlags2);
    // Stored last table first (the layout drawings already hold).
    std::vector<std::string> names;
    for (POSITION p = a->tables.GetHeadPosition(); p;) names.emplace_back(a->tables.GetNext(p).GetString());
    for (auto it = names.rbegin(); it != names.rend(); ++it) items.text(1, it->c_str());
    // The key is the alias name without its module. makeRecord has cleaned up on failure, so
    // returning is enough.
    if (!makeRecord(made, a->aliasName.GetString(), items)) return 1;
  }
  return replaceWholeDictionary(dictionaryName, made);
}

int LoadAliasRegistry(const char* dictionaryName, int create) {
  if (!pKbxSystem) return 0;
  DocumentLock lock;
  // Emptied before the dictionary is looked up, so aliases that were not saved are gone even when
  // 0 is returned.
  FreeAliasList(&pKbxSystem->pAliases);
  if (!OpenNodDictionary(dictionaryName, create)) return 0;
  // A local copy, because curDict is shared and another OpenNodDictionary call resets it.
  ads_name dict = {pKbxSystem->curDict[0], pKbxSystem->curDict[1]};
  // The 1 rewinds the dictionary's iteration and 0 continues it, so the loop body must not start
  // another walk of this dictionary. rb points into the current entry and is invalid once reset
  // has run.
  for (ResBufPtr entry(acdbDictNext(dict, 1)); entry; entry.reset(acdbDictNext(dict, 0))) {
    const resbuf* rb = firstTextItem(entry.get());
    if (!rb) continue;
    std::string fields[4];
    // rb stays where this loop ends, so the flags are items five and six and the table names start
    // at the seventh. A short record leaves the remaining fields empty or 0.
    for (int i = 0; i < 4 && rb; ++i, rb = rb->rbnext) fields[i] = itemText(rb);
    int flags[2] = {0, 0};
    for (int i = 0; i < 2 && rb; ++i, rb = rb->rbnext) flags[i] = static_cast<short>(itemShort(rb));
    if (fields[0].empty()) continue;
    // A later entry with the same module and alias refills the node of the earlier one, which is
    // why its tables are emptied below. New nodes go in front, so the list runs against the
    // dictionary's order.
    DsmAlias* alias = FindAlias(fields[0].c_str(), fields[1].c_str());
    if (!alias) {
      alias = new DsmAlias;
      alias->next = pKbxSystem->pAliases;
      pKbxSystem->pAliases = alias;
    }
    alias->dsmName = fields[0].c_str();
    alias->aliasName = fields[1].c_str();
    alias->databaseName = fields[2].c_str();
    alias->description = fields[3].c_str();
    alias->extraText = "";
    alias->aliasFlags = flags[0];
    alias->aliasFlags2 = flags[1];
    alias->reserved = 0;
    delete alias->pKernelData;
    alias->pKernelData = nullptr;
    alias->tables.RemoveAll();
    // Stored last first: each name goes in front, giving the original order.
    for (; rb && rb->restype == 1; rb = rb->rbnext) alias->tables.AddHead(itemText(rb).c_str());
  }
  return 1;
}

// ---- table definitions -----------------------------------------------------------------

std::string TableDefinitionKey(const DsmAlias& alias, const char* table) {
  return std::string(alias.dsmName.GetString()) + "+" + alias.aliasName.GetString() + "+" +
         (table ? table : "");
}

bool HoldsKeySeparator(const char* aliasName) {
  return aliasName && std::string_view(aliasName).find_first_of("+$") != std::string_view::npos;
}

bool IsStorableAliasName(const char* aliasName) {
  return aliasName && !HoldsKeySeparator(aliasName) && AcDbDictionary::ovIsValidKey(aliasName);
}

std::string FormatColumnLine(const DsmColumnDef& c) {
  char numbers[64];
  // Four numbers of at most 11 characters, five spaces and the terminator need 50 bytes, so 64 are
  // enough.
  std::snprintf(numbers, sizeof numbers, " %d %d %d %d ", c.fieldType, static_cast<int>(c.width),
                static_cast<int>(c.decimals), c.flags);
  // Ten tokens, which ParseColumnLine counts from 0 to 9: name, text, type, width, decimals,
  // flags, three texts and the default value. An example is "DIA" "Diameter" 3 10 2 0 "" "" ""
  // "5".
  return quotedField(c.columnName) + " " + quotedField(c.columnText) + numbers + quotedField(c.text1) + " " +
         quotedField(c.text2) + " " + quotedField(c.text3) + " " + quotedField(c.defaultValue);
}

DsmColumnDef* ParseColumnLine(const std::string& line) {
  std::vector<std::string> tokens;
  std::string token;
  for (std::size_t i = 0; nextToken(line, i, token);) tokens.push_back(token);
  if (tokens.empty() || tokens[0].empty()) return nullptr;
  // Tokens missing at the end take defaults, so a shorter line still loads: a name alone gives a
  // text column of the default width. The pointer returned is into tokens and lives no longer than
  // that vector.
  auto text = [&](std::size_t i) { return i < tokens.size() ? tokens[i].c_str() : ""; };
  auto number = [&](std::size_t i, int fallback) {
    return i < tokens.size() ? ParseInt32(tokens[i].c_str()) : fallback;
  };
  DsmColumnDef* c = nullptr;
  // Numbers out of range are cut and not refused: 300 decimals become 44.
  NewColumnDef(&c, text(0), text(1), number(2, KBX_FIELDTYPE_TEXT),
               static_cast<short>(number(3, FieldTypeDefaultWidth(KBX_FIELDTYPE_TEXT))),
               static_cast<unsigned char>(number(4, 0)), number(5, 0), text(9));
  c->text1 = text(6);
  c->text2 = text(7);
  c->text3 = text(8);
  return c;
}

int WriteTableDefinition(const char* dictionaryName, const DsmAlias& alias, const char* table,
                         const char* description, const DsmColumnDef* columns) {
  DocumentLock lock;
  ads_name dict;
  if (!OpenNamedDictionary(dict, dictionaryName, 1)) return 0;
  ItemChain items;
  // The three names come first, then the description and one line per column. DeleteTableStorage
  // compares the names, ReadTableDefinition steps over them.
  items.text(1, alias.dsmName);
  items.text(1, alias.aliasName);
  items.text(1, table);
  items.text(1, description);
  for (const DsmColumnDef* c = columns; c; c = c->next) items.text(1, FormatColumnLine(*c).c_str());
  ads_name record;
  if (MakeXrecord(items.get(), record) != RTNORM) return 0;
  if (ReplaceDictionaryEntry(dict, TableDefinitionKey(alias, table).c_str(), record) != RTNORM) {
    // The record got no owner, so it would stay behind in the drawing if it were not erased here.
    acdbEntDel(record);
    return 0;
  }
  return 1;
}

DsmColumnDef* ReadTableDefinition(CString* description, CStringList* columnNames, const char* dictionaryName,
                                  const DsmAlias& alias, const char* table) {
  // Cleared before anything can fail, so a null result leaves no texts of an earlier call. Null
  // also comes back for a table stored without columns, but the description is filled then.
  if (description) *description = "";
  if (columnNames) columnNames->RemoveAll();
  DocumentLock lock;
  ads_name dict;
  if (!OpenNamedDictionary(dict, dictionaryName, 0)) return nullptr;
  ResBufPtr entry(acdbDictSearch(dict, TableDefinitionKey(alias, table).c_str(), 0));
  if (!entry) return nullptr;
  const resbuf* rb = firstTextItem(entry.get());
  for (int i = 0; i < 3 && rb && rb->restype == 1; ++i) rb = rb->rbnext;
  if (rb && rb->restype == 1) {
    if (description) *description = itemText(rb).c_str();
    rb = rb->rbnext;
  }
  DsmColumnDef* head = nullptr;
  // tail is the address of the link to fill next, so the columns keep the order of their lines.
  DsmColumnDef** tail = &head;
  for (; rb && rb->restype == 1; rb = rb->rbnext) {
    DsmColumnDef* column = ParseColumnLine(itemText(rb));
    // A line without a name is left out of the chain and of columnNames alike, so the two stay in
    // step.
    if (!column) continue;
    if (columnNames) columnNames->AddTail(column->columnName);
    *tail = column;
    tail = &column->next;
  }
  return head;
}

DsmTableDef* ReadTableDefinitionNode(const char* dictionaryName, const DsmAlias& alias, const char* table) {
  CString description;
  // Nothing stored still gives a node, with null columns. The caller owns the node together with
  // the columns hung on it.
  DsmColumnDef* columns = ReadTableDefinition(&description, nullptr, dictionaryName, alias, table);
  DsmTableDef* def = nullptr;
  NewTableDef(&def, table, description);
  def->tableFlag = 0;
  def->columns = columns;
  return def;
}

int DeleteTableStorage(const char* dictionaryName, const DsmAlias& alias, const char* table) {
  DocumentLock lock;
  ads_name dict;
  if (!OpenNamedDictionary(dict, dictionaryName, 0)) return 1;
  const bool wholeAlias = !table || !*table;
  // The keys are gathered first and removed afterwards, so no entry disappears in the middle of
  // the search. The names inside each record decide, so no key has to be split.
  std::vector<std::string> doomed;
  for (const std::string& key : DictionaryKeys(dict)) {
    ResBufPtr entry(acdbDictSearch(dict, key.c_str(), 0));
    const resbuf* rb = firstTextItem(entry.get());
    std::string parts[3];
    for (int i = 0; i < 3 && rb; ++i, rb = rb->rbnext) parts[i] = itemText(rb);
    if (SameName(parts[0].c_str(), alias.dsmName) && SameName(parts[1].c_str(), alias.aliasName) &&
        (wholeAlias || SameName(parts[2].c_str(), table)))
      doomed.push_back(key);
  }
  for (const std::string& key : doomed) RemoveDictionaryEntry(dict, key.c_str());
  return 1;
}

int DeleteColumnStorage(const char* dictionaryName, const DsmAlias& alias, const char* table,
                        const CStringList& columnNames) {
  CString description;
  DsmColumnDef* columns = ReadTableDefinition(&description, nullptr, dictionaryName, alias, table);
  // Null means no definition or one without columns; either way there is nothing to take out.
  if (!columns) return 1;
  // link is the address of the pointer that leads to the current column, so removing the first one
  // is no special case. After a removal it stays put, as it already leads to the next column.
  DsmColumnDef** link = &columns;
  while (*link) {
    if (columnNames.Find((*link)->columnName)) {
      DsmColumnDef* doomed = *link;
      *link = doomed->next;
      delete doomed;
      continue;
    }
    link = &(*link)->next;
  }
  // The write replaces the whole record, so the description read above has to go back too. If no
  // column remains, the definition stays stored without any.
  WriteTableDefinition(dictionaryName, alias, table, description, columns);
  FreeColumnDefs(&columns);
  return 1;
}

int EnsureTableDefinition(DsmTableDef** slot, const char* table, const char* description,
                          const KbxRecordLine* firstLine) {
  // Tested before a node is made, so without a recordset the slot stays as it was.
  if (!firstLine) return 0;
  if (!*slot) NewTableDef(slot, table, description);
  // Fills gaps only: a name, a description or a nonzero flag that is already there stays. The
  // columns are merged in either case.
  if ((*slot)->tableName.IsEmpty()) (*slot)->tableName = table;
  if ((*slot)->description.IsEmpty()) (*slot)->description = description;
  if ((*slot)->tableFlag == 0) (*slot)->tableFlag = 1;
  MergeRecordsetColumns(&(*slot)->columns, firstLine);
  return 1;
}

int NextNumericKey(const ads_name dict) {
  // Starting at -1 makes an empty dictionary answer 0. Entries numbered 0, 7 and 3 give 8; gaps
  // are not reused.
  int largest = -1;
  for (ResBufPtr entry(acdbDictNext(dict, 1)); entry; entry.reset(acdbDictNext(dict, 0))) {
    for (const resbuf* rb = entry.get(); rb; rb = rb->rbnext) {
      if (rb->restype != 2) continue;
      largest = std::max(largest, ParseInt32(itemText(rb).c_str()));
      break;
    }
  }
  return largest + 1;
}

DsmTableDef* CopyTableDefinition(const DsmTableDef& definition) {
  auto* copy = new DsmTableDef(definition);
  // With next cleared and a column chain of its own, the copy can be linked elsewhere and freed
  // apart from the source.
  copy->next = nullptr;
  copy->columns = CopyColumnDefs(definition.columns);
  return copy;
}

resbuf* TableDefinitionsToList(const DsmTableDef* definitions) {
  ItemChain list;
  list.append(acutNewRb(RTLB));
  for (const DsmTableDef* t = definitions; t; t = t->next) {
    // The columns follow the table's first three items directly, without a list around them:
    // (("BOLTS" "" 1 ("DIA" "Diameter" 3 10 2 0 "" "" "" ""))).
    list.append(acutNewRb(RTLB));
    list.text(RTSTR, t->tableName);
    list.text(RTSTR, t->description);
    list.append(acutBuildList(RTSHORT, t->tableFlag, 0));
    if (!t->columns) list.append(acutNewRb(RTNIL));
    for (const DsmColumnDef* c = t->columns; c; c = c->next) {
      list.append(acutNewRb(RTLB));
      list.text(RTSTR, c->columnName);
      list.text(RTSTR, c->columnText);
      list.append(acutBuildList(RTSHORT, c->fieldType, RTSHORT, static_cast<int>(c->width), RTSHORT,
                                static_cast<int>(c->decimals), RTLONG, c->flags, 0));
      list.text(RTSTR, c->text1);
      list.text(RTSTR, c->text2);
      list.text(RTSTR, c->text3);
      list.text(RTSTR, c->defaultValue);
      list.append(acutNewRb(RTLE));
    }
    list.append(acutNewRb(RTLE));
  }
  list.append(acutNewRb(RTLE));
  // The chain is freed with the local ItemChain, so the caller gets a duplicate and has to release
  // it.
  return ov::rbDuplicate(list.get());
}

// ---- link definitions ------------------------------------------------------------------

int SaveLinkDefinitions(const char* dictionaryName) {
  if (!pKbxSystem) return 1;
  DocumentLock lock;
  MadeRecords made;
  for (const DsmLinkDef* d = pKbxSystem->pLinkDefs; d; d = d->next) {
    ItemChain items;
    // Five texts that LoadLinkDefinitions reads back by position. The link name is also the key,
    // so a name that occurs twice is stored once, from the node nearest the head.
    items.text(1, d->linkName);
    items.text(1, d->dsmName);
    items.text(1, d->aliasName);
    items.text(1, d->tableName);
    items.text(1, d->keyColumn);
    if (!makeRecord(made, d->linkName.GetString(), items)) return 1;
  }
  return replaceWholeDictionary(dictionaryName, made);
}

int LoadLinkDefinitions(const char* dictionaryName, int create) {
  if (!pKbxSystem) return 0;
  DocumentLock lock;
  FreeLinkDefList(&pKbxSystem->pLinkDefs);
  ads_name dict;
  if (!OpenNamedDictionary(dict, dictionaryName, create)) return 0;
  for (ResBufPtr entry(acdbDictNext(dict, 1)); entry; entry.reset(acdbDictNext(dict, 0))) {
    const resbuf* rb = firstTextItem(entry.get());
    std::string fields[5];
    for (int i = 0; i < 5 && rb; ++i, rb = rb->rbnext) fields[i] = itemText(rb);
    // This also passes over entries without a text item, as their fields stay empty.
    if (fields[0].empty()) continue;
    DsmLinkDef* def = FindLinkDef(pKbxSystem->pLinkDefs, fields[0].c_str());
    if (!def) {
      def = new DsmLinkDef;
      // Each new node goes in front, so the list runs against the dictionary's order;
      // LinkDefinitionsToList turns it round again.
      def->next = pKbxSystem->pLinkDefs;
      pKbxSystem->pLinkDefs = def;
    }
    def->linkName = fields[0].c_str();
    def->dsmName = fields[1].c_str();
    def->aliasName = fields[2].c_str();
    def->tableName = fields[3].c_str();
    def->keyColumn = fields[4].c_str();
  }
  return 1;
}

resbuf* LinkDefinitionsToList(const DsmLinkDef* head) {
  std::vector<const DsmLinkDef*> defs;
  for (const DsmLinkDef* d = head; d; d = d->next) defs.push_back(d);
  ItemChain list;
  list.append(acutNewRb(RTLB));
  for (auto it = defs.rbegin(); it != defs.rend(); ++it) {
    list.append(acutNewRb(RTLB));
    for (const CString* field :
         {&(*it)->linkName, &(*it)->dsmName, &(*it)->aliasName, &(*it)->tableName, &(*it)->keyColumn})
      list.text(RTSTR, *field);
    list.append(acutNewRb(RTLE));
  }
  list.append(acutNewRb(RTLE));
  return ov::rbDuplicate(list.get());
}
