/*
 * Calls a driver module's exports with LISP values as arguments, turns what they hand back into
 * LISP values, and builds, edits, sorts and lists the row chains those calls work on. CallExport
 * finds a name in a table, looks up its address in the library and passes it to an invoke made for
 * that function type. There one Param per C++ parameter reads a LISP argument, supplies the raw C
 * value and writes the result back, steered by a string of mode letters. Recordsets and line
 * chains stay in Slots, which owns them and frees them at its end; LISP sees just their numbers.
 * The row functions at the end edit the same slots in place, whether a line holds a row or a
 * column.
 */
#include "platform/kernel/ExportCalls.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/win/Module.h"
#include "platform/win/RealText.h"

namespace kbxkernel {

namespace {

using Kind = Value::Kind;

// ---- values ---------------------------------------------------------------------------

Value text(const char* s) { return Value::string(s ? s : ""); }
Value integer(long n) { return Value::integerValue(n); }

// Null here means "not a string", which callers use as their type test. The pointer leads into v,
// so it must be used or copied while v is alive and unchanged.
const char* textOf(const Value& v) { return v.kind == Kind::String ? v.text().c_str() : nullptr; }
// T counts as 1, and whatever is neither an integer nor T, such as nil, a real or a string, counts
// as 0. The slot parameters build on this: nil becomes slot number 0, which Slots::at answers with
// null.
int intOf(const Value& v) {
  if (v.kind == Kind::Int) return static_cast<int>(v.integer);
  if (v.kind == Kind::T) return 1;
  return 0;
}

Value stringListValue(const CStringList& list) {
  std::vector<Value> items;
  for (POSITION p = list.GetHeadPosition(); p;) items.push_back(text(list.GetNext(p)));
  return Value::list(std::move(items));
}

// The list is emptied first, so the result holds nothing but the strings of v. Items of another
// kind are dropped without a gap: ("A" 5 "B") gives two entries.
void readStringList(const Value& v, CStringList& list) {
  list.RemoveAll();
  for (const Value& item : v.items())
    if (item.kind == Kind::String) list.AddTail(item.text().c_str());
}

// The ten values stand in the order in which readColumn takes them by index, so a field added or
// moved here must be changed there too, or a definition read from one export would be passed
// wrongly to another.
Value columnValue(const DsmColumnDef& c) {
  return Value::list({text(c.columnName), text(c.columnText), integer(c.fieldType), integer(c.width),
                      integer(c.decimals), integer(c.flags), text(c.text1), text(c.text2), text(c.text3),
                      text(c.defaultValue)});
}

Value columnsValue(const DsmColumnDef* first) {
  std::vector<Value> items;
  for (const DsmColumnDef* c = first; c; c = c->next) items.push_back(columnValue(*c));
  return Value::list(std::move(items));
}

Value tablesValue(const DsmTableDef* first) {
  std::vector<Value> items;
  for (const DsmTableDef* t = first; t; t = t->next) {
    // Name, description and flag take the indexes 0 to 2, and the columns follow in the same list
    // rather than in a nested one. readTables therefore starts its columns at index 3.
    std::vector<Value> table = {text(t->tableName), text(t->description), integer(t->tableFlag)};
    for (const DsmColumnDef* c = t->columns; c; c = c->next) table.push_back(columnValue(*c));
    items.push_back(Value::list(std::move(table)));
  }
  return Value::list(std::move(items));
}

// (column text type width decimals flags t1 t2 t3 default); a missing
// field keeps its default.
DsmColumnDef* readColumn(const Value& v) {
  // The name is the one required field; without it nothing is allocated and the answer is null.
  // Otherwise the caller owns the new node.
  if (v.kind != Kind::List || v.items().empty() || !textOf(v.items()[0])) return nullptr;
  auto* c = new DsmColumnDef;
  // Answers null past the end of the list, so a short list such as ("ID" "Key" 3) sets the first
  // three fields and leaves the others as the constructor made them. A field of the wrong kind is
  // passed over in the same way.
  auto field = [&](std::size_t i) -> const Value* { return i < v.items().size() ? &v.items()[i] : nullptr; };
  c->columnName = textOf(v.items()[0]);
  if (auto* f = field(1); f && textOf(*f)) c->columnText = textOf(*f);
  if (auto* f = field(2); f && f->kind == Kind::Int) c->fieldType = intOf(*f);
  if (auto* f = field(3); f && f->kind == Kind::Int) c->width = static_cast<short>(intOf(*f));
  if (auto* f = field(4); f && f->kind == Kind::Int) c->decimals = static_cast<unsigned char>(intOf(*f));
  if (auto* f = field(5); f && f->kind == Kind::Int) c->flags = intOf(*f);
  // The four trailing texts sit at the indexes 6 to 9, in the order of this array: i = 3 reads
  // index 9 into defaultValue.
  CString* texts[] = {&c->text1, &c->text2, &c->text3, &c->defaultValue};
  for (std::size_t i = 0; i < 4; ++i)
    if (auto* f = field(6 + i); f && textOf(*f)) *texts[i] = textOf(*f);
  return c;
}

// Builds a chain that the caller must free, in list order. The from index lets readTables step
// over the leading fields of a table; entries that readColumn refuses are left out and don't break
// the chain.
DsmColumnDef* readColumns(const Value& v, std::size_t from = 0) {
  DsmColumnDef* head = nullptr;
  // Holds the address of the link to fill next: first head itself, then the next field of the last
  // node. The first node thus needs no special case.
  DsmColumnDef** tail = &head;
  for (std::size_t i = from; i < v.items().size(); ++i) {
    if (DsmColumnDef* c = readColumn(v.items()[i])) {
      *tail = c;
      tail = &c->next;
    }
  }
  return head;
}

DsmTableDef* readTables(const Value& v) {
  DsmTableDef* head = nullptr;
  DsmTableDef** tail = &head;
  for (const Value& t : v.items()) {
    // A table without a text as its name is skipped, and the ones after it are still read.
    if (t.kind != Kind::List || t.items().empty() || !textOf(t.items()[0])) continue;
    auto* def = new DsmTableDef;
    def->tableName = textOf(t.items()[0]);
    if (t.items().size() > 1 && textOf(t.items()[1])) def->description = textOf(t.items()[1]);
    if (t.items().size() > 2 && t.items()[2].kind == Kind::Int) def->tableFlag = intOf(t.items()[2]);
    def->columns = readColumns(t, 3);
    *tail = def;
    tail = &def->next;
  }
  return head;
}

// A variant as LISP: texts, integers, reals, T/nil for booleans, nil when empty.
Value variantValue(const VARIANT& v) {
  // The cases differ in how the payload is brought to one member before it is read: small integers
  // become VT_I4 and floats VT_R8, while types without a case go through text.
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return Value::nil();
    case VT_BSTR:
      return text(v.bstrVal);
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_UI1:
    case VT_UI2: {
      // The conversion runs on a copy because v is const and belongs to the caller.
      COleVariant n(v);
      n.ChangeType(VT_I4);
      return integer(n.lVal);
    }
    case VT_R4:
    case VT_R8: {
      COleVariant r(v);
      r.ChangeType(VT_R8);
      return Value::realValue(r.dblVal);
    }
    case VT_BOOL:
      // False and an empty variant both come out as nil, so LISP can't tell them apart.
      return v.boolVal ? Value::t() : Value::nil();
    // VT_I8, VT_UI4, dates and currency arrive here, among others. A type that can't be turned
    // into text gives nil.
    default: {
      VARIANT asText;
      VariantInit(&asText);
      if (FAILED(VariantChangeType(&asText, &v, 0, VT_BSTR))) return Value::nil();
      Value out = text(asText.bstrVal);
      // The conversion allocated the string in asText, so it is released here, after out has been
      // built from it.
      VariantClear(&asText);
      return out;
    }
  }
}

// ---- parameters -----------------------------------------------------------------------

// Each parameter type of the exports: read from its LISP argument, handed
// to the export, and written to the answer.
template <typename T>
struct Param;

// The empty read and write are defaults for the directions a parameter type doesn't support. They
// aren't virtual: a specialization hides them, and invoke calls them on the exact type. The slots
// reference serves the types that travel as slot numbers.
struct ParamBase {
  explicit ParamBase(Slots& slots) : slots(slots) {}
  void read(const Value&) {}
  void write(std::vector<Value>&) {}
  Slots& slots;
};

// Keeps its own copy of the text, so the pointer from get stays good for the whole call. An
// argument that isn't a string leaves null set and the export receives a null pointer, whereas ""
// arrives as an empty string.
template <>
struct Param<const char*> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) {
    if (!textOf(v)) return;
    value = v.text();
    null = false;
  }
  const char* get() { return null ? nullptr : value.c_str(); }
  std::string value;
  bool null = true;
};

