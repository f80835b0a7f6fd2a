/*
 * Prepares requests to show a table and offers them to other windows. CreateViewRequest ties
 * names, options and a recordset together, and CompleteViewRequest fills the gaps from the
 * recordset, the kernel lookups and defaults. BroadcastView then sends the recordset to all
 * top-level windows and learns through a shared record whether one answered. That record has to be
 * set beforehand, or nothing is sent.
 */
#include "tabledriver/values/ViewRequests.h"

#include "platform/mfc/Window.h"
#include "platform/win/Window.h"
#include "tabledriver/values/KernelLookups.h"
#include "tabledriver/values/Recordsets.h"

namespace {

// Shared by the whole process and only borrowed: replacing it frees nothing here.
KbxSystemHead* g_record = nullptr;
constexpr int kDefaultOption1 = 127;
constexpr int kDefaultOption2 = 7631;
constexpr WPARAM kShowView = 5;

}  // namespace

KbxSystemHead* ViewBroadcastRecord() { return g_record; }
void SetViewBroadcastRecord(KbxSystemHead* record) { g_record = record; }

// Only empty fields are filled, so differing names in request and recordset both stay. The order
// matters: names feed the alias search, the alias feeds the database lookup, and all of them feed
// the definition lookup.
int CompleteViewRequest(KbxViewRequest* r) {
  if (!r) return 0;
  const KernelLookups& kernel = InstalledKernelLookups();
  // This lookup runs with an empty alias. If it brings no definitions, the later step asks again,
  // by then perhaps with an alias.
  if (!r->recordset) CreateRecordset(&r->recordset, r->moduleName, "", r->database, r->table, nullptr);
  KbxRecordset* set = r->recordset;
  if (r->moduleName.IsEmpty()) r->moduleName = set->moduleName;
  if (r->table.IsEmpty()) r->table = set->table;
  if (r->title.IsEmpty() && kernel.driverText) r->title = kernel.driverText("DBB_Table_Title").c_str();
  // Zero means not given, so a caller cannot ask for an option of 0.
  if (r->option1 == 0) r->option1 = kDefaultOption1;
  if (r->option2 == 0) r->option2 = kDefaultOption2;
  if (set->moduleName.IsEmpty()) set->moduleName = r->moduleName;
  if (set->database.IsEmpty()) set->database = r->database;
  if (set->table.IsEmpty()) set->table = r->table;
  if (set->alias.IsEmpty() && kernel.findDsmDatabase)
    kernel.findDsmDatabase(&set->alias, set->moduleName, set->database);
  int lines = 0;
  // Rebuilt from the chain because CreateViewRequest may just have put in another first line; an
  // empty chain gives null and 0.
  set->lastLine = nullptr;
  for (KbxRecordLine* l = set->firstLine; l; l = l->next, ++lines) set->lastLine = l;
  set->rowCount = lines;
  if (kernel.getAliasInfo && !set->alias.IsEmpty()) {
    CStringList tables;
    CString db, text;
    int flags = 0;
    if (kernel.getAliasInfo(&tables, &db, &text, &flags, set->moduleName, set->alias) == KBX_OK) {
      if (r->database.IsEmpty()) r->database = db;
      if (set->database.IsEmpty()) set->database = db;
    }
  }
  // Repeated after the alias step for the case where only the recordset knows the database.
  if (r->database.IsEmpty()) r->database = set->database;
  if (!set->tableDefs && kernel.getTableDefinition) {
    int rows = 0;
    if (kernel.getTableDefinition(&set->tableDefs, &rows, set->moduleName, set->alias, set->table) != KBX_OK)
      FreeTableDefs(&set->tableDefs);
  }
  // Last resort: a definition derived from the columns of the lines at hand.
  if (!set->tableDefs && set->firstLine) {
    NewTableDef(&set->tableDefs, set->table, "");
    MergeRecordsetColumns(&set->tableDefs->columns, set->firstLine);
  }
  return 0;
}

int CreateViewRequest(KbxViewRequest** out, const char* moduleName, const char* database, const char* table,
                      KbxRecordset** recordset, KbxRecordLine** firstLine, const char* title, int option1,
                      int option2) {
  auto* request = new KbxViewRequest;
  request->moduleName = moduleName;
  request->database = database;
  request->table = table;
  request->title = title;
  request->option1 = option1;
  request->option2 = option2;
  // The request shares the caller's recordset rather than copying it, so the lines set next are
  // visible through both pointers.
  request->recordset = recordset ? *recordset : nullptr;
  if (request->recordset && firstLine && *firstLine) request->recordset->firstLine = *firstLine;
  CompleteViewRequest(request);
  // Hands back a recordset that was made during completion; request and caller then point to the
  // same one.
  if (recordset) *recordset = request->recordset;
  if (firstLine) *firstLine = request->recordset ? request->recordset->firstLine : nullptr;
  *out = request;
  return 0;
}

KbxViewRequest* CopyViewRequest(const KbxViewRequest& request) { return new KbxViewRequest(request); }

int BroadcastView(int mode, KbxViewRequest* request) {
  if (mode != 2 || !request || !g_record) return 0;
  // Cleared before sending, since SendMessage returns only after the receivers have handled the
  // message; the flag then tells about this broadcast alone.
  g_record->broadcastAnswered = 0;
  SendMessage(HWND_BROADCAST, g_record->kbxMessage, kShowView, reinterpret_cast<LPARAM>(request->recordset));
  // Without an answer the request is given up here. The parameter is a local copy, so the caller's
  // pointer is not reset and must not be used afterwards; the result is 0 either way.
  if (!g_record->broadcastAnswered) FreeViewRequest(nullptr, &request, 0);
  return 0;
}
