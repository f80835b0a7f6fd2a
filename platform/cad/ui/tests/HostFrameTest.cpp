// The host's frame, colours and slide control as dialogs use them.
#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/cad/ui/HostFrame.h"
#include "platform/mfc/OleControls.h"
#include "platform/mfc/Window.h"

namespace {

TEST(HostFrame, TheDockedCommandLineIsAChildOfTheMainFrame) {
  CWnd* commandLine = acedGetAcadDockCmdLine();
  ASSERT_TRUE(commandLine && commandLine->GetSafeHwnd());
  EXPECT_EQ(::GetParent(commandLine->GetSafeHwnd()), acedGetAcadFrame()->GetSafeHwnd());
  EXPECT_EQ(acedGetAcadDockCmdLine(), commandLine);
}

TEST(HostFrame, ColoursStartBlackAndWhiteAndCanBeSet) {
  ov::cad::resetCurrentColors();
  AcColorSettings colors;
  ASSERT_TRUE(acedGetCurrentColors(&colors));
  EXPECT_EQ(colors.dwGfxModelBkColor, 0x000000u);
  EXPECT_EQ(colors.dwGfxLayoutBkColor, 0xFFFFFFu);
  colors.dwGfxModelBkColor = 0x00F0F0F0;
  ASSERT_TRUE(acedSetCurrentColors(&colors));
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
  ASSERT_TRUE(slide.CreateControl("{8695a9d3-8e23-11d0-afb0-b4f2cfb06b7e}", "", WS_CHILD, CRect(0, 0, 10, 10),
                                  nullptr, 1037));
  slide.SetProperty(8, false);
  slide.SetProperty(2, static_cast<LONG>(0x00555555));
  slide.SetProperty(1, "C:\\lib\\Dorfgebiet\\HSS3.SLD");
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::Call),
            (std::vector<std::string>{"slide property 8 false", "slide back colour 00555555",
                                      "slide file C:\\lib\\Dorfgebiet\\HSS3.SLD"}));
  EXPECT_THROW(slide.SetProperty(1, true), COleDispatchException);
  EXPECT_THROW(slide.SetProperty(99, true), COleDispatchException);
  ASSERT_NE(acedGetAcadFrame(), nullptr);
  slide.DestroyWindow();
}

}  // namespace
