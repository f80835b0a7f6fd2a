/*
 * Tests the document manager through its notifications and through the state that follows the
 * current document. A recorder listens as both a manager and an editor reactor and keeps one list,
 * so the order between the two sources can be checked too. Tests create or switch documents, then
 * compare the drained list or read variables and databases through the global accessors. Shorter
 * tests at the end cover the drawing window and the editor's registry entry.
 */
#include "platform/cad/ed/Documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/RxDictionary.h"
#include "platform/cad/ed/View.h"
#include "platform/win/Window.h"

namespace {

// Writes every notification as "name(document title)".
class Recorder : public AcApDocManagerReactor, public AcEditorReactor {
 public:
  std::vector<std::string> log;
  void documentCreateStarted(AcApDocument* d) override { add("createStarted", d); }
  void documentCreated(AcApDocument* d) override { add("created", d); }
  void documentToBeDestroyed(AcApDocument* d) override { add("toBeDestroyed", d); }
  // Only a name arrives here, not a document pointer, so this entry holds the full path where the
  // others hold the title.
  void documentDestroyed(const char* name) override { log.push_back(std::string("destroyed(") + name + ")"); }
  void documentBecameCurrent(AcApDocument* d) override { add("becameCurrent", d); }
  void documentToBeActivated(AcApDocument* d) override { add("toBeActivated", d); }
  void documentToBeDeactivated(AcApDocument* d) override { add("toBeDeactivated", d); }
  void documentActivated(AcApDocument* d) override { add("activated", d); }
  void documentLockModeChanged(AcApDocument* d, AcAp::DocLockMode, AcAp::DocLockMode mode, AcAp::DocLockMode,
                               const char* cmd) override {
    // Of the three modes passed, the middle one is logged, as a number.
    log.push_back(std::string("lock(") + d->docTitle() + "," + std::to_string(mode) + "," + cmd + ")");
  }
  void beginClose(AcDbDatabase*) override { log.push_back("beginClose"); }

 private:
  void add(const char* what, AcApDocument* d) {
    log.push_back(std::string(what) + "(" + d->docTitle() + ")");
  }
};

// Starts and ends each test with no documents open. The recorder is added after the first close
// and removed before the last, so neither clean-up is logged, and no reactor list keeps a pointer
// to it once the fixture is gone.
class DocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    acDocManager->ovCloseAll();
    acDocManager->addReactor(&rec);
    acedEditor->addReactor(&rec);
  }
  void TearDown() override {
    acDocManager->removeReactor(&rec);
    acedEditor->removeReactor(&rec);
    acDocManager->ovCloseAll();
  }
  // Hands over the log and empties it, so each comparison sees only what happened since the last
  // call. The clear is needed because a moved-from vector has no guaranteed content.
  std::vector<std::string> take() {
    std::vector<std::string> out = std::move(rec.log);
    rec.log.clear();
    return out;
  }
  Recorder rec;
};

TEST_F(DocumentsTest, NotificationsComeInTheHostsOrder) {
  AcApDocument* a = acDocManager->ovNewDocument("/tmp/A.dwg");
  EXPECT_EQ(take(), (std::vector<std::string>{"createStarted(A.dwg)", "toBeActivated(A.dwg)",
                                              "becameCurrent(A.dwg)", "created(A.dwg)", "activated(A.dwg)"}));
  AcApDocument* b = acDocManager->ovNewDocument("/tmp/B.dwg");
  // With a document already open, its deactivation comes in between. "created" follows
  // "becameCurrent", so a listener can see a document become current before it is told that it was
  // created.
  EXPECT_EQ(take(), (std::vector<std::string>{"createStarted(B.dwg)", "toBeDeactivated(A.dwg)",
                                              "toBeActivated(B.dwg)", "becameCurrent(B.dwg)",
                                              "created(B.dwg)", "activated(B.dwg)"}));
  ASSERT_EQ(acDocManager->activateDocument(a), Acad::eOk);
  EXPECT_EQ(take(), (std::vector<std::string>{"toBeDeactivated(B.dwg)", "toBeActivated(A.dwg)",
                                              "becameCurrent(A.dwg)", "activated(A.dwg)"}));
  // Activating the current document again tells nobody.
  acDocManager->activateDocument(a);
  EXPECT_TRUE(take().empty());

  // Closing the current document activates the other one.
  ASSERT_EQ(acDocManager->closeDocument(a), Acad::eOk);
  // beginClose comes from the editor reactor and the rest from the manager. B is fully active
  // before A is reported destroyed.
  EXPECT_EQ(take(), (std::vector<std::string>{"beginClose", "toBeDestroyed(A.dwg)", "toBeDeactivated(A.dwg)",
                                              "toBeActivated(B.dwg)", "becameCurrent(B.dwg)",
                                              "activated(B.dwg)", "destroyed(/tmp/A.dwg)"}));
  EXPECT_EQ(curDoc(), b);
  EXPECT_EQ(acDocManager->documentCount(), 1);
}

