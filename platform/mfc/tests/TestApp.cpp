// A library with an application object, for the start-up tests: its
// InitInstance writes the profile file named by OV_TEST_APP_PROFILE and
// refuses the load when OV_TEST_APP_REFUSE is set; ExitInstance notes its
// run in the same file.
#include <cstdlib>

#include "platform/mfc/WinApp.h"

namespace {

class TestApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    m_pszProfileName = std::getenv("OV_TEST_APP_PROFILE");
    WriteProfileString("Start", "Module", m_hInstance ? "set" : "none");
    return std::getenv("OV_TEST_APP_REFUSE") ? FALSE : TRUE;
  }
  int ExitInstance() override {
    WriteProfileInt("Start", "Exit", 1);
    return 0;
  }
};

TestApp theApp;

}  // namespace
