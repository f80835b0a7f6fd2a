// A fault inside a guarded helper of the driver is reported (with its
// exception code) and answered with the helper's empty result, in every
// layer of the driver; without a fault the same calls answer normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/win/Exceptions.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/KbxTextFile.h"
#include "tabledriver/store/KernelHelpers.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// Codes passed to the reporter, in order. It lives at file level because the reporter is a plain
// function and cannot capture a test's local.
std::vector<DWORD> reported;
void recordReport(DWORD code) { reported.push_back(code); }

// Two row-form lines of one text cell each.
KbxRecordLine* twoRows() {
  // Starts null, so the first AppendNodes sets the head and the second links behind it. The caller
  // releases the whole chain with FreeRecordLines.
  KbxRecordLine* first = nullptr;
  for (int i = 0; i < 2; ++i) {
    KbxRecordLine* line = nullptr;
    NewRecordLine(&line, i, KBX_ROW_FORM, nullptr);
    COleVariant text;
    ParseValue(text, "x", KBX_FIELDTYPE_TEXT);
    KbxRecordCell* cell = nullptr;
    NewRecordCell(&cell, "", "Name", text, 0, 250, 0, 0);
    // From here the cell hangs on the line and is released with it, not separately.
    AppendRecordCell(line, cell);
    AppendNodes(&first, line);
  }
  return first;
}

class GuardsTest : public ::testing::Test {
 protected:
  // Replaces the normal reporter, so an injected fault is recorded instead of being shown.
  void SetUp() override {
    reported.clear();
    SetExceptionReporter(&recordReport);
  }
  void TearDown() override {
    // Done here as well as in the loop, because a test that ends early would otherwise leave the
    // fault active for the next one.
    unsetenv("OVKBX_INJECT_FAULT");
    SetExceptionReporter(&ReportException);
  }
};

TEST_F(GuardsTest, AFaultIsReportedAndAnsweredWithTheEmptyResult) {
  KbxRecordLine* first = twoRows();
  // Two nodes, a text and a short; the search for RTSHORT has to pass the first to find the
  // second.
  resbuf* chain = acutBuildList(RTSTR, "a", RTSHORT, 5, 0);
  DsmColumnDef* columns = nullptr;
  NewColumnDef(&columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, 0, "");
  // Each case names the guarded function exactly as the injection variable expects it and turns
  // its answer into text, so different result types share one comparison.
  struct Case {
    const char* guarded;
    std::function<std::string()> call;  // the answer as text
    std::string normal, afterFault;
  } cases[] = {
      {"CountRows", [&] { return std::to_string(CountRows(first)); }, "2", "0"},
      {"LastRecordLine",
       [&] {
         KbxRecordLine* last = nullptr;
         return std::to_string(LastRecordLine(&last, first));
       },
       "2", "0"},
      {"GetRowTexts",
       [&] {
         CStringList texts;
         const int answer = GetRowTexts(&texts, first, nullptr, 1);
         // Return value and list size are joined, so a fault must leave both at zero: "0:0".
         return std::to_string(answer) + ":" + std::to_string(texts.GetCount());
       },
       "1:1", "0:0"},
      {"FindColumnDef", [&] { return std::string(FindColumnDef(columns, "nr") ? "found" : "none"); }, "found",
       "none"},
      {"FileNamePart", [] { return FileNamePart("c:\\data\\a.dwg"); }, "a.dwg", ""},
      {"IsValidReal",
       [] {
         double number = 0;
         return std::to_string(IsValidReal("1.5e3", number));
       },
       "1", "0"},
      {"FindResbufByCode", [&] { return std::string(FindResbufByCode(RTSHORT, chain) ? "found" : "none"); },
       "found", "none"},
      // Where 0 means done, a fault answers the operation's own refusal.
      {"ChangeFolder", [] { return std::to_string(ChangeFolder(".")); }, "0", "1"},
      {"AppendCellsToLine",
       [&] {
         COleVariant text;
         ParseValue(text, "y", KBX_FIELDTYPE_TEXT);
         KbxRecordCell* cell = nullptr;
         // A new cell is built on each call, because the normal run hands its cell over to the
         // second row.
         NewRecordCell(&cell, "", "Name", text, 0, 250, 0, 0);
         KbxRecordLine* line = first->next;
         const int answer = AppendCellsToLine(&line, cell);
         // On refusal the cell was not taken over and still belongs to this lambda; after success,
         // freeing it would destroy a cell the row holds.
         if (answer != 0) FreeChain(&cell);
         return std::to_string(answer);
       },
       "0", "27"},
      {"RemoveColumnDef",
       [&] {
         // The table is rebuilt on each call, since the normal run removes its only column and the
         // faulting run needs one to find.
         DsmTableDef table;
         NewColumnDef(&table.columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, 0, "");
         const int answer = RemoveColumnDef(&table, "Nr");
         FreeChain(&table.columns);
         return std::to_string(answer);
       },
       "0", "21"},
  };
  for (const Case& c : cases) {
    // Cleared before the normal call, so the single expected report also proves that the normal
    // call reported nothing.
    reported.clear();
    EXPECT_EQ(c.call(), c.normal) << c.guarded;
    // The normal answer is taken first; only then is the fault switched on, for this one function.
    setenv("OVKBX_INJECT_FAULT", c.guarded, 1);
    EXPECT_EQ(c.call(), c.afterFault) << c.guarded;
    unsetenv("OVKBX_INJECT_FAULT");
    EXPECT_EQ(reported, std::vector<DWORD>{EXCEPTION_ACCESS_VIOLATION}) << c.guarded;
  }
  // A list destructor that faults is reported and ends.
  KbxTextFile* table = new KbxTextFile;
  // The injected name may be followed by a colon and the exception code in hexadecimal; C0000005
  // is the access violation.
  setenv("OVKBX_INJECT_FAULT", "FreeTextFile:C0000005", 1);
  reported.clear();
  FreeTextFile(&table);
  EXPECT_EQ(reported.size(), 1u);
  unsetenv("OVKBX_INJECT_FAULT");
  // With the fault switched off, the second call has to finish the release and set the pointer to
  // null.
  FreeTextFile(&table);
  EXPECT_EQ(table, nullptr);
  // These chains serve all the cases above, so they are released only after the loop.
  acutRelRb(chain);
  FreeChain(&columns);
  FreeRecordLines(&first);
}

}  // namespace
