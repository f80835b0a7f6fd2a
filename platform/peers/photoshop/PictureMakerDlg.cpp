// The companion library of the image module. Its hook procedure watches the
// messages that the graphics program's user-interface thread takes: a
// WM_CLOSE for the program's top-level window (class "Photoshop") is the
// user closing the document, and the hook posts 0x5FE to the module's
// hidden window, found by its class "PicturemakerMsgWindow" or its title
// "Picturemaker". The library takes the window functions from the program
// that loads it.
#include "platform/win/Window.h"

namespace {

constexpr UINT kDocumentClosed = 0x5FE;

}  // namespace

extern "C" LRESULT PshOnCloseHook(int code, WPARAM, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code < 0 || !msg || msg->message != WM_CLOSE) return 0;
  if (GetClassNameOf(msg->hwnd) != "Photoshop") return 0;
  HWND target = FindWindow("PicturemakerMsgWindow", nullptr);
  if (!target) target = FindWindow(nullptr, "Picturemaker");
  if (target) PostMessage(target, kDocumentClosed, 0, 0);
  return 0;
}