template <>
struct Param<int> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) { value = intOf(v); }
  int get() { return value; }
  int value = 0;
};

// The value lives in the Param, and the export writes through its address. With mode o it starts
// at 0, with mode b at the LISP argument.
template <>
struct Param<int*> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) { value = intOf(v); }
  void write(std::vector<Value>& out) { out.push_back(integer(value)); }
  int* get() { return &value; }
  int value = 0;
};

// With mode b the export finds the argument's text in the string and may replace it; a non-string
// argument leaves it empty.
template <>
struct Param<CString*> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) {
    if (textOf(v)) value = textOf(v);
  }
  void write(std::vector<Value>& out) { out.push_back(text(value)); }
  CString* get() { return &value; }
  CString value;
};

template <>
struct Param<CStringList*> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) { readStringList(v, value); }
  void write(std::vector<Value>& out) { out.push_back(stringListValue(value)); }
  CStringList* get() { return &value; }
  CStringList value;
};

// Inherits reading and storage from the non-const form; the pointer from get turns const when it
// is passed to the export.
template <>
struct Param<const CStringList*> : Param<CStringList*> {
  using Param<CStringList*>::Param;
};

// The chain is built here for the export to read and is freed with the Param, after the call and
// the writing of the answer.
template <>
struct Param<const DsmTableDef*> : ParamBase {
  using ParamBase::ParamBase;
  ~Param() { FreeTableDefs(&value); }
  void read(const Value& v) { value = readTables(v); }
  const DsmTableDef* get() { return value; }
  DsmTableDef* value = nullptr;
};

