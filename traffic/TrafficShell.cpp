#include "traffic/TrafficShell.h"

#include "framework/DummyDialog.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/Reactors.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Static.h"
#include "platform/win/Window.h"
#include "traffic/Dispatcher.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

cModuleReactors& reactors() {
  static cModuleReactors instance;
  return instance;
}

}  // namespace

cModuleRes& moduleResources() {
  static cModuleRes instance;
  return instance;
}

bool initTrafficApp() {
  cTrafficContext& context = trafficContext();
  context.InitModulePath();
  loadTexts(context.ModuleFolder() + context.ModuleTitle() + ".msg");
  context.Start();
  setMsgBoxTitle("OV·HORTAVO");
  return reactors().Start(documentContexts());
}

void unloadTrafficApp() { reactors().Stop(); }

void invokeTrafficCommand(HINSTANCE instance) {
  moduleResources().Init(instance);
  cDummy::CreateAndDestroy(kDummyDialogId);
  dispatchTrafficCommand();
}

INT_PTR runModuleDialog(CDialog& dialog) {
  moduleResources().SwitchToModule();
  const INT_PTR result = dialog.DoModal();
  moduleResources().SwitchBack();
  if (result == -1) msgBoxError(tx(key::MsgAbort));
  return result;
}

void layoutButtonRow(CDialog& dialog, int referenceId, bool expanded) {
  CRect reference;
  dialog.GetDlgItem(referenceId)->GetWindowRect(&reference);
  dialog.ScreenToClient(&reference);
  const int y = expanded ? reference.bottom + 9 : reference.top + 5;
  for (int id : {IDOK, 8, 6, IDCANCEL, 7128}) {
    CWnd* button = dialog.GetDlgItem(id);
    CRect r;
    button->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    button->MoveWindow(r.left, y, r.Width(), r.Height());
  }
  CRect window;
  dialog.GetWindowRect(&window);
  dialog.MoveWindow(window.left, window.top, window.Width(), y + 55);
}

void dialogPosition(CDialog& dialog, int& x, int& y) {
  CRect window;
  dialog.GetWindowRect(&window);
  x = window.left;
  y = window.top;
}

void loadButtonStrip(CImageList& pictures, UINT strip) {
  pictures.DeleteImageList();
  pictures.Create(strip, 16, 1, RGB(255, 0, 255));
}

void setButtonPictures(CDialog& dialog, CImageList& pictures,
                       std::initializer_list<std::pair<int, int>> buttons) {
  for (const auto& [id, picture] : buttons) {
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(id));
    if (!button || picture >= pictures.GetImageCount()) continue;
    if (HICON icon = pictures.ExtractIcon(picture)) button->SetIcon(icon);
  }
}

void showPicture(CDialog& dialog, int staticId, UINT bitmapId) {
  auto* picture = static_cast<CStatic*>(dialog.GetDlgItem(staticId));
  if (!picture) return;
  if (HBITMAP old = picture->SetBitmap(moduleResources().LoadBitmap(bitmapId))) DeleteObject(old);
}

void setDialogIcon(CDialog& dialog) {
  if (HICON icon = moduleResources().LoadIcon(kDialogIcon))
    dialog.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

}  // namespace trf
