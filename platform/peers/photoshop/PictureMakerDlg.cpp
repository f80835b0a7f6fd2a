// The companion library of the image module. Its hook procedure watches the
// messages that the graphics program's user-interface thread takes: a
// WM_CLOSE for the program's top-level window (class "Photoshop") is the
// user closing the document, and the hook posts 0x5FE to the module's
// hidden window, found by its class "PicturemakerMsgWindow" or its title
// "Picturemaker", and keeps the program from closing before the module has
// taken the document back. The library takes the window functions from the
// program that loads it.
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
  if (!target) return 0;
  // The program stays open until the module has saved what the user made;
  // the module asks it to quit afterwards.
  const_cast<MSG*>(msg)->message = WM_NULL;
  PostMessage(target, kDocumentClosed, 0, 0);
  return 0;
}
