// LISP lists handed over by the kernel's side and read back into the
// driver's definitions: strings of a text list, and table and column
// definitions in the form TableDefinitionsToList writes.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/kernel/KbxInterface.h"
#include "platform/mfc/StringCollections.h"

// ("a" "b" ...) with the list's entries in order; nil for an empty list.
// A new chain owned by the caller.
resbuf* StringListToLisp(const CStringList& list);

// Reads ((name description number column...)...), each column being
// (name text fieldType width decimals flags text1 text2 text3 default).
// Everything after the name may be missing or nil: a missing field type is
// TEXT, a missing width TEXT's default width, a missing number 1. A nil in a
// column's place stands for no column. On success answers 1 and sets *out to
// new definitions the caller frees with FreeTableDefs. A malformed list
// answers 0, leaves *out as it was and says in error what is wrong and
// where. rest, when given, receives the item after the list.
int LispToTableDefs(const resbuf* list, DsmTableDef** out, std::string& error, const resbuf** rest = nullptr);
// The same for a list of columns ((name text fieldType ...)...); the
// caller frees the result with FreeColumnDefs.
int LispToColumnDefs(const resbuf* list, DsmColumnDef** out, std::string& error,
                     const resbuf** rest = nullptr);
