// Module and document contexts: the document-manager reactor keeps the
// current context on the active drawing, each drawing keeps its own
// settings, and the module context knows its module file.
#include <gtest/gtest.h>

#include <new>

#include "framework/Context.h"
#include "framework/DocContext.h"
#include "framework/ModuleEntry.h"
#include "framework/MsgTexts.h"
#include "framework/PathHelpers.h"
#include "framework/Reactors.h"
#include "framework/tests/DrawingFixture.h"
#include "platform/cad/ed/Input.h"
#include "platform/win/Window.h"

namespace {

using ov::TranscriptKind;

class ContextTest : public ov::test::DrawingFixture {
 protected:
  void TearDown() override {
    reactors_.Stop();
    contexts_.Clear();
    DrawingFixture::TearDown();
  }
  int currentId() const { return contexts_.Current() ? contexts_.Current()->Id() : 0; }

  cDocCntxList contexts_;
  cModuleReactors reactors_;
};

TEST_F(ContextTest, SwitchingDrawingsActivatesTheirContexts) {
  ASSERT_TRUE(reactors_.Start(contexts_));
  EXPECT_EQ(currentId(), 11);
  AcApDocument* second = acDocManager->ovNewDocument();
  EXPECT_EQ(currentId(), 21);
  acDocManager->activateDocument(document_);
  EXPECT_EQ(currentId(), 11);
  EXPECT_EQ(contexts_.Current()->Document(), document_);
  acDocManager->activateDocument(second);
  EXPECT_EQ(currentId(), 21);
  EXPECT_EQ(contexts_.Size(), 2u);

  // A closed drawing keeps its context; a new document gets a new one.
  acDocManager->closeDocument(second);
  EXPECT_EQ(contexts_.Size(), 2u);
  acDocManager->ovNewDocument();
  EXPECT_EQ(currentId(), 31);
  EXPECT_EQ(contexts_.Size(), 3u);
}

TEST_F(ContextTest, EachDrawingKeepsItsOwnSettings) {
  ASSERT_TRUE(reactors_.Start(contexts_));
  const std::string ini = home_ / "Test.ini";
  cDocCntx* first = contexts_.Current();
  first->Open(ini, "OVAX_", "Test.ini", "Main", true, false);
  first->WriteString("Owner", "11", false);

  AcApDocument* second = acDocManager->ovNewDocument();
  cDocCntx* other = contexts_.Current();
  ASSERT_NE(other, first);
  other->Open(ini, "OVAX_", "Test.ini", "Main", true, false);
  other->WriteString("Owner", "21", false);

  std::string owner;
  first->GetString("Owner", "", owner);
  EXPECT_EQ(owner, "11");
  other->GetString("Owner", "", owner);
  EXPECT_EQ(owner, "21");
  first->Close();
  other->Close();

  const auto firstStored = storedSection(db(), "OVAX_TEST_INI", "MAIN");
  const auto secondStored = storedSection(second->database(), "OVAX_TEST_INI", "MAIN");
  const auto expectFirst = ov::test::textChain({"OWNER", "11"});
  const auto expectSecond = ov::test::textChain({"OWNER", "21"});
  ASSERT_NE(firstStored, nullptr);
  ASSERT_NE(secondStored, nullptr);
  EXPECT_TRUE(ov::rbEqual(firstStored.get(), expectFirst.get())) << ov::rbToString(firstStored.get());
  EXPECT_TRUE(ov::rbEqual(secondStored.get(), expectSecond.get())) << ov::rbToString(secondStored.get());
}

TEST_F(ContextTest, DrawingPathParts) {
  cDocCntx* context = contexts_.Activate(document_);
  ASSERT_NE(context, nullptr);
  // A new drawing's name has no folder: it is put in the working directory.
  EXPECT_EQ(context->DrawingPath(), document_->fileName());
  EXPECT_EQ(context->DrawingPathNoExt(), cwdPath(pathWithoutExt(document_->fileName())));
  EXPECT_EQ(context->DrawingFileName(), fileNameExt(document_->fileName()));
  EXPECT_EQ(context->DrawingTitle(), pathWithoutExt(fileNameExt(document_->fileName())));

  document_->ovSetFileName("/plans/Lageplan.v1.dwg");
  contexts_.Activate(document_);
  EXPECT_EQ(context->DrawingPathNoExt(), "/plans/Lageplan.v1");
  EXPECT_EQ(context->DrawingFileName(), "Lageplan.v1.dwg");
  EXPECT_EQ(context->DrawingTitle(), "Lageplan.v1");
}

TEST_F(ContextTest, DeactivationActivatesTheDocumentItNames) {
  AcApDocument* second = acDocManager->ovNewDocument();
  CDocReactor reactor(contexts_);
  reactor.documentToBeDeactivated(document_);
  EXPECT_EQ(contexts_.Current()->Document(), document_);
  reactor.documentActivated(second);
  EXPECT_EQ(contexts_.Current()->Document(), second);
  reactor.documentToBeDestroyed(second);
  EXPECT_EQ(contexts_.Current()->Document(), second);
}

TEST_F(ContextTest, NoDocumentAndNoMemoryAreReported) {
  ov::test::ScopedRecordingDriver driver;
  driver->box(ov::kIdOk).box(ov::kIdOk);
  contexts_.Activate(document_);
  cDocCntx* before = contexts_.Current();

  contexts_.Activate(nullptr);
  EXPECT_EQ(contexts_.Current(), before);
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Output, msgTexts().Text(msgkey::TxNoDrawingDocument)));

  cDocCntxList failing([]() -> std::unique_ptr<cDocCntx> { throw std::bad_alloc(); });
  EXPECT_EQ(failing.Activate(document_), nullptr);
  EXPECT_EQ(failing.Size(), 0u);
  EXPECT_EQ(failing.Count(), 1);
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Output, msgTexts().Text(msgkey::EtMemoryShortage)));
  ASSERT_EQ(driver->boxes.size(), 2u);
  EXPECT_EQ(driver->boxes[0].flags & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(driver->boxes[1].flags & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(ContextTest, ContextsOutliveTheirDrawings) {
  AcApDocument* second = acDocManager->ovNewDocument();
  contexts_.Activate(second);
  AcDbDatabase* secondDb = second->database();
  const std::size_t reactors = secondDb->ovReactors().size();
  EXPECT_GE(reactors, 1u);
  acDocManager->closeDocument(second);
  // The drawing is gone; deleting its context must not touch it.
  contexts_.Clear();
  EXPECT_EQ(contexts_.Current(), nullptr);

  const std::size_t before = db()->ovReactors().size();
  contexts_.Activate(document_);
  EXPECT_EQ(db()->ovReactors().size(), before + 1);
  contexts_.Clear();
  EXPECT_EQ(db()->ovReactors().size(), before);
}

TEST(ModuleContext, WaitsForReturnAndPumpsMessages) {
  ov::transcript().clear();
  ov::ScopedScriptedDriver driver;
  driver->enter();
  cContext context;
  EXPECT_EQ(context.WaitForReturn(), RTNONE);
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Prompt, msgTexts().Text(msgkey::TxPressReturnToContinue)));

  for (int i = 0; i < 3; ++i) PostThreadMessage(GetCurrentThreadId(), WM_USER + i, 0, 0);
  context.PumpMessages(2);
  EXPECT_EQ(QueuedMessageCount(), 1u);
  context.PumpMessages(5);  // steps without a message count too
  EXPECT_EQ(QueuedMessageCount(), 0u);
}

