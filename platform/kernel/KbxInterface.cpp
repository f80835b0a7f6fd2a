#include "platform/kernel/KbxInterface.h"

#include <cstring>

#include "platform/mfc/Window.h"

void KbxCopyText(char (&buffer)[kKbxTextUnits], const char* text) {
  std::size_t length = text ? std::strlen(text) : 0;
  if (length >= kKbxTextUnits) {
    length = kKbxTextUnits - 1;
    // Do not split a UTF-8 sequence: step back over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

int FreeColumnDefs(DsmColumnDef** list) {
  FreeChain(list);
  return 0;
}

int FreeTableDefs(DsmTableDef** list) {
  if (!list) return 0;
  for (DsmTableDef* def = *list; def; def = def->next) FreeColumnDefs(&def->columns);
  FreeChain(list);
  return 0;
}

int FreeRecordCells(KbxRecordCell** list) {
  FreeChain(list);
  return 0;
}

int FreeRecordLines(KbxRecordLine** list) {
  if (!list) return 0;
  for (KbxRecordLine* line = *list; line; line = line->next) FreeRecordCells(&line->firstCell);
  FreeChain(list);
  return 0;
}

int FreeRecordset(KbxRecordset** head) {
  if (!head || !*head) return 0;
  FreeTableDefs(&(*head)->tableDefs);
  FreeRecordLines(&(*head)->firstLine);
  delete *head;
  *head = nullptr;
  return 0;
}

int FreeViewRequest(KbxRecordset** recordset, KbxViewRequest** request, int keep) {
  if (!request || !*request) return 0;
  KbxViewRequest* r = *request;
  if (r->pBrowser) r->pBrowser->DestroyWindow();
  KbxRecordset* set = r->recordset;
  if (!keep) FreeRecordset(&set);
  if (recordset) *recordset = set;
  delete r;
  *request = nullptr;
  return 0;
}

void AppendRecordCell(KbxRecordLine* line, KbxRecordCell* cell) {
  if (line->lastCell)
    line->lastCell->next = cell;
  else
    line->firstCell = cell;
  line->lastCell = cell;
  ++line->cellCount;
}

void AppendRecordLine(KbxRecordset* recordset, KbxRecordLine* line) {
  if (recordset->lastLine)
    recordset->lastLine->next = line;
  else
    recordset->firstLine = line;
  recordset->lastLine = line;
}
