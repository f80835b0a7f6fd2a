// The post-installation program: one form, run until it is closed.
#include "platform/vcl/Form.h"
#include "platform/vcl/ProgramMain.h"
#include "postinstall/FormInst.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    TFormInst* formInst = nullptr;
    Application->CreateForm(formInst);
    Application->Run();
  } catch (const ov::NoAnswerError&) {
    throw;
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