// Starts as null for the export to fill. The chain it hands out is turned into LISP values by
// write and then freed by the destructor, so nothing may keep a pointer into it. If it stays null,
// the answer gets an empty list.
template <>
struct Param<DsmTableDef**> : ParamBase {
  using ParamBase::ParamBase;
  ~Param() { FreeTableDefs(&value); }
  void write(std::vector<Value>& out) { out.push_back(tablesValue(value)); }
  DsmTableDef** get() { return &value; }
  DsmTableDef* value = nullptr;
};

template <>
struct Param<const DsmColumnDef*> : ParamBase {
  using ParamBase::ParamBase;
  ~Param() { FreeColumnDefs(&value); }
  void read(const Value& v) { value = readColumns(v); }
  const DsmColumnDef* get() { return value; }
  DsmColumnDef* value = nullptr;
};

// Works as the table form above does: the export fills the chain, write reads it, and the
// destructor frees it.
template <>
struct Param<DsmColumnDef**> : ParamBase {
  using ParamBase::ParamBase;
  ~Param() { FreeColumnDefs(&value); }
  void write(std::vector<Value>& out) { out.push_back(columnsValue(value)); }
  DsmColumnDef** get() { return &value; }
  DsmColumnDef* value = nullptr;
};

// A variant handed by value: the export owns (and clears) it.
template <>
struct Param<VARIANT> : ParamBase {
  // The variant must be initialised before read, since read may leave it untouched and get would
  // then pass on an undefined type.
  explicit Param(Slots& slots) : ParamBase(slots) { VariantInit(&value); }
  void read(const Value& v) {
    switch (v.kind) {
      case Kind::String:
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(v.text().c_str());
        break;
      case Kind::Int:
        value.vt = VT_I4;
        value.lVal = static_cast<LONG>(v.integer);
        break;
      case Kind::Real:
        value.vt = VT_R8;
        value.dblVal = v.real;
        break;
      case Kind::T:
        value.vt = VT_BOOL;
        value.boolVal = VARIANT_TRUE;
        break;
      default:
        break;  // nil: VT_EMPTY
    }
  }
  VARIANT get() { return value; }
  VARIANT value;
};

template <>
struct Param<COleVariant*> : ParamBase {
  using ParamBase::ParamBase;
  void write(std::vector<Value>& out) { out.push_back(variantValue(value)); }
  COleVariant* get() { return &value; }
  COleVariant value;
};

// Recordsets and line lists travel as slot numbers; what the export hands
// out goes into the given slot, or a new one.
template <>
struct Param<KbxRecordset**> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) {
    // The number is kept even if it names no slot, because write looks it up again after the call.
    number = intOf(v);
    if (Slot* s = slots.at(number)) value = s->recordset;
  }
  void write(std::vector<Value>& out) {
    Slot* s = slots.at(number);
    // With no slot at that number, a new one is made, and just when the export handed something
    // out. Example: nil is read as 0, the export sets value, and add on an empty Slots answers 1,
    // which goes to LISP.
    if (!s && value) number = slots.add(Slot{value, nullptr});
    // The export had the address of value and may have replaced or nulled it, so the slot takes
    // the pointer as it is now. Otherwise the slot would keep the old pointer and free that one at
    // its end.
    if (s) s->recordset = value;
    out.push_back(value || s ? integer(number) : Value::nil());
  }
  KbxRecordset** get() { return &value; }
  int number = 0;
  KbxRecordset* value = nullptr;
};

// Follows the same number rules as the recordset form, but fills the lines member of a slot and
// leaves the recordset member null in a new one.
template <>
struct Param<KbxRecordLine**> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) {
    number = intOf(v);
    if (Slot* s = slots.at(number)) value = s->lines;
  }
  void write(std::vector<Value>& out) {
    Slot* s = slots.at(number);
    if (!s && value) number = slots.add(Slot{nullptr, value});
    if (s) s->lines = value;
    out.push_back(value || s ? integer(number) : Value::nil());
  }
  KbxRecordLine** get() { return &value; }
  int number = 0;
  KbxRecordLine* value = nullptr;
};

// Lends the export the first line of a slot; the slot remains the owner, so nothing is freed or
// written back here. An unknown number passes null.
template <>
struct Param<KbxRecordLine*> : ParamBase {
  using ParamBase::ParamBase;
  void read(const Value& v) {
    if (Slot* s = slots.at(intOf(v))) value = s->firstLine();
  }
  KbxRecordLine* get() { return value; }
  KbxRecordLine* value = nullptr;
};

