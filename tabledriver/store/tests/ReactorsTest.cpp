// The record's reactors, told by the host stand-in's own documents, saves,
// opens and quit: what reaches the control window and the monitor.
#include "tabledriver/store/Reactors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cad/dxf/DxfFile.h"
#include "platform/mfc/Window.h"
#include "platform/win/Window.h"
#include "tabledriver/store/KbxSystem.h"

namespace {

class ReactorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::installDxfDrawingFiles();
    acDocManager->ovCloseAll();
    reactorsActive = 1;
    pKbxSystem = &theKbxSystem;
    control.CreateEx(0, "Window", "control", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    theKbxSystem.controlWnd = control.GetSafeHwnd();
    theKbxSystem.pMonitor = new CWnd;
    theKbxSystem.pMonitor->CreateEx(0, "Window", "monitor", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10),
                                    nullptr, 0);
    folder =
        std::filesystem::temp_directory_path() /
        (std::string("ov_kbx_reactors_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    theKbxSystem.controlWnd = nullptr;  // the test's own window
    theKbxSystem.Release();
    pKbxSystem = &theKbxSystem;
    acDocManager->ovCloseAll();
    reactorsActive = 1;
    std::filesystem::remove_all(folder);
  }
  // "doc 1", "ed 1", "ed 2": the messages posted to the control window.
  std::vector<std::string> posted() {
    std::vector<std::string> out;
    MSG msg;
    while (PeekMessage(&msg, control.GetSafeHwnd(), 0, 0, PM_REMOVE)) {
      const char* kind = msg.message == theKbxSystem.docReactorMessage  ? "doc "
                         : msg.message == theKbxSystem.edReactorMessage ? "ed "
                                                                        : "other ";
      out.push_back(kind + std::to_string(msg.wParam));
    }
    return out;
  }
  bool monitorShown() { return theKbxSystem.pMonitor->IsWindowVisible(); }
  std::string path(const char* name) { return (folder / name).string(); }
  CWnd control;
  std::filesystem::path folder;
};

using Posts = std::vector<std::string>;

TEST_F(ReactorsTest, DrawingEventsReachTheControlWindowAndTheLastCloseHidesTheMonitor) {
  theKbxSystem.DetachReactors();  // nothing attached: nothing to remove
  theKbxSystem.AttachReactors();
  ASSERT_TRUE(theKbxSystem.pDocReactor && theKbxSystem.pEdReactor);
  DbDocReactor* attached = theKbxSystem.pDocReactor;
  theKbxSystem.AttachReactors();  // once only
  EXPECT_EQ(theKbxSystem.pDocReactor, attached);

  AcApDocument* a = acDocManager->ovNewDocument(path("A.dwg"));
  EXPECT_EQ(posted(), (Posts{"doc 1"}));
  theKbxSystem.drawingPath = path("a.DWG").c_str();
  std::string error;
  ASSERT_TRUE(ov::saveDocument(a, path("A.dwg"), error)) << error;  // its own name, case ignored
  ASSERT_TRUE(ov::saveDocument(a, path("auto.sv$"), error)) << error;
  EXPECT_EQ(posted(), Posts{});
  ASSERT_TRUE(ov::saveDocument(a, path("B.dxf"), error)) << error;
  EXPECT_EQ(posted(), (Posts{"ed 1"}));  // saved under another name

  ASSERT_TRUE(acDocManager->ovOpenDocument(path("auto.sv$")));
  EXPECT_EQ(posted(), (Posts{"ed 2", "doc 1"}));  // a drawing opens, then becomes current
  ASSERT_EQ(acDocManager->closeDocument(curDoc()), Acad::eOk);
  EXPECT_TRUE(monitorShown());  // one of two closed
  ASSERT_EQ(acDocManager->closeDocument(curDoc()), Acad::eOk);
  EXPECT_FALSE(monitorShown());  // the last one
}

TEST_F(ReactorsTest, AfterTheQuitNoticeTheDocumentReactorStaysStill) {
  theKbxSystem.AttachReactors();
  acDocManager->ovNewDocument(path("A.dwg"));
  acDocManager->ovNewDocument(path("B.dwg"));
  posted();
  acedEditor->ovNotify([](AcEditorReactor* r) { r->quitWillStart(); });
  EXPECT_EQ(reactorsActive, 0);
  ASSERT_EQ(acDocManager->closeDocument(curDoc()), Acad::eOk);
  EXPECT_EQ(posted(), Posts{});  // A became current untold
  EXPECT_TRUE(monitorShown());
  ASSERT_EQ(acDocManager->closeDocument(curDoc()), Acad::eOk);
  EXPECT_FALSE(monitorShown());  // the editor reactor still hides it at the last close

  theKbxSystem.DetachReactors();
  EXPECT_EQ(theKbxSystem.pDocReactor, nullptr);
  acDocManager->ovNewDocument(path("C.dwg"));
  EXPECT_EQ(posted(), Posts{});  // detached: nobody tells the control window
}

}  // namespace
