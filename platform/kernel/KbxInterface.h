// The database kernel's interface to its storage drivers: the record head
// that kernel and driver share, the module, alias, link and definition
// records, recordsets with their lines and cells, the cursor, the browser
// view request, the field types, the result codes and the signatures of the
// DSM$ exports a driver offers.
//
// Texts are UTF-8; the fixed text buffers of the shared head hold at most
// kKbxTextUnits - 1 bytes and are cut to fit on a character boundary.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/mfc/OleVariant.h"
#include "platform/mfc/String.h"
#include "platform/mfc/StringCollections.h"
#include "platform/win/WinTypes.h"

class CWnd;
class DbDocReactor;
class DbEdReactor;

constexpr std::size_t kKbxTextUnits = 512;

// Copies text into a fixed buffer of kKbxTextUnits, cut on a UTF-8 character
// boundary so it always ends with a NUL.
void KbxCopyText(char (&buffer)[kKbxTextUnits], const char* text);

// Fields 1 to 16 of a system record: the head both the kernel's record and
// each driver's record begin with. A driver reads moduleInstance,
// monitorMessage and pMonitor out of the kernel's record.
struct KbxSystemHead {
  UINT syncMessage = 0;       // "KBX_MESSAGE_SYNCRONIZE"
  UINT kbxMessage = 0;        // "OVAX_KBX_MESSAGE"
  UINT dbbMessage = 0;        // "OVAX_DBB_MESSAGE"
  UINT kernelWords[2] = {};   // kernel
  int broadcastAnswered = 0;  // set by a receiver of the view broadcast
  CString kernelStrings[4];   // kernel
  UINT kernelWord = 0;        // kernel
  HINSTANCE moduleInstance = nullptr;
  HINSTANCE kernelInstance = nullptr;
  HWND hostFrameWnd = nullptr;
  HWND docWnd = nullptr;
  CWnd* pHostFrame = nullptr;
  CWnd* pDocWnd = nullptr;
  CWnd* pCmdLine = nullptr;
  char programName[kKbxTextUnits] = {};
  int pendingMonitorRefresh = 0;  // kernel
  UINT monitorMessage = 0;        // "OVHV_KBX_MONITOR_MESSAGE"
  UINT controlMessage = 0;        // "OVHV_KBX_CONTROL_MESSAGE"
  UINT docReactorMessage = 0;     // "OVHV_KBX_DOC_REACTOR_MESSAGE"
  UINT edReactorMessage = 0;      // "OVHV_KBX_DBED_REACTOR_MESSAGE"
  DbDocReactor* pDocReactor = nullptr;
  DbEdReactor* pEdReactor = nullptr;
  CWnd* pMonitor = nullptr;
};

// The layout both sides rely on (64-bit pointers, 32-bit words).
static_assert(offsetof(KbxSystemHead, syncMessage) == 0);
static_assert(offsetof(KbxSystemHead, broadcastAnswered) == 20);
static_assert(offsetof(KbxSystemHead, kernelStrings) == 24);
static_assert(offsetof(KbxSystemHead, moduleInstance) == 24 + 4 * sizeof(CString) + 8);
static_assert(offsetof(KbxSystemHead, programName) == offsetof(KbxSystemHead, pCmdLine) + 8);
static_assert(offsetof(KbxSystemHead, monitorMessage) ==
              offsetof(KbxSystemHead, programName) + kKbxTextUnits + 4);
// The four message ids, then the pointers on their natural 8-byte boundary.
static_assert(offsetof(KbxSystemHead, pDocReactor) ==
              (offsetof(KbxSystemHead, monitorMessage) + 16 + 7) / 8 * 8);
static_assert(offsetof(KbxSystemHead, pMonitor) == offsetof(KbxSystemHead, pDocReactor) + 16);

// An object the kernel hangs on a record and deletes with it.
struct KbxKernelObject {
  virtual ~KbxKernelObject() = default;
};