template <>
struct Param<DsmLinkDef**> : ParamBase {
  using ParamBase::ParamBase;
  void write(std::vector<Value>& out) {
    std::vector<Value> items;
    for (const DsmLinkDef* d = value; d && (all || d == value); d = d->next)
      items.push_back(Value::list(
          {text(d->linkName), text(d->dsmName), text(d->aliasName), text(d->tableName), text(d->keyColumn)}));
    out.push_back(Value::list(std::move(items)));
  }
  DsmLinkDef** get() { return &value; }
  DsmLinkDef* value = nullptr;  // the driver's; read in place
  bool all = true;
};

// ---- calls ------------------------------------------------------------------------------

// The slots once per parameter, for building the parameters in place.
template <typename T>
Slots& slotsFor(Slots& slots) {
  return slots;
}

// Modes of the parameters, one letter each: i read from the next LISP
// argument, o written to the answer, b both, x neither (0 passed).
template <typename... Args>
CallAnswer invoke(void* address, const char* modes, const std::vector<Value>& args, Slots& slots) {
  using Fn = int (*)(Args...);
  auto fn = reinterpret_cast<Fn>(address);
  std::tuple<Param<Args>...> params(slotsFor<Args>(slots)...);
  CallAnswer answer;
  // Two counters run apart: i moves with each parameter, next just with those that take an
  // argument. For "ooii" the two i parameters read args[0] and args[1], though they are the third
  // and fourth parameters.
  std::size_t next = 0;
  std::size_t i = 0;
  std::apply(
      [&](auto&... p) {
        (([&] {
           char mode = modes[i++];
           if (mode != 'i' && mode != 'b') return;
           // A call with too few arguments isn't refused: the remaining parameters keep their
           // defaults, such as 0 or a null pointer.
           if (next < args.size()) p.read(args[next]);
           ++next;
         }()),
         ...);
      },
      params);
  answer.code = std::apply([&](auto&... p) { return fn(p.get()...); }, params);
  // The second pass starts again at the first mode letter. Outputs are in parameter order without
  // gaps, so "biii" gives one output, from its first parameter. The Params are still alive here
  // and free their chains when invoke returns.
  i = 0;
  std::apply(
      [&](auto&... p) {
        (([&] {
           char mode = modes[i++];
           if (mode == 'o' || mode == 'b') p.write(answer.outputs);
         }()),
         ...);
      },
      params);
  answer.known = true;
  return answer;
}

using Invoker = CallAnswer (*)(void*, const char*, const std::vector<Value>&, Slots&);

// Takes the argument types out of a function pointer type so that invoke can be instantiated from
// it. The one specialization requires an int result, so another kind of export fails to compile.
template <typename Fn>
struct InvokerOf;
template <typename... Args>
struct InvokerOf<int (*)(Args...)> {
  static constexpr Invoker value = &invoke<Args...>;
};

// The modes string needs one letter per parameter, in declaration order, because invoke indexes it
// by parameter position. The module position counts LISP arguments instead: for "oii" a 0 means
// the second parameter, as the o takes no argument.
struct ExportEntry {
  Invoker invoker;
  const char* modes;
  int moduleArgument;  // position among the LISP arguments; -1 none; -2 the recordset's
};

template <typename Fn>
ExportEntry entry(const char* modes, int moduleArgument) {
  return {InvokerOf<Fn>::value, modes, moduleArgument};
}

