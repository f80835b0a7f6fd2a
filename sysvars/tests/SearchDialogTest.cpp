// The search dialog driven as a user would: what it tells the window that
// opened it at each step, and which records it marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/SysVars.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"
#include "sysvars/SearchDialog.h"
#include "testing/TestSupport.h"

namespace {

// A window that keeps the numbers of the search notifications.
class Recorder : public CDialog {
 public:
  Recorder() { SetTemplate("Recorder", 50, 50); }
  std::vector<int> numbers;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == envid::SearchResult) {
      numbers.push_back(static_cast<int>(static_cast<INT_PTR>(wParam)));
      *result = 0;
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }
};

TEST(SearchDialog, ThreeHitsSteppedThroughAndAllAgain) {
  ov::test::ScratchFolder folder;
  loadEnvReportTexts(std::string(OV_SYSVARS_DIR) + "/EnvReport.msg", "EnvReport");
  cEnvDocCntx context;
  for (const char* name : {"LUA", "XLUB", "LUC", "AB"}) context.Model.addSysVarRecord("1", name, "++", "", 1);
  context.Settings.SearchCheck = 1;  // names only
  Recorder recorder;
  ASSERT_TRUE(recorder.Create(1, nullptr));
  auto driver = std::make_unique<ov::ScriptedDriver>();
  driver->addScript(
      "@set 1006 lu\n@click 4\n@box OK\n@click 1020\n@click 1020\n@click 1020\n@click 1024\n@click Cancel\n");
  auto previous = ov::setDriver(std::move(driver));
  DlgFind2 search(context);
  search.SetNotifyWindow(&recorder);
  search.DoModal();
  ov::setDriver(std::move(previous));
  EXPECT_EQ(recorder.numbers, (std::vector<int>{-3, 1, 2, 0, 0}));
  for (const char* name : {"LUA", "XLUB", "LUC"})
    EXPECT_TRUE(context.Model.recordNamed(name)->has(sysvarflag::Preselect)) << name;
  EXPECT_FALSE(context.Model.recordNamed("AB")->has(sysvarflag::Preselect));
  // The dialog's state went to the settings; the stored 200 x 120 window
  // grew to the dialog's least size.
  EXPECT_EQ(context.Settings.SearchPattern, "lu");
  EXPECT_EQ(context.Settings.SearchCheck, 1);
  EXPECT_EQ(context.Settings.SearchSizeX, 275);
  EXPECT_EQ(context.Settings.SearchSizeY, 235);
  recorder.DestroyWindow();
}

}  // namespace
