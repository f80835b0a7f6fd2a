// The host's frame, colours and slide control as dialogs use them.
#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/cad/ed/View.h"
#include "platform/cad/ui/HostFrame.h"
#include "platform/cad/ui/Slide.h"
#include "platform/mfc/OleControls.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/View.h"
#include "platform/mfc/Window.h"

namespace {

TEST(HostFrame, TheDockedCommandLineIsAChildOfTheMainFrame) {
  CWnd* commandLine = acedGetAcadDockCmdLine();
  ASSERT_TRUE(commandLine && commandLine->GetSafeHwnd());
  EXPECT_EQ(::GetParent(commandLine->GetSafeHwnd()), acedGetAcadFrame()->GetSafeHwnd());
  // A second call must answer the same object, not make another window.
  EXPECT_EQ(acedGetAcadDockCmdLine(), commandLine);
}

TEST(HostFrame, TheDrawingViewLivesInTheDocumentWindowAndRecordsItsRepaints) {
  CView* view = acedGetAcadDwgView();
  ASSERT_TRUE(view && view->GetSafeHwnd());
  EXPECT_EQ(::GetParent(view->GetSafeHwnd()), adsw_acadDocWnd());
  EXPECT_EQ(acedGetAcadDwgView(), view);
  // Flushes the repaint left from creating the view, then empties the transcript, so that the
  // single record expected below can only come from Invalidate.
  ov::mfc::paintPendingWindows();
  ov::transcript().clear();
  view->Invalidate(TRUE);
  ov::mfc::paintPendingWindows();
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Call),
            (std::vector<std::string>{"drawing view repainted"}));
}

TEST(HostFrame, ColoursStartBlackAndWhiteAndCanBeSet) {
  // The colours are shared by the whole process, so the test resets them before reading and again
  // at its end to leave nothing behind for other tests.
  ov::cad::resetCurrentColors();
  AcColorSettings colors;
  ASSERT_TRUE(acedGetCurrentColors(&colors));
  EXPECT_EQ(colors.dwGfxModelBkColor, 0x000000u);
  EXPECT_EQ(colors.dwGfxLayoutBkColor, 0xFFFFFFu);
  colors.dwGfxModelBkColor = 0x00F0F0F0;
  ASSERT_TRUE(acedSetCurrentColors(&colors));
  // A second structure shows that the value comes back from the host and not from the local copy.
  AcColorSettings again;
  acedGetCurrentColors(&again);
  EXPECT_EQ(again.dwGfxModelBkColor, 0xF0F0F0u);
  ov::cad::resetCurrentColors();
  EXPECT_FALSE(acedGetCurrentColors(nullptr));
}

TEST(HostFrame, SlideControlRecordsItsPropertiesAndRefusesOthers) {
  ov::transcript().clear();
  CWnd slide;
  EXPECT_FALSE(slide.CreateControl("{00000000-0000-0000-0000-000000000000}", "", WS_CHILD,
                                   CRect(0, 0, 10, 10), nullptr, 1037));
  // The dialogs' wrapper hosts the control by its class id.
  CSlide hosted;
  ASSERT_TRUE(hosted.Create("", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1037));
  // The setters run in the order a dialog uses them, flag, colour, then file, and the transcript
  // must list them in that order. The colour is recorded as eight hex digits.
  hosted.SetProperty8(false);
  hosted.SetBackColor(static_cast<LONG>(0x00555555));
  hosted.SetSlideFile("C:\\lib\\Dorfgebiet\\HSS3.SLD");
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Call),
            (std::vector<std::string>{"slide property 8 false", "slide back colour 00555555",
                                      "slide file C:\\lib\\Dorfgebiet\\HSS3.SLD"}));
  // Property 1 takes a text, so a bool is refused by exception; the next line does the same with a
  // property number the control does not have.
  EXPECT_THROW(hosted.SetProperty(1, true), COleDispatchException);
  EXPECT_THROW(hosted.SetProperty(99, true), COleDispatchException);
  ASSERT_NE(acedGetAcadFrame(), nullptr);
  hosted.DestroyWindow();
}

}  // namespace