// The map is built at the first call and shared afterwards. Names with the same signature share a
// function type, yet CallExport looks up the address by the name itself, so DirectGetDBTables and
// GetDBTables remain separate exports.
const std::map<std::string, ExportEntry>& exportTable() {
  static const std::map<std::string, ExportEntry> table = {
      {"FindDBAlias", entry<DSM_FindDBAlias>("i", -1)},
      {"FindDSMAlias", entry<DSM_FindDSMAlias>("ii", 0)},
      {"FindDSMDatabase", entry<DSM_FindDSMDatabase>("oii", 0)},
      {"GetDatabaseConnect", entry<DSM_GetDatabaseConnect>("ooii", 0)},
      {"GetRegisteredAlias", entry<DSM_GetRegisteredAlias>("oi", 0)},
      {"GetAliasInfo", entry<DSM_GetAliasInfo>("ooooii", 0)},
      {"RegisterAlias", entry<DSM_RegisterAlias>("iiii", 0)},
      {"RenameAlias", entry<DSM_RenameAlias>("iii", 0)},
      {"RemoveAlias", entry<DSM_RemoveAlias>("ii", 0)},
      {"DLG_CreateAlias", entry<DSM_DLG_CreateAlias>("biii", 1)},
      {"DLG_EditAlias", entry<DSM_DLG_EditAlias>("biii", 1)},
      {"GetDBTables", entry<DSM_GetDBTables>("ooiix", 0)},
      {"DirectGetDBTables", entry<DSM_GetDBTables>("ooiix", 0)},
      {"GetTableDefinition", entry<DSM_GetTableDefinition>("ooiii", 0)},
      {"GetTableColumns", entry<DSM_GetTableColumns>("oooiii", 0)},
      {"DirectGetTableColumns", entry<DSM_GetTableColumns>("oooiii", 0)},
      {"GetColumnDefinition", entry<DSM_GetColumnDefinition>("oiiii", 0)},
      {"CreateDBTables", entry<DSM_CreateDBTables>("iii", 0)},
      {"DirectCreateDBTables", entry<DSM_CreateDBTables>("iii", 0)},
      {"CreateTableColumns", entry<DSM_CreateTableColumns>("iiii", 0)},
      {"DirectCreateTableColumns", entry<DSM_CreateTableColumns>("iiii", 0)},
      {"DeleteTables", entry<DSM_DeleteTables>("iii", 0)},
      {"DirectDeleteTables", entry<DSM_DeleteTables>("iii", 0)},
      {"DeleteTableColumns", entry<DSM_DeleteTableColumns>("iiii", 0)},
      {"DirectDeleteTableColumns", entry<DSM_DeleteTableColumns>("iiii", 0)},
      {"AddTableRow", entry<DSM_AddTableRow>("iii", 0)},
      {"DirectAddTableRow", entry<DSM_AddTableRow>("iii", 0)},
      {"DeleteTableRow", entry<DSM_DeleteTableRow>("iiii", 0)},
      {"DirectDeleteTableRow", entry<DSM_DeleteTableRow>("iiii", 0)},
      {"UpdateTableData", entry<DSM_UpdateTableData>("bi", -2)},
      {"UpdateTableRecords", entry<DSM_UpdateTableData>("bi", -2)},
      {"UpdateRowColData", entry<DSM_UpdateRowColData>("iiiii", 0)},
      {"UpdateRowColRecords", entry<DSM_UpdateRowColData>("iiiii", 0)},
      {"LoadTableData", entry<DSM_LoadTableData>("oiiii", 0)},
      {"DirectLoadTableData", entry<DSM_LoadTableData>("oiiii", 0)},
      {"LoadTableRecords", entry<DSM_LoadTableRecords>("oiiiiii", 0)},
      {"LoadRowData", entry<DSM_LoadRowData>("ooiiii", 0)},
      {"DirectLoadRowData", entry<DSM_LoadRowData>("ooiiii", 0)},
      {"LoadColumnData", entry<DSM_LoadRowData>("ooiiii", 0)},
      {"DirectLoadColumnData", entry<DSM_LoadRowData>("ooiiii", 0)},
      {"LoadRowRecords", entry<DSM_LoadRowRecords>("boiiiiii", 1)},
      {"Get_LinkDefList", entry<DSM_Get_LinkDefList>("oi", 0)},
      {"Get_LinkDef", entry<DSM_Get_LinkDef>("oii", 0)},
      {"Get_Link_Definition", entry<DSM_Get_Link_Definition>("oooii", 0)},
      {"Get_DBLinkDefs", entry<DSM_Get_DBLinkDefs>("oiii", 0)},
      {"Create_LinkDef", entry<DSM_Create_LinkDef>("iiiii", 1)},
      {"Remove_LinkDef", entry<DSM_Remove_LinkDef>("iii", 0)},
      {"DBL_GetEntityLinkValue", entry<DSM_DBL_GetEntityLinkValue>("oiii", 0)},
      {"DBL_SetEntityLinkValue", entry<DSM_DBL_SetEntityLinkValue>("iiiii", 0)},
      {"DBL_GetLinkedEntities", entry<DSM_DBL_GetLinkedEntities>("ooiii", 0)},
      {"DBL_GetEntitiesLinkDefs", entry<DSM_DBL_GetEntitiesLinkDefs>("oib", 0)},
      {"DBL_FindEntityByLinkValue", entry<DSM_DBL_FindEntityByLinkValue>("oiiib", 0)},
      {"DBL_ConnectEntity2Recordset", entry<DSM_DBL_ConnectEntity2Recordset>("iiii", 0)},
      {"DBL_ConnectEntities2Recordset", entry<DSM_DBL_ConnectEntities2Recordset>("iiib", 0)},
  };
  return table;
}

// Field types without a case count as text, which typedValue then stores unchanged.
int fieldVarType(int fieldType) {
  switch (fieldType) {
    case KBX_FIELDTYPE_INT_1:
      return VT_I1;
    case KBX_FIELDTYPE_INT_2:
      return VT_I2;
    case KBX_FIELDTYPE_INT_4:
      return VT_I4;
    case KBX_FIELDTYPE_INT_8:
      return VT_I8;
    case KBX_FIELDTYPE_REAL_4:
      return VT_R4;
    case KBX_FIELDTYPE_REAL_8:
      return VT_R8;
    case KBX_FIELDTYPE_DATE:
      return VT_DATE;
    case KBX_FIELDTYPE_CURRENCY:
      return VT_CY;
    case KBX_FIELDTYPE_BOOL:
      return VT_BOOL;
    case KBX_FIELDTYPE_UINT_1:
      return VT_UI1;
    case KBX_FIELDTYPE_UINT_2:
      return VT_UI2;
    case KBX_FIELDTYPE_UINT_4:
      return VT_UI4;
    case KBX_FIELDTYPE_UINT_8:
      return VT_UI8;
    default:
      return VT_BSTR;
  }
}

