// The driver's definitions in the drawing: the alias registry, the table
// definitions with their column lines, and the link definitions. Saves
// make every new record first and replace the stored ones after, so a
// failure leaves the drawing as it was and is answered.
#pragma once

#include <memory>
#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/kernel/KbxInterface.h"

// Rebuilds the registry from pAliases; 0, or 1 when nothing could be
// written (the stored registry stays).
int SaveAliasRegistry(const char* dictionaryName);
// Replaces pAliases by the registry; 0 when the dictionary is missing and
// create is 0 (the list is then empty), else 1.
int LoadAliasRegistry(const char* dictionaryName, int create);

// "<dsm>+<alias>+<table>"
std::string TableDefinitionKey(const DsmAlias& alias, const char* table);
// Whether an alias name holds a separator of the drawing's keys ('+' of the
// table definitions, '$' of the row dictionaries): two aliases would then
// share keys ("A+X"'s tables among "A"'s, "P$Q" table "R" one with "P" table
// "Q$R"), so such a name is not registered.
bool HoldsKeySeparator(const char* aliasName);
// Whether an alias name can be registered: no key separator, and a key the
// alias registry's dictionary takes (1 to 255 bytes, no control character);
// else the registry would drop it at the next save.
bool IsStorableAliasName(const char* aliasName);
// A column definition as its stored line, and back (null for a line
// without a name). A quote inside a field is written doubled.
std::string FormatColumnLine(const DsmColumnDef& column);
DsmColumnDef* ParseColumnLine(const std::string& line);

// Writes one table's definition, replacing a stored one; 1 when written.
int WriteTableDefinition(const char* dictionaryName, const DsmAlias& alias, const char* table,
                         const char* description, const DsmColumnDef* columns);
// The stored columns (caller owns), their names into columnNames and the
// description; null when the dictionary or the table is missing.
DsmColumnDef* ReadTableDefinition(CString* description, CStringList* columnNames, const char* dictionaryName,
                                  const DsmAlias& alias, const char* table);
DsmTableDef* ReadTableDefinitionNode(const char* dictionaryName, const DsmAlias& alias, const char* table);
// Deletes the definition of the table, or with an empty table every one of
// the alias (module, alias and table compared whole, case ignored); 1.
int DeleteTableStorage(const char* dictionaryName, const DsmAlias& alias, const char* table);
// Writes the definition again without the named columns (exact names); 1.
int DeleteColumnStorage(const char* dictionaryName, const DsmAlias& alias, const char* table,
                        const CStringList& columnNames);
// Makes or completes the definition in the slot and merges the recordset's
// columns into it; 0 without a recordset.
int EnsureTableDefinition(DsmTableDef** slot, const char* table, const char* description,
                          const KbxRecordLine* firstLine);
// One more than the largest number in the first group-2 item of the entries.
int NextNumericKey(const ads_name dict);
DsmTableDef* CopyTableDefinition(const DsmTableDef& definition);
// ((name description state (column...)...)...) as a LISP list.
resbuf* TableDefinitionsToList(const DsmTableDef* definitions);

// Link definitions: rebuilt from pLinkDefs (0, or 1 on failure), loaded
// into pLinkDefs (0 when missing and not created).
int SaveLinkDefinitions(const char* dictionaryName);
int LoadLinkDefinitions(const char* dictionaryName, int create);
resbuf* LinkDefinitionsToList(const DsmLinkDef* head);

// Lookups in the record's lists (case ignored, first match; empty keys find nothing).
DsmAlias* FindAlias(const char* dsm, const char* alias);
DsmAlias* FindAliasByDatabase(const char* dsm, const char* database);
DsmAlias* FindAliasByName(DsmAlias* first, const char* alias);
DsmLinkDef* FindLinkDef(DsmLinkDef* first, const char* link);
KbxDsmModule* FindDsmModule(const char* name);
