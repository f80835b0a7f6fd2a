// The dialogs' pictures: the module's icon, the button strips' pictures on
// their buttons and the overview bitmaps in their picture controls, loaded
// from the module's resources when each dialog opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/tests/CoreFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Static.h"
#include "traffic/ModulePictures.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/busbays/BusBayDialog.h"
#include "traffic/crosssections/CrossSectionDialog.h"
#include "traffic/curves/CompoundCurveDialog.h"
#include "traffic/roundabouts/CircleConnectionDialog.h"
#include "traffic/roundabouts/RoundAboutDialog.h"
#include "traffic/sightareas/ViewAreaDialog.h"
#include "traffic/stationing/DeploymentDialog.h"
#include "traffic/tests/InspectedDialog.h"

namespace {

using trf::test::Inspected;

// True when the bitmap holds exactly the module's picture of that id.
bool showsPicture(HBITMAP handle, UINT id) {
  // The comparison is made against the picture as the module's resources give it, pixel by pixel,
  // after the sizes have been found equal.
  const ov::mfc::ResourceImage expected = trf::modulePicture(id);
  CBitmap bitmap;
  // The handle is only borrowed from the control. Detach below must give it up again, or the
  // destructor of CBitmap would delete the bitmap the control is still showing.
  bitmap.Attach(handle);
  BITMAP info{};
  bitmap.GetBitmap(&info);
  // Four bytes are reckoned for a pixel, so a picture of 365 by 208 needs 303680 bytes.
  std::vector<unsigned char> bits(static_cast<std::size_t>(info.bmWidth) * info.bmHeight * 4);
  bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  bitmap.Detach();
  // Unequal sizes end the check here, before the loop uses the expected picture's indices on the
  // bits read.
  if (info.bmWidth != expected.width || info.bmHeight != expected.height) return false;
  // The bytes of a pixel lie in the order blue, green, red, so they are taken as 2, 1, 0; the
  // fourth is ignored.
  for (std::size_t i = 0; i < expected.pixels.size(); ++i)
    if (RGB(bits[4 * i + 2], bits[4 * i + 1], bits[4 * i]) != expected.pixels[i]) return false;
  return true;
}

// Dialogs are opened for real but closed at once by a scripted Cancel. The checks run in between,
// through the inspect function that Inspected calls at the end of OnInitDialog, when the pictures
// have been set. The document context supplies the settings the dialogs are built on.
class PicturesTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    trf::installTextDefaults();
    // The pictures have to be registered before a dialog opens, since it loads them while opening.
    trf::registerModulePictures(nullptr);
  }
  // Opens the dialog (closing it at once) and checks its icon, the
  // buttons' pictures and the pictures shown by picture controls.
  template <class Dialog>
  void expectPictures(Dialog& dialog, std::initializer_list<int> buttons,
                      std::initializer_list<std::pair<int, UINT>> pictures) {
    // Without this flag a dialog that never opened would pass, as none of the checks would have
    // run.
    bool inspected = false;
    dialog.inspect = [&](CDialog& d) {
      inspected = true;
      EXPECT_NE(d.SendMessage(WM_GETICON, ICON_BIG, 0), 0);
      // The cast is unchecked, so the list may name buttons only; the ids of pictures must
      // likewise be static controls.
      for (int id : buttons) EXPECT_NE(static_cast<CButton*>(d.GetDlgItem(id))->GetIcon(), nullptr) << id;
      for (const auto& [id, picture] : pictures)
        EXPECT_TRUE(showsPicture(static_cast<CStatic*>(d.GetDlgItem(id))->GetBitmap(), picture)) << id;
    };
    ov::ScopedScriptedDriver driver;
    // DoModal returns only when the dialog is closed, so the Cancel must be waiting beforehand.
    driver->click("Cancel");
    dialog.DoModal();
    EXPECT_TRUE(inspected);
  }
  trf::cTrafficDocCntx context_;
};

TEST_F(PicturesTest, TheStripsHoldTheirPicturesOnMagenta) {
  const ov::mfc::ResourceImage strip = trf::modulePicture(trf::kButtonStrip);
  EXPECT_EQ(strip.width, 160);
  EXPECT_EQ(strip.height, 15);
  EXPECT_EQ(strip.pixels[0], RGB(255, 0, 255));
  const ov::mfc::ResourceImage small = trf::modulePicture(trf::kSmallButtonStrip);
  EXPECT_EQ(small.width, 96);
  // Each picture is drawn (not only background), and no two are alike.
  std::vector<std::vector<COLORREF>> pictures;
  // The strip is ten pictures of 16 by 15 side by side. A pixel's index is y * 160 + 16 * n + x:
  // for n = 3, x = 2, y = 1 that is 210.
  for (int n = 0; n < 10; ++n) {
    std::vector<COLORREF> picture;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x)
        picture.push_back(strip.pixels[static_cast<std::size_t>(y) * 160 + 16 * n + x]);
    // A picture has 16 * 15 = 240 pixels; that many magenta ones would mean an empty picture.
    EXPECT_NE(std::count(picture.begin(), picture.end(), RGB(255, 0, 255)), 240) << n;
    // Comparing with the earlier pictures alone still covers each pair once.
    for (const auto& other : pictures) EXPECT_NE(picture, other) << n;
    pictures.push_back(picture);
  }
  EXPECT_EQ(trf::modulePicture(trf::kJunctionPicture).width, 365);
  EXPECT_EQ(trf::modulePicture(trf::kJunctionPicture).height, 208);
  // An id without a picture gives an empty image, not a failure.
  EXPECT_TRUE(trf::modulePicture(1).pixels.empty());
}