// The cell value of a text in the column's type: numbers read with a
// decimal point (as the driver reads them), other types stay text.
COleVariant typedValue(const char* valueText, int fieldType) {
  // An empty text becomes an empty variant rather than 0 or "", so a cell without a value stays
  // distinct from a zero.
  if (!*valueText) return COleVariant();
  const int vt = fieldVarType(fieldType);
  if (vt == VT_BSTR || vt == VT_DATE || vt == VT_CY) return COleVariant(valueText);
  // A number is never held as text on the way: a million cells would each
  // make and drop a text block.
  COleVariant number(ov::readReal(valueText));
  if (vt == VT_R8) return number;
  // Narrower types are reached by converting the double. If that fails, the cell keeps its text:
  // "300" in a one-byte integer column doesn't fit, so the value becomes the string "300".
  VARIANT typed;
  VariantInit(&typed);
  if (FAILED(VariantChangeType(&typed, &number, 0, static_cast<VARTYPE>(vt)))) {
    VariantClear(&typed);
    return COleVariant(valueText);
  }
  COleVariant value;
  value = typed;
  VariantClear(&typed);
  return value;
}

}  // namespace

// Frees both members of each slot. A pointer stored in a slot must therefore have no other owner.
Slots::~Slots() {
  for (Slot& s : slots_) {
    FreeRecordset(&s.recordset);
    FreeRecordLines(&s.lines);
  }
}

