// The datum dialog on the fixture datum.csv that the build puts beside the
// test program: each datum listed once however often the dialog opens, and
// the choices read after OK.
#include <gtest/gtest.h>

#include "terrain/host/tests/ShellFixture.h"
#include "terrain/transfer/DatumDialog.h"

namespace ov::terrain {
namespace {

class DatumDialogTest : public test::ShellFixture {};

TEST_F(DatumDialogTest, EveryOpeningRereadsTheFileAndListsEachDatumOnce) {
  for (int run = 0; run < 2; ++run) {
    CDatumSelectDlg dialog;
    dialog.transform_enabled = false;
    driver_->set("1496", "Rauenberg").click("OK");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(datum_list().size(), 2u);
    EXPECT_EQ(datum_list()[0].name, "Potsdam Datum");
    EXPECT_DOUBLE_EQ(datum_list()[1].scale, 1.0000083);
    EXPECT_EQ(dialog.drawing_selection, 1);
    EXPECT_EQ(dialog.transform_selection, 0);  // a negative selection shows the first
  }
  driver_->set("1496", "#1").click("OK");
  EXPECT_EQ(cmd_srtm_rect(), 0);
  EXPECT_EQ(datum_list().size(), 2u);
}

}  // namespace
}  // namespace ov::terrain