TEST_F(PicturesTest, EveryDialogShowsItsPictures) {
  {
    Inspected<trf::DlgRoundAbout> dialog(context_.roundAbout);
    expectPictures(dialog, {7126, 7113, 7011, 7026, 7027, 7031, 7136, 7029, 7030, 7139, 7035},
                   {{7017, trf::kRoundAboutPicture}});
  }
  {
    Inspected<trf::DlgCircleCon> dialog(context_.circleCon);
    expectPictures(dialog, {7113, 7036, 7037, 7117, 7116, 7118, 7119}, {{7016, trf::kConnectionPicture}});
  }
  {
    // The kind is chosen before the dialog is built, so that it opens with the three-centre
    // picture.
    context_.elCurve.kind = 3;
    Inspected<trf::DlgElCurve> dialog(context_.elCurve);
    expectPictures(dialog, {7068, 7069, 7080, 7010, 7091, 7097}, {{7037, trf::kThreeCentrePicture}});
  }
  {
    Inspected<trf::cDlgBusBay> dialog(context_.busBay, nullptr);
    expectPictures(dialog, {1020, 1030, 1022, 1005, 1007, 1009, 1011, 1013, 1015, 1017, 1019},
                   {{1003, trf::kBusBayPicture}});
  }
  {
    Inspected<trf::DlgDeploy> dialog(context_.deploy, nullptr);
    // The empty list means that just the icon and the buttons are checked for this dialog.
    expectPictures(dialog, {7168, 7118, 7119, 7120, 7121, 7122, 7097, 7102, 7104, 7167, 7139}, {});
  }
  {
    Inspected<trf::cDlgVisibility> dialog(context_.viewArea, nullptr);
    expectPictures(dialog, {7002, 7007, 7005, 7006, 7004, 7025, 7035, 7026, 7028, 7027}, {});
  }
  {
    Inspected<trf::cDlgCrSectOpts> dialog(context_, nullptr);
    expectPictures(dialog, {1050, 1053, 1056, 1059, 1062, 1065, 1068, 1071}, {});
  }
}

TEST_F(PicturesTest, TheJunctionIsPaintedBehindItsFrameAndControlsGetTheDialogsColours) {
  Inspected<trf::cDlgVisibility> dialog(context_.viewArea, nullptr);
  dialog.inspect = [](CDialog& d) {
    CRect client;
    d.GetClientRect(&client);
    // The bitmap is declared before the device context and so destroyed after it, when it is no
    // longer selected there.
    CBitmap surface;
    CDC dc;
    ASSERT_TRUE(surface.CreateCompatibleBitmap(nullptr, client.Width(), client.Height()));
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SelectObject(&surface);
    // The background is painted into the memory bitmap, where single pixels can be read back; TRUE
    // says the dialog has done the erasing itself.
    EXPECT_EQ(d.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc())), TRUE);
    CRect frame;
    d.GetDlgItem(7008)->GetWindowRect(&frame);
    // The frame's rectangle comes in screen coordinates, while the painting is in those of the
    // client area.
    d.ScreenToClient(&frame);
    const ov::mfc::ResourceImage junction = trf::modulePicture(trf::kJunctionPicture);
    // The points include the first and the last pixel of the 365 by 208 picture, (0, 0) and (364,
    // 207), so a shifted or cut picture is noticed. It begins 2 pixels inside the frame's corner.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 85}, std::pair{180, 150}, std::pair{364, 207}})
      EXPECT_EQ(dc.GetPixel(frame.left + 2 + x, frame.top + 2 + y),
                junction.pixels[static_cast<std::size_t>(y) * junction.width + x])
          << x << "," << y;
    // Statics draw transparently on the dialog's brush; edits keep the defaults.
    const LRESULT brush = d.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                        reinterpret_cast<LPARAM>(d.GetDlgItem(7050)->GetSafeHwnd()));
    EXPECT_NE(brush, 0);
    // An answer of 0 means that the dialog supplies no brush for the edit.
    EXPECT_EQ(d.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                            reinterpret_cast<LPARAM>(d.GetDlgItem(7019)->GetSafeHwnd())),
              0);
  };
  ov::ScopedScriptedDriver driver;
  driver->click("Cancel");
  dialog.DoModal();
}

}  // namespace