// Field types of columns (the numbers cross the interface and are stored).
enum KbxFieldType : int {
  KBX_FIELDTYPE_INT_1 = 1,
  KBX_FIELDTYPE_INT_2 = 2,
  KBX_FIELDTYPE_INT_4 = 3,
  KBX_FIELDTYPE_INT_8 = 4,
  KBX_FIELDTYPE_REAL_4 = 5,
  KBX_FIELDTYPE_REAL_8 = 6,
  KBX_FIELDTYPE_TEXT = 7,
  KBX_FIELDTYPE_DATE = 8,
  KBX_FIELDTYPE_CURRENCY = 9,
  KBX_FIELDTYPE_BINARY = 10,
  KBX_FIELDTYPE_BOOL = 11,
  KBX_FIELDTYPE_UINT_1 = 12,
  KBX_FIELDTYPE_UINT_2 = 13,
  KBX_FIELDTYPE_UINT_4 = 14,
  KBX_FIELDTYPE_UINT_8 = 15,
  KBX_FIELDTYPE_EMPTY = 16,
  KBX_FIELDTYPE_ERROR = 17,
  KBX_FIELDTYPE_MEMO = 18,
};

// Column flags the row writer acts on when a written cell's text is empty.
constexpr int KBX_COLUMN_DEFAULT = 0x01;
constexpr int KBX_COLUMN_AUTONUMBER = 0x40;
constexpr int KBX_COLUMN_GUID = 0x80;

struct DsmColumnDef {
  DsmColumnDef* next = nullptr;
  CString columnName;
  CString columnText;
  int fieldType = KBX_FIELDTYPE_TEXT;
  short width = 0;
  unsigned char decimals = 0;
  int flags = 0;
  CString text1, text2, text3;
  CString defaultValue;
};

struct DsmTableDef {
  DsmTableDef* next = nullptr;
  CString tableName;
  CString description;
  int tableFlag = 1;
  DsmColumnDef* columns = nullptr;
};

// One database alias of a drawing (newest first in the list).
struct DsmAlias {
  DsmAlias* next = nullptr;
  CString dsmName;
  CString aliasName;
  CString databaseName;
  CString description;
  CString extraText;  // not stored
  int aliasFlags = 0;
  int aliasFlags2 = 0;
  int reserved = 0;
  KbxKernelObject* pKernelData = nullptr;  // deleted with the entry
  CStringList tables;
  ~DsmAlias() { delete pKernelData; }
};

struct DsmLinkDef {
  DsmLinkDef* next = nullptr;
  CString linkName;
  CString dsmName;
  CString aliasName;
  CString tableName;
  CString keyColumn;
};

// The counted block of a text that copies share (private to the texts below).
struct KbxCountedText;

