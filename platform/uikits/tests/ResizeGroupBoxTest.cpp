// The resizable dialog's group box: drawn again whole after the dialog is
// laid out at another size, frame through the caption's middle and the
// caption, and nothing filled over the controls it frames.
#include "platform/uikits/ResizeGroupBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/ResizeDialog.h"

namespace {

constexpr int kBox = 20, kInside = 21;

class FramingDialog : public CXTResizeDialog {
 public:
  FramingDialog() : CXTResizeDialog(410) {
    SetTemplate("Frame", 200, 120, WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    AddControl(kBox, "Button", "", WS_VISIBLE | BS_GROUPBOX, 4, 4, 150, 100);
    AddControl(kInside, "Static", "", WS_VISIBLE, 14, 20, 130, 70);
  }
  BOOL OnInitDialog() override {
    CXTResizeDialog::OnInitDialog();
    box.SubclassDlgItem(kBox, this);
    box.SetWindowText("Vorschau:");
    SetResize(kBox, 0, 0, 1, 1);
    SetResize(kInside, 0, 0, 1, 1);
    return TRUE;
  }
  CXTResizeGroupBox box;
};

class ResizeGroupBoxTest : public MfcTest {};

TEST_F(ResizeGroupBoxTest, DrawnWholeAtItsNewSizeWithoutFillingItsInside) {
  FramingDialog dlg;
  ASSERT_TRUE(dlg.Create(410));
  dlg.ShowWindow(SW_SHOW);
  ov::mfc::paintPendingWindows();
  ov::mfc::clearWindowCalls(dlg.box.m_hWnd);

  CRect window;
  dlg.GetWindowRect(&window);
  dlg.MoveWindow(window.left, window.top, window.Width() + 60, window.Height() + 40);
  ov::mfc::paintPendingWindows();
  CRect box;
  dlg.box.GetClientRect(&box);

  std::vector<std::string> lines, texts, fills;
  for (const ov::mfc::GdiCall& call : ov::mfc::windowCalls(dlg.box.m_hWnd)) {
    if (call.name == "MoveTo" || call.name == "LineTo") lines.push_back(call.describe());
    if (call.name == "TextOut") texts.push_back(call.text);
    if (call.name.find("Fill") != std::string::npos || call.name == "Rectangle" || call.name == "PatBlt")
      fills.push_back(call.describe());
  }
  // The frame runs round the new rectangle; its top edge through the caption.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "LineTo(" + std::to_string(box.right - 1) + "," + std::to_string(box.bottom - 1) + ")");
  EXPECT_EQ(lines[3], "LineTo(0," + std::to_string(box.bottom - 1) + ")");
  EXPECT_EQ(texts, std::vector<std::string>{"Vorschau:"});
  EXPECT_TRUE(fills.empty()) << fills.front();
  EXPECT_TRUE(::SendMessage(dlg.box.m_hWnd, WM_ERASEBKGND, 0, 0));
}

}  // namespace