TEST_F(DocumentsTest, EachDocumentKeepsItsVariablesAndDatabase) {
  AcApDocument* a = acDocManager->ovNewDocument("/work/A.dwg");
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 3;
  ASSERT_EQ(acedSetVar("LUPREC", &rb), RTNORM);
  AcApDocument* b = acDocManager->ovNewDocument("/work/B.dwg");
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), b->database());
  // LUPREC was set to 3 while A was current; reading 4 here shows that the change did not leak
  // into B.
  EXPECT_EQ(ov::currentSysVars().number("LUPREC"), 4);  // B has the default
  EXPECT_EQ(ov::currentSysVars().value("DWGNAME")->text, "B.dwg");
  EXPECT_EQ(ov::currentSysVars().value("DWGPREFIX")->text, "/work/");
  acDocManager->activateDocument(a);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), a->database());
  EXPECT_EQ(ov::currentSysVars().number("LUPREC"), 3);
  // The drawing header follows the variable.
  EXPECT_EQ(a->database()->luprec(), 3);
}

// CECOLOR is set and read as text while the header keeps an index: "red" is stored as 1 and reads
// back as "1". BYBLOCK is 0 and BYLAYER is 256.
TEST_F(DocumentsTest, CurrentColourIsTextOverTheHeadersColourIndex) {
  AcApDocument* a = acDocManager->ovNewDocument("/work/A.dwg");
  EXPECT_EQ(ov::currentSysVars().value("CECOLOR")->text, "BYLAYER");
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>("red");
  ASSERT_EQ(acedSetVar("CECOLOR", &rb), RTNORM);
  EXPECT_EQ(a->database()->cecolor().colorIndex(), 1);
  EXPECT_EQ(ov::currentSysVars().value("CECOLOR")->text, "1");
  rb.resval.rstring = const_cast<char*>("BYBLOCK");
  ASSERT_EQ(acedSetVar("CECOLOR", &rb), RTNORM);
  EXPECT_EQ(a->database()->cecolor().colorIndex(), 0);
  rb.resval.rstring = const_cast<char*>("BYLAYER");
  ASSERT_EQ(acedSetVar("CECOLOR", &rb), RTNORM);
  EXPECT_EQ(a->database()->cecolor().colorIndex(), 256);
  rb.resval.rstring = const_cast<char*>("300");
  // 300 is beyond the highest index, so the call fails and the BYLAYER set just before must
  // survive.
  EXPECT_NE(acedSetVar("CECOLOR", &rb), RTNORM);
  EXPECT_EQ(a->database()->cecolor().colorIndex(), 256);
}

TEST_F(DocumentsTest, DecimalSeparatorIsATextOverTheHeadersCharacterCode) {
  AcApDocument* a = acDocManager->ovNewDocument("/work/A.dwg");
  EXPECT_EQ(ov::currentSysVars().value("DIMDSEP")->text, ",");
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>(".");
  ASSERT_EQ(acedSetVar("DIMDSEP", &rb), RTNORM);
  // The header holds the character itself, while the variable wraps it in a string of length one.
  EXPECT_EQ(a->database()->dimdsep(), '.');
  EXPECT_EQ(ov::currentSysVars().value("DIMDSEP")->text, ".");
}