// Numbers start at 1 and map to index number - 1, which leaves 0 free to mean "no slot". Numbers
// outside the range give null.
Slot* Slots::at(int number) {
  if (number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return &slots_[number - 1];
}

int Slots::add(Slot slot) {
  slots_.push_back(slot);
  return static_cast<int>(slots_.size());
}

// Tells a caller which LISP argument names the module, without calling anything. For an unknown
// name, position is left as it was.
bool ExportModuleArgument(const std::string& name, int& position) {
  auto it = exportTable().find(name);
  if (it == exportTable().end()) return false;
  position = it->second.moduleArgument;
  return true;
}

CallAnswer CallExport(const KbxDsmModule& module, const std::string& name, const std::vector<Value>& args,
                      Slots& slots) {
  auto it = exportTable().find(name);
  // An unknown name and an export absent from the library end the same way, with an answer in
  // which invoke never set known. That is how a caller can tell them from an export that ran and
  // returned a code.
  if (it == exportTable().end()) return {};
  // The library exports its functions with the prefix DSM$, which the table names leave out.
  void* address = reinterpret_cast<void*>(GetProcAddress(module.library, ("DSM$" + name).c_str()));
  if (!address) return {};
  return it->second.invoker(address, it->second.modes, args, slots);
}

KbxRecordset* MakeRecordset(const char* dsm, const char* alias, const char* db, const char* table,
                            const DsmTableDef* definition, std::vector<Value>&& rows) {
  auto* rs = new KbxRecordset;
  rs->moduleName = dsm;
  rs->alias = alias;
  rs->database = db;
  rs->table = table;
  if (definition) {
    // The copy brings along the pointers to the caller's next table and columns. Both are cut and
    // the columns are copied one by one, so the recordset owns its single definition and freeing
    // it doesn't touch the caller's.
    rs->tableDefs = new DsmTableDef(*definition);
    rs->tableDefs->next = nullptr;
    DsmColumnDef** tail = &rs->tableDefs->columns;
    *tail = nullptr;
    for (const DsmColumnDef* c = definition->columns; c; c = c->next) {
      *tail = new DsmColumnDef(*c);
      (*tail)->next = nullptr;
      tail = &(*tail)->next;
    }
  }
  // The column named at each position of the row before, with its
  // definition and its name that the column's cells share: rows mostly name
  // the same columns in the same order, and a name equal byte for byte
  // finds the same definition.
  struct Named {
    std::string name;
    KbxSharedText shared;
    const DsmColumnDef* def = nullptr;
  };
  std::vector<Named> named;
  auto columnAt = [&](std::size_t position, const std::string& name) -> const Named& {
    // With rows naming A and B in that order, the second row hits at positions 0 and 1 and no
    // search is made. A row that starts with B misses at position 0 and replaces the entry there.
    // The search ignores case and takes the first match, while this test is exact.
    if (position < named.size() && named[position].name == name) return named[position];
    const DsmColumnDef* def = nullptr;
    for (const DsmColumnDef* c = definition ? definition->columns : nullptr; c && !def; c = c->next)
      if (c->columnName.CompareNoCase(name.c_str()) == 0) def = c;
    if (position >= named.size()) named.resize(position + 1);
    named[position] = Named{name, KbxSharedText(name.c_str()), def};
    return named[position];
  };
  int index = 0;
  for (const Value& row : rows) {
    auto* line = new KbxRecordLine;
    line->index = index++;
    int position = 0;
    for (const Value& pair : row.items()) {
      if (pair.kind != Kind::List || pair.items().size() != 2 || !textOf(pair.items()[0])) continue;
      auto* cell = new KbxRecordCell;
      // The reference holds until the next columnAt call, which may grow named or overwrite the
      // entry.
      const Named& column = columnAt(static_cast<std::size_t>(position), pair.items()[0].text());
      const DsmColumnDef* def = column.def;
      // Counts the cells kept, not the pairs seen, so a skipped pair leaves no hole in the
      // indexes.
      cell->index = position++;
      cell->columnName = column.shared;
      const char* valueText = textOf(pair.items()[1]) ? textOf(pair.items()[1]) : "";
      cell->valueText = valueText;
      // Without a definition there is no type to convert to, so the value is the text itself and
      // the cell keeps its default width, decimals and flags.
      if (!def) cell->value = COleVariant(valueText);
      if (def) {
        cell->width = def->width;
        cell->decimals = def->decimals;
        cell->flags = def->flags;
        cell->value = typedValue(valueText, def->fieldType);
      }
      AppendRecordCell(line, cell);
    }
    AppendRecordLine(rs, line);
    ++rs->rowCount;
  }
  // Swapping with an empty vector gives the memory back at once, where clear could keep the
  // capacity. The caller's rows are empty afterwards.
  std::vector<Value>().swap(rows);
  return rs;
}

Value LinesValue(const KbxRecordLine* first) {
  std::vector<Value> lines;
  for (const KbxRecordLine* line = first; line; line = line->next) {
    std::vector<Value> items = {integer(line->index), text(line->name)};
    for (const KbxRecordCell* c = line->firstCell; c; c = c->next) {
      // In row form a cell is labelled with its column name; in column form the line's name is the
      // column, so the cell is labelled with its row index.
      Value label = line->orientation == KBX_ROW_FORM ? text(c->columnName) : integer(c->index);
      items.push_back(Value::list({label, text(c->valueText)}, true));
    }
    lines.push_back(Value::list(std::move(items)));
  }
  return Value::list(std::move(lines));
}

// Counts lines from 0 and finds the cell by name without regard to case. The flag is set on the
// cell and on its line, so a change can be seen at either level. A null text is stored as "", and
// a row or column that isn't found changes nothing.
bool SetCellText(KbxRecordLine* first, int row, const char* column, const char* textValue) {
  KbxRecordLine* line = first;
  for (int i = 0; line && i < row; ++i) line = line->next;
  if (!line || !column) return false;
  for (KbxRecordCell* c = line->firstCell; c; c = c->next) {
    if (c->columnName.CompareNoCase(column) != 0) continue;
    c->valueText = textValue ? textValue : "";
    c->modified = 1;
    line->modified = 1;
    return true;
  }
  return false;
}

namespace {

// Answers a reference to the head pointer itself, so sorting or deleting can replace the first
// line in its owner. A recordset takes precedence over loose lines.
KbxRecordLine*& firstLineOf(Slot& slot) { return slot.recordset ? slot.recordset->firstLine : slot.lines; }

// Relinks a chain in the given order and answers its new last node.
template <typename Node>
Node* relink(Node*& head, const std::vector<Node*>& order) {
  head = order.empty() ? nullptr : order.front();
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
  return order.empty() ? nullptr : order.back();
}

// The rows of a recordset by position: each row as its line (row form) or
// its position among the cells (column form).
int rowCountOf(const KbxRecordLine* first) {
  if (!first) return 0;
  if (first->orientation == KBX_ROW_FORM) {
    int n = 0;
    for (const KbxRecordLine* l = first; l; l = l->next) ++n;
    return n;
  }
  // In column form each line is a column, so the cells of the first line give the row count.
  int n = 0;
  for (const KbxRecordCell* c = first->firstCell; c; c = c->next) ++n;
  return n;
}

// Sets every index to its position (lines, and cells in their line).
void renumber(KbxRecordLine* first) {
  int i = 0;
  for (KbxRecordLine* l = first; l; l = l->next, ++i) {
    l->index = i;
    int j = 0;
    for (KbxRecordCell* c = l->firstCell; c; c = c->next, ++j) c->index = j;
  }
}

// Two texts that are numbers to their last character compare as numbers, so "9" comes before "10".
// Otherwise the bytes decide, and "10a" comes before "9".
bool lessValue(const CString& a, const CString& b) {
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.GetString(), &endA);
  const double y = std::strtod(b.GetString(), &endB);
  if (!a.IsEmpty() && !b.IsEmpty() && !*endA && !*endB) return x < y;
  return std::string_view(a.GetString()) < std::string_view(b.GetString());
}

}  // namespace

