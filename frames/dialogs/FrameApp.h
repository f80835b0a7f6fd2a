// The frame module's application: the framework's reactors while it is
// loaded, the two commands per drawing, and the main frame dialog they open.
#pragma once

#include "platform/cad/app/Rx.h"

class CkartenrahmenApp {
 public:
  // The host's messages; every one not handled answers kRetOK.
  AcRx::AppRetCode On_kInitAppMsg(void* appId);
  AcRx::AppRetCode On_kUnloadAppMsg();
  AcRx::AppRetCode On_kLoadDwgMsg();
  AcRx::AppRetCode On_kUnloadDwgMsg();
  AcRx::AppRetCode On_kInvkSubrMsg();
  // Function codes 1 and 2 open the main dialog.
  void DispatchFunCode();
  // Runs the main frame dialog modally over the host's main window.
  void DlgKartenrahmen();
};

CkartenrahmenApp& frameApp();

// Reads the module's texts from Veroduduvu.msg beside the module: each time
// the main dialog is created, so an edited file shows without a restart.
void loadFrameTexts();