TEST(ModuleContext, KnowsItsModuleFile) {
  cContext context;
  context.InitModulePath();
  // The framework's code is in the test program here.
  EXPECT_EQ(context.ModuleTitle(), "ov_framework_tests");
  EXPECT_EQ(context.ModuleFileName(), "ov_framework_tests");
  EXPECT_FALSE(context.ModuleFolder().empty());
  EXPECT_NE(context.Colors().window, context.Colors().windowText);
}

// What each entry function saw, in order.
std::string g_entryCalls;

TEST(ModuleEntry, EachMessageReachesItsFunctionAndARefusedStartRefusesTheLoad) {
  struct Case {
    bool startAnswer;
    AcRx::AppRetCode initAnswer;
  } const cases[] = {{true, AcRx::kRetOK}, {false, AcRx::kRetError}};
  for (const Case& c : cases) {
    static bool startAnswer;
    startAnswer = c.startAnswer;
    const cModuleEntry entry = {
        .start =
            [](HINSTANCE module) {
              g_entryCalls += module == ownModuleInstance() ? "start " : "start(other) ";
              return startAnswer;
            },
        .stop = [] { g_entryCalls += "stop "; },
        .defineCommands = [] { g_entryCalls += "define "; },
        .invoke = [](HINSTANCE module) { g_entryCalls += module ? "invoke " : "invoke(none) "; },
    };
    g_entryCalls.clear();
    EXPECT_EQ(answerAppMessage(entry, AcRx::kInitAppMsg, nullptr), c.initAnswer);
    // Commands without an undefine function stay defined when a drawing unloads.
    for (AcRx::AppMsgCode msg :
         {AcRx::kLoadDwgMsg, AcRx::kUnloadDwgMsg, AcRx::kInvkSubrMsg, AcRx::kCfgMsg, AcRx::kUnloadAppMsg})
      EXPECT_EQ(answerAppMessage(entry, msg, nullptr), AcRx::kRetOK) << msg;
    EXPECT_EQ(g_entryCalls, "start define invoke stop ");
  }
  // An entry without functions answers every message with OK.
  EXPECT_EQ(answerAppMessage(cModuleEntry{}, AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
}

}  // namespace