bool SortRows(Slot& slot, const char* column, bool descending) {
  KbxRecordLine*& first = firstLineOf(slot);
  if (!first || !column) return false;
  const int rows = rowCountOf(first);
  // The value text of every row in the column, by row position.
  std::vector<CString> keys(static_cast<std::size_t>(rows));
  bool found = false;
  if (first->orientation == KBX_ROW_FORM) {
    int r = 0;
    for (KbxRecordLine* l = first; l; l = l->next, ++r)
      for (KbxRecordCell* c = l->firstCell; c; c = c->next)
        if (c->columnName.CompareNoCase(column) == 0) {
          // Rows without the column keep the empty key they started with and still take part in
          // the sort.
          keys[static_cast<std::size_t>(r)] = c->valueText;
          found = true;
          break;
        }
  } else {
    for (KbxRecordLine* l = first; l && !found; l = l->next) {
      if (l->name.CompareNoCase(column) != 0) continue;
      int r = 0;
      for (KbxRecordCell* c = l->firstCell; c && r < rows; c = c->next, ++r)
        keys[static_cast<std::size_t>(r)] = c->valueText;
      found = true;
    }
  }
  if (!found) return false;
  // Positions are sorted instead of nodes, so one order serves both forms. Keys "30", "4", "12"
  // give the order 1, 2, 0 when ascending.
  std::vector<int> order(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = r;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const CString& x = keys[static_cast<std::size_t>(a)];
    const CString& y = keys[static_cast<std::size_t>(b)];
    // Descending swaps the operands rather than reversing the result, so rows with equal keys keep
    // their earlier order in both directions.
    return descending ? lessValue(y, x) : lessValue(x, y);
  });
  if (first->orientation == KBX_ROW_FORM) {
    std::vector<KbxRecordLine*> lines;
    for (KbxRecordLine* l = first; l; l = l->next) lines.push_back(l);
    std::vector<KbxRecordLine*> sorted;
    for (int r : order) sorted.push_back(lines[static_cast<std::size_t>(r)]);
    KbxRecordLine* last = relink(first, sorted);
    // The former last line may now stand elsewhere, so lastLine must follow the new chain. Loose
    // lines have no such pointer in the slot.
    if (slot.recordset) slot.recordset->lastLine = last;
    return true;
  }
  // In column form the same order is applied to the cells of each line, which keeps the values of
  // a row at one position across all columns.
  for (KbxRecordLine* l = first; l; l = l->next) {
    std::vector<KbxRecordCell*> cells;
    for (KbxRecordCell* c = l->firstCell; c; c = c->next) cells.push_back(c);
    std::vector<KbxRecordCell*> sorted;
    for (int r : order)
      if (r < static_cast<int>(cells.size())) sorted.push_back(cells[static_cast<std::size_t>(r)]);
    // Cells beyond the row count of the first line stay behind the sorted ones. With 3 rows and a
    // line of 5 cells, cells 3 and 4 follow in place; without this they would drop out of the
    // chain.
    for (std::size_t r = static_cast<std::size_t>(rows); r < cells.size(); ++r) sorted.push_back(cells[r]);
    l->lastCell = relink(l->firstCell, sorted);
  }
  return true;
}

bool DeleteRow(Slot& slot, int row) {
  KbxRecordLine*& first = firstLineOf(slot);
  if (!first || row < 0 || row >= rowCountOf(first)) return false;
  if (first->orientation == KBX_ROW_FORM) {
    // Points at the link that leads to the row, so removing the first line updates the head by the
    // same assignment that removes a later one.
    KbxRecordLine** link = &first;
    for (int i = 0; i < row; ++i) link = &(*link)->next;
    KbxRecordLine* gone = *link;
    *link = gone->next;
    // The node is cut off before it is freed, so that the free doesn't run on into the rows behind
    // it.
    gone->next = nullptr;
    FreeRecordLines(&gone);
    if (slot.recordset) {
      --slot.recordset->rowCount;
      // The chain has no back links, so the new end is found by walking from the head. When the
      // last remaining row is deleted, this leaves lastLine null.
      KbxRecordLine* last = first;
      while (last && last->next) last = last->next;
      slot.recordset->lastLine = last;
    }
  } else {
    for (KbxRecordLine* l = first; l; l = l->next) {
      KbxRecordCell** link = &l->firstCell;
      for (int i = 0; *link && i < row; ++i) link = &(*link)->next;
      // A line with fewer cells than the row's position has nothing to remove and keeps its count
      // and last cell.
      if (!*link) continue;
      KbxRecordCell* gone = *link;
      *link = gone->next;
      gone->next = nullptr;
      FreeRecordCells(&gone);
      --l->cellCount;
      KbxRecordCell* last = l->firstCell;
      while (last && last->next) last = last->next;
      l->lastCell = last;
    }
    // One row has gone however many columns lost a cell, so the count drops once, outside the
    // loop.
    if (slot.recordset) --slot.recordset->rowCount;
  }
  // Indexes must match positions again: after deleting row 1 of 0, 1, 2, the line or cell numbered
  // 2 becomes 1.
  renumber(first);
  return true;
}

}  // namespace kbxkernel
