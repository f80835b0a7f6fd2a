// Requests to show a recordset in the kernel's table browser, and the
// broadcast that hands one to whichever window of the kernel takes it.
#pragma once

#include "platform/kernel/KbxInterface.h"

// The system record a broadcast receiver answers through (broadcastAnswered).
KbxSystemHead* ViewBroadcastRecord();
void SetViewBroadcastRecord(KbxSystemHead* record);

// Makes the request with the texts and option words; the recordset (with
// the first line put into it) is completed and handed back with its first line.
int CreateViewRequest(KbxViewRequest** out, const char* moduleName, const char* database, const char* table,
                      KbxRecordset** recordset, KbxRecordLine** firstLine, const char* title, int option1,
                      int option2);
// Fills what the request and its recordset lack from each other: names,
// title ("DBB_Table_Title"), option words 127 and 7631, the alias of the
// database, the last line, the row count, the alias's database and the
// table's definition (through the kernel's lookups), else a definition made
// from the recordset's own columns.
int CompleteViewRequest(KbxViewRequest* request);
KbxViewRequest* CopyViewRequest(const KbxViewRequest& request);
// Mode 2: sends kbxMessage (wParam 5, the recordset) to every top-level
// window; when no receiver answered, the request and its recordset are freed.
int BroadcastView(int mode, KbxViewRequest* request);