// A text that the cells of one row share: copies share one counted block
// (a load gives the ten cells of a row one handle text instead of a string
// each), an empty text holds no block. Reads like the class library's
// string where the cells' users read it.
class KbxSharedText {
 public:
  KbxSharedText() = default;
  KbxSharedText(const char* text) { assign(text); }
  KbxSharedText(const CString& text) { assign(text.GetString()); }
  KbxSharedText(const KbxSharedText& other) noexcept : block_(other.block_) { share(); }
  KbxSharedText(KbxSharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  KbxSharedText& operator=(const KbxSharedText& other) noexcept;
  KbxSharedText& operator=(KbxSharedText&& other) noexcept;
  KbxSharedText& operator=(const char* text);
  KbxSharedText& operator=(const CString& text) { return *this = text.GetString(); }
  ~KbxSharedText() { release(); }

  const char* GetString() const;
  operator const char*() const { return GetString(); }
  bool IsEmpty() const { return block_ == nullptr; }
  int GetLength() const;
  // Case-insensitive as the class library's string compares.
  int CompareNoCase(const char* other) const;

  friend bool operator==(const KbxSharedText& a, const char* b);
  friend bool operator==(const KbxSharedText& a, const KbxSharedText& b) { return a == b.GetString(); }
  friend bool operator==(const KbxSharedText& a, const CString& b) { return a == b.GetString(); }
  friend bool operator!=(const KbxSharedText& a, const char* b) { return !(a == b); }

 private:
  void assign(const char* text);
  void share() const noexcept;
  void release() noexcept;
  KbxCountedText* block_ = nullptr;
};

// A cell's value text: a short text (up to 14 bytes: numbers, codes, short
// names) is kept inside the cell, a longer one in a counted block that
// copies share. A load makes millions of cells, and the class library's
// string took twice the room of the short texts they mostly hold. Reads
// like the class library's string where the cells' users read it.
class KbxCellText {
 public:
  KbxCellText() noexcept { clearInline(); }
  KbxCellText(const char* text) { assign(text, text ? std::strlen(text) : 0); }
  KbxCellText(const CString& text) { assign(text.GetString(), static_cast<std::size_t>(text.GetLength())); }
  KbxCellText(const KbxCellText& other) noexcept;
  KbxCellText(KbxCellText&& other) noexcept;
  KbxCellText& operator=(const KbxCellText& other) noexcept;
  KbxCellText& operator=(KbxCellText&& other) noexcept;
  KbxCellText& operator=(const char* text);
  KbxCellText& operator=(const CString& text);
  ~KbxCellText() { release(); }

  const char* GetString() const noexcept { return isInline() ? bytes_ + 1 : block_ ? blockText() : ""; }
  operator const char*() const noexcept { return GetString(); }
  bool IsEmpty() const noexcept { return GetLength() == 0; }
  int GetLength() const noexcept;
  // Case-insensitive as the class library's string compares.
  int CompareNoCase(const char* other) const;

  friend bool operator==(const KbxCellText& a, const char* b);
  friend bool operator==(const KbxCellText& a, const KbxCellText& b) { return a == b.GetString(); }
  friend bool operator==(const KbxCellText& a, const CString& b) { return a == b.GetString(); }
  friend bool operator!=(const KbxCellText& a, const char* b) { return !(a == b); }

