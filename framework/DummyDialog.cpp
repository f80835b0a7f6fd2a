#include "framework/DummyDialog.h"

#include "platform/win/Window.h"

cDummy::cDummy(UINT templateId) : CDialog(templateId), templateId_(templateId) {
  SetTemplate("Dummy", 100, 14, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  AddControl(IDOK, "Button", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 0, 40, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 56, 0, 40, 14);
}

BOOL cDummy::Create(CWnd* parent) { return CDialog::Create(templateId_, parent); }

void cDummy::CreateAndDestroy(UINT templateId) {
  cDummy dummy(templateId);
  if (dummy.Create(CWnd::FromHandle(GetMainWindow()))) dummy.DestroyWindow();
}