TEST_F(DocumentsTest, LocksReportTheCommandAndTheirEndWithAHash) {
  AcApDocument* a = acDocManager->ovNewDocument("A.dwg");
  // Drops the notifications of the creation, so that only the lock entries are compared below.
  take();
  ASSERT_EQ(acDocManager->lockDocument(a, AcAp::kWrite, "QSAVE", "QSAVE", false), Acad::eOk);
  EXPECT_EQ(a->lockMode(), AcAp::kWrite);
  ASSERT_EQ(acDocManager->unlockDocument(a), Acad::eOk);
  EXPECT_EQ(a->lockMode(), AcAp::kNotLocked);
  // 4 is the write lock and 2 is the unlocked state. The end of a lock repeats the command name
  // with a # in front.
  EXPECT_EQ(take(), (std::vector<std::string>{"lock(A.dwg,4,QSAVE)", "lock(A.dwg,2,#QSAVE)"}));
  // The single lock was already released, so there is nothing left to undo.
  EXPECT_EQ(acDocManager->unlockDocument(a), Acad::eNotApplicable);
}

TEST_F(DocumentsTest, DisabledActivationKeepsTheCurrentDocument) {
  AcApDocument* a = acDocManager->ovNewDocument("A.dwg");
  AcApDocument* b = acDocManager->ovNewDocument("B.dwg");
  acDocManager->disableDocumentActivation();
  // The refusal must leave B current. Once activation is enabled again the same call succeeds, so
  // the refused request is repeated and not remembered.
  EXPECT_EQ(acDocManager->activateDocument(a), Acad::eNotApplicable);
  EXPECT_EQ(curDoc(), b);
  acDocManager->enableDocumentActivation();
  EXPECT_EQ(acDocManager->activateDocument(a), Acad::eOk);
  EXPECT_EQ(curDoc(), a);
}

// Each document has its own queue. B is current and its string comes out once, after which its
// queue is empty although A's string, sent earlier, is still waiting.
TEST_F(DocumentsTest, StringsSentToADocumentWaitForItsPrompt) {
  AcApDocument* a = acDocManager->ovNewDocument("A.dwg");
  AcApDocument* b = acDocManager->ovNewDocument("B.dwg");
  acDocManager->sendStringToExecute(a, "ZOOM\n", false);
  acDocManager->sendStringToExecute(b, "REGEN\n", false);
  std::string text;
  bool echo = false;
  ASSERT_TRUE(acDocManager->ovTakeQueuedString(b, text, echo));
  EXPECT_EQ(text, "REGEN\n");
  EXPECT_FALSE(acDocManager->ovTakeQueuedString(b, text, echo));
  ASSERT_TRUE(acDocManager->ovTakeQueuedString(a, text, echo));
  EXPECT_EQ(text, "ZOOM\n");
}

// A failed open returns null, fills the error text and leaves no half-made document in the count.
TEST_F(DocumentsTest, MissingDrawingIsAnErrorNotADocument) {
  std::string error;
  EXPECT_EQ(acDocManager->ovOpenDocument("/nonexistent/x.dxf", &error), nullptr);
  EXPECT_NE(error.find("Cannot find the drawing"), std::string::npos);
  EXPECT_EQ(acDocManager->documentCount(), 0);
}

// Runs without the fixture and opens no document itself, so the window must exist on request. A
// second call has to give the same handle.
TEST(DrawingWindowTest, TheDrawingWindowIsAChildOfTheMainWindow) {
  HWND doc = adsw_acadDocWnd();
  ASSERT_TRUE(IsWindow(doc));
  EXPECT_EQ(GetParent(doc), adsw_acadMainWnd());
  EXPECT_EQ(adsw_acadDocWnd(), doc);
}

}  // namespace

TEST(EditorRegistryTest, TheEditorIsFoundByItsName) {
  EXPECT_EQ(AcEditor::cast(acrxSysRegistry()->at("AcEditor")), acedEditor);
  // Asking for an unregistered name gives null and not an error.
  EXPECT_EQ(acrxSysRegistry()->at("AcEditorReactor"), nullptr);
  AcRxObject other;
  EXPECT_EQ(AcEditor::cast(&other), nullptr);  // only an editor is taken as one
}
