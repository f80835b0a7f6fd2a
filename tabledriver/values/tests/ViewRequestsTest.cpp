/*
 * Checks that a view request and its recordset fill each other's gaps, and who owns them after a
 * broadcast. A real window stands in for the kernel and takes the recordset or ignores it. An
 * answered broadcast leaves request and recordset alive; an unanswered one frees both.
 */
#include "tabledriver/values/ViewRequests.h"

#include <gtest/gtest.h>

#include "platform/win/Window.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Recordsets.h"

namespace {

// A window of the kernel protocol that takes the recordset when told to.
struct Receiver : WindowReceiver {
  bool answer = false;
  KbxRecordset* received = nullptr;
  LRESULT receiveMessage(HWND h, UINT m, WPARAM w, LPARAM l) override {
    if (m == ViewBroadcastRecord()->kbxMessage && w == 5) {
      received = reinterpret_cast<KbxRecordset*>(l);
      // Receiving the message is not enough: only this mark in the shared record tells the sender
      // that the recordset was taken.
      if (answer) ViewBroadcastRecord()->broadcastAnswered = 1;
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  }
};

TEST(ViewRequestsTest, RequestsAreCompletedAndBroadcastsFreeWhatNobodyTook) {
  KbxSystemHead record;
  record.kbxMessage = RegisterWindowMessage("OVAX_KBX_MESSAGE");
  SetViewBroadcastRecord(&record);
  Receiver receiver;
  HWND window = CreateWindowFor(&receiver, "Kernel", "", 0, RECT{0, 0, 1, 1}, nullptr, 0);

  KbxRecordset* set = nullptr;
  // The module and database are left empty here and the table is left empty in the request, so
  // each side must supply the other.
  CreateRecordset(&set, "", "Kataster", "", "Tab", nullptr);
  KbxRecordLine* line = nullptr;
  NewRecordLine(&line, 0, KBX_ROW_FORM, nullptr);
  KbxRecordCell* cell = nullptr;
  NewRecordCell(&cell, "", "Nr", COleVariant(3L), 0, 4, 0, 0);
  AppendRecordCell(line, cell);
  KbxViewRequest* request = nullptr;
  CreateViewRequest(&request, "DICT", "k.mdb", "", &set, &line, "", 0, 0);
  EXPECT_EQ(set->moduleName, "DICT");
  EXPECT_EQ(set->database, "k.mdb");
  EXPECT_EQ(request->table, "Tab");
  EXPECT_EQ(request->option1, 127);
  EXPECT_EQ(request->option2, 7631);
  EXPECT_EQ(set->rowCount, 1);
  ASSERT_TRUE(set->tableDefs);
  EXPECT_EQ(set->tableDefs->columns->columnName, "Nr");

  receiver.answer = true;
  BroadcastView(2, request);
  EXPECT_EQ(receiver.received, set);
  KbxRecordset* back = nullptr;
  FreeViewRequest(&back, &request, 1);  // kept: handed back
  EXPECT_EQ(back, set);
  EXPECT_EQ(request, nullptr);

  KbxViewRequest* unanswered = nullptr;
  CreateViewRequest(&unanswered, "DICT", "k.mdb", "Tab", &back, nullptr, "", 1, 1);
  receiver.answer = false;
  BroadcastView(2, unanswered);  // nobody took it: request and recordset freed
  DestroyWindow(window);
  // The record is a local variable, so the global pointer to it must be cleared before the test
  // returns.
  SetViewBroadcastRecord(nullptr);
}

}  // namespace