 private:
  static constexpr std::size_t kInline = 14;
  // The first byte tells the forms apart: odd for a text kept inside (its
  // length times two plus one, the bytes after it, then a NUL), even for a
  // block's address (null for the empty text).
  bool isInline() const noexcept { return (static_cast<unsigned char>(bytes_[0]) & 1) != 0; }
  void clearInline() noexcept {
    bytes_[0] = 1;
    bytes_[1] = '\0';
  }
  const char* blockText() const noexcept;
  void assign(const char* text, std::size_t length);
  void share() const noexcept;
  void release() noexcept;
  union {
    char bytes_[16];
    KbxCountedText* block_;
  };
};

static_assert(sizeof(KbxCellText) == 16);

struct KbxRecordCell {
  KbxRecordCell* next = nullptr;
  int index = 0;  // row form: the column's position; column form: the row number
  int modified = 1;
  short width = 0;
  unsigned char decimals = 0;
  int flags = 0;
  KbxSharedText rowText;
  KbxSharedText columnName;  // the cells of a column share it
  COleVariant value;
  KbxCellText valueText;  // the value as text; an edit of it is an edit of the value
  // The storage driver's mark of the stored row the cell's row was read from
  // (empty for a row the kernel made). Renumbering, sorting and deleting rows
  // leave it as it is, so a driver writing the rows back finds each again.
  KbxSharedText rowHandle;
};

constexpr int KBX_COLUMN_FORM = 0;
constexpr int KBX_ROW_FORM = 1;

struct KbxRecordLine {
  KbxRecordLine* next = nullptr;
  int index = 0;  // row form: the row number; column form: the column's position
  int modified = 1;
  int orientation = KBX_ROW_FORM;
  CString name;  // row form: the row text; column form: the column name
  int cellCount = 0;
  KbxRecordCell* firstCell = nullptr;
  KbxRecordCell* lastCell = nullptr;
  KbxSharedText rowHandle;  // row form: as the cells' rowHandle
};

struct KbxRecordset {
  CString moduleName;
  CString alias;
  CString database;
  CString table;
  CString callerText;
  DsmTableDef* tableDefs = nullptr;  // owned
  int rowCount = 0;
  KbxRecordLine* firstLine = nullptr;
  KbxRecordLine* lastLine = nullptr;
  int reserved = 0;
};

struct KbxCursor {
  KbxRecordLine* line = nullptr;
  KbxRecordCell* cell = nullptr;
  int rowIndex = -1;
  int columnIndex = -1;
};

struct KbxViewRequest {
  CString moduleName;
  CString database;
  CString table;
  KbxRecordset* recordset = nullptr;  // owned until handed on
  CString title;
  int option1 = 0;
  int option2 = 0;
  int reserved = 0;
  CWnd* pBrowser = nullptr;
};

// The driver's result codes (0 is success unless an export says otherwise).
enum KbxResult : int {
  KBX_OK = 0,
  KBX_DONE = 1,
  KBX_ERR_NO_MODULE = 2,  // the module name is empty, or no installed module has that name
  KBX_FAULT = 3,          // a fault was caught inside an export's guard
  KBX_ERR_MODULE = 4,
  KBX_ERR_ALIAS_EMPTY = 5,
  KBX_ERR_DATABASE_EMPTY = 6,
  KBX_ERR_DATABASE_UNKNOWN = 7,
  KBX_ERR_ALIAS_NAME = 8,  // the alias name holds a key separator ('+', '$') or is no key the drawing takes
  KBX_ERR_ALIAS_UNKNOWN = 9,
  KBX_ERR_ALIAS_IN_USE = 10,  // a rename onto a name another alias of the module has
  KBX_ERR_NO_TABLES = 11,
  KBX_ERR_TABLE = 13,
  KBX_ERR_ROWS = 14,
  KBX_ERR_TABLE_LIST = 15,
  KBX_ERR_COLUMN_LIST = 17,
  KBX_ERR_COLUMN = 21,
  KBX_ERR_NO_ALIAS_FOR_DATABASE = 22,
  KBX_ERR_NO_LINKDEFS = 23,
  KBX_ERR_LINK = 24,
  KBX_ERR_KEY_COLUMN = 25,
  KBX_ERR_NO_COLUMNS = 26,
  KBX_ERR_RECORDSET = 27,  // no recordset
  KBX_ERR_NOT_LINKED = 28,
  KBX_ERR_KEY_NOT_IN_RECORDSET = 29,
  KBX_ERR_NO_LINK_VALUE = 30,
  KBX_ERR_NO_LINKDEF = 38,  // no link definition; an empty link name
  KBX_ERR_ENTITY = 39,
  KBX_ERR_WRITE_ROWS = 43,
  KBX_LINKDEF_UPDATED = 254,
  KBX_ALIAS_UPDATED = -1,
  KBX_NOTHING_LOADED = -20,
  KBX_CANCELLED = -100,
};

// One installed storage driver in the kernel's module list; its address is
// the module number the kernel hands the driver.
struct KbxDsmModule {
  KbxDsmModule* next = nullptr;
  CString moduleName;   // "DICT"
  CString libraryName;  // as loaded
  HMODULE library = nullptr;
  CString info1;        // handed out with the driver list
  CString info2;        // the second module text
  CString displayName;  // the module's item in the monitor
  int moduleNumber = 0;
  CStringList drivers;  // the module's data drivers
  void* monitorItem = nullptr;
  CString fileExtension;
  int featureMask = 0;
  void* driverSystem = nullptr;  // what DSM$SetModuleData answered
};

// Deletes every node of a singly linked list and nulls the head.
template <typename Node>
void FreeChain(Node** head) {
  if (!head) return;
  for (Node* node = *head; node;) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  *head = nullptr;
}

// The shared free operations of what driver and kernel hand each other:
// each frees the whole list or head and nulls the pointer; null is no error.
int FreeColumnDefs(DsmColumnDef** list);
int FreeTableDefs(DsmTableDef** list);
int FreeRecordCells(KbxRecordCell** list);
int FreeRecordLines(KbxRecordLine** list);
int FreeRecordset(KbxRecordset** head);
// Closes the request's browser window, hands the recordset back (or frees it
// unless keep is set) and frees the request.
int FreeViewRequest(KbxRecordset** recordset, KbxViewRequest** request, int keep);
// Appends a cell to a line (cell count and last cell kept).
void AppendRecordCell(KbxRecordLine* line, KbxRecordCell* cell);
// Appends a line to a recordset (last line kept; the row count is the caller's).
void AppendRecordLine(KbxRecordset* recordset, KbxRecordLine* line);

// Signatures of the kernel's browser functions, which the driver's kernel
// layer resolves by name in the kernel's module: a browser is a window
// showing tables of one module's database.
extern "C" {
using KBX_DBB_FindBrowserByAliasTable = int (*)(void** browser, const char* dsm, const char* alias,
                                                const char* table);
using KBX_DBB_FindBrowserByDatabaseTable = int (*)(void** browser, const char* dsm, const char* db,
                                                   const char* table);
using KBX_DBB_FindBrowserByDatabase = int (*)(void** browser, const char* dsm, const char* db);
using KBX_DBB_CloseTableWnd = int (*)(void* browser);
using KBX_DBB_OpenBrowser = int (*)(void** browser, KbxViewRequest* request, const char* title, CWnd* owner,
                                    const RECT* rect);
using KBX_DBB_OpenView = int (*)(int view, KbxViewRequest* request, CWnd* tree, CWnd* monitor);
}

// Signatures of the driver exports the kernel resolves by name.
extern "C" {
using DSM_InitDll = int (*)(HINSTANCE instance);
using DSM_SetModuleData = void* (*)(void* kernelSystem, KbxDsmModule* moduleNumber);
using DSM_GetModuleInfo = int (*)(CString* name, CString* text1, CString* text2, CStringList* list);
using DSM_GetModuleFeatures = void (*)(CString* extension, int* mask);
using DSM_NoArguments = int (*)();
using DSM_GetModuleData = int (*)(const char* dsm, DsmAlias** head);
using DSM_ProofConsistency = int (*)(int* count, int* bad, const char* dsm, int flags);

// Aliases.
using DSM_FindDBAlias = int (*)(const char* alias);
using DSM_FindDSMAlias = int (*)(const char* dsm, const char* alias);
using DSM_FindDSMDatabase = int (*)(CString* alias, const char* dsm, const char* db);
using DSM_GetDatabaseConnect = int (*)(CString* text1, CString* text2, const char* dsm, const char* db);
using DSM_GetRegisteredAlias = int (*)(CStringList* aliases, const char* dsm);
using DSM_GetAliasInfo = int (*)(CStringList* tables, CString* db, CString* text, int* flags, const char* dsm,
                                 const char* alias);
using DSM_RegisterAlias = int (*)(const char* dsm, const char* alias, const char* db, int flags);
using DSM_RenameAlias = int (*)(const char* dsm, const char* oldAlias, const char* newAlias);
using DSM_RemoveAlias = int (*)(const char* dsm, const char* alias);
using DSM_DLG_CreateAlias = int (*)(CString* alias, const char* dsm, const char* defaultDb,
                                    const char* title);
using DSM_DLG_EditAlias = int (*)(CString* alias, const char* dsm, const char* title, int flags);

// Tables and columns (the Direct forms name the database in place of the alias).
using DSM_GetDBTables = int (*)(CStringList* names, DsmTableDef** tables, const char* dsm, const char* alias,
                                int unused);
using DSM_GetTableDefinition = int (*)(DsmTableDef** table, int* rowCount, const char* dsm, const char* alias,
                                       const char* tableName);
using DSM_GetTableColumns = int (*)(CStringList* names, DsmColumnDef** columns, int* rowCount,
                                    const char* dsm, const char* alias, const char* table);
using DSM_GetColumnDefinition = int (*)(DsmColumnDef** column, const char* dsm, const char* alias,
                                        const char* table, const char* columnName);
using DSM_CreateDBTables = int (*)(const char* dsm, const char* alias, const DsmTableDef* tables);
using DSM_CreateTableColumns = int (*)(const char* dsm, const char* alias, const char* table,
                                       const DsmColumnDef* columns);
using DSM_DeleteTables = int (*)(const char* dsm, const char* alias, const CStringList* tables);
using DSM_DeleteTableColumns = int (*)(const char* dsm, const char* alias, const char* table,
                                       const CStringList* columns);

// Rows.
using DSM_AddTableRow = int (*)(const char* dsm, const char* alias, const char* table);
using DSM_DeleteTableRow = int (*)(const char* dsm, const char* alias, const char* table, VARIANT row);
using DSM_UpdateTableData = int (*)(KbxRecordset** recordset, int flags);
using DSM_UpdateRowColData = int (*)(const char* dsm, const char* alias, const char* table,
                                     KbxRecordLine* firstLine, int flags);

// Loads.
using DSM_LoadTableData = int (*)(KbxRecordset** recordset, const char* dsm, const char* alias,
                                  const char* table, const char* callerText);
using DSM_LoadTableRecords = int (*)(KbxRecordset** recordset, const char* dsm, const char* alias,
                                     const char* table, const char* filterColumn, const char* filterText,
                                     int filterFlags);
using DSM_LoadRowData = int (*)(KbxRecordLine** lines, int* rowCount, const char* dsm, const char* alias,
                                const char* table, const CStringList* selection);
using DSM_LoadRowRecords = int (*)(KbxRecordLine** lines, int* count, const char* dsm, const char* alias,
                                   const char* table, const char* filterColumn, const char* filterText,
                                   int filterFlags);

// Link definitions and entity links.
using DSM_Get_LinkDefList = int (*)(DsmLinkDef** head, const char* dsm);
using DSM_Get_LinkDef = int (*)(DsmLinkDef** definition, const char* dsm, const char* link);
using DSM_Get_Link_Definition = int (*)(CString* alias, CString* table, CString* keyColumn, const char* dsm,
                                        const char* link);
using DSM_Get_DBLinkDefs = int (*)(CStringList* links, const char* dsm, const char* alias, const char* table);
using DSM_Create_LinkDef = int (*)(const char* link, const char* dsm, const char* alias, const char* table,
                                   const char* keyColumn);
using DSM_Remove_LinkDef = int (*)(const char* dsm, const char* link, int flag);
using DSM_DBL_GetEntityLinkValue = int (*)(COleVariant* value, const char* dsm, const char* link,
                                           const char* handle);
using DSM_DBL_SetEntityLinkValue = int (*)(const char* dsm, const char* link, const char* handle,
                                           VARIANT value, int flag);
using DSM_DBL_GetLinkedEntities = int (*)(CStringList* handles, CStringList* inconsistent, const char* dsm,
                                          const char* link, int flags);
using DSM_DBL_GetEntitiesLinkDefs = int (*)(CStringList* links, const char* dsm, CStringList* handles);
using DSM_DBL_FindEntityByLinkValue = int (*)(CStringList* handles, const char* dsm, const char* link,
                                              VARIANT value, CStringList* candidates);
using DSM_DBL_ConnectEntity2Recordset = int (*)(const char* dsm, const char* link, KbxRecordLine* firstLine,
                                                const char* handle);
using DSM_DBL_ConnectEntities2Recordset = int (*)(const char* dsm, const char* link, KbxRecordLine* firstLine,
                                                  CStringList* handles);
}
