// The contour settings dialog driven as a user would, the rules of its
// class list, and the contour tables in relief.ini and in .rli files.
#include "terrain/contours/ContourDialog.h"

#include <gtest/gtest.h>

#include "platform/cad/ed/HostCommands.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Paint.h"
#include "terrain/contours/ContourTables.h"
#include "terrain/contours/tests/ContourFixture.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {
namespace {

using test::readBytes;
using test::writeBytes;

std::vector<double> intervals(const std::vector<ContourClass>& classes) {
  std::vector<double> result;
  for (const ContourClass& c : classes) result.push_back(c.interval);
  return result;
}

TEST(ContourClassList, ColourTextsAndTheOrderOfIntervals) {
  struct Case {
    const char* text;
    std::optional<int> colour;
  } cases[] = {{"*", -1},
               {"1*", -1},
               {"0", 0},
               {"7", 7},
               {" 256 ", 256},
               {"257", std::nullopt},
               {"rot", std::nullopt},
               {"", std::nullopt},
               {"-1", std::nullopt},
               {"3x", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parse_colour_text(c.text), c.colour) << c.text;
  EXPECT_EQ(colour_list_text(0), "*");
  EXPECT_EQ(colour_list_text(-1), "*");
  EXPECT_EQ(colour_list_text(12), "12");

  EXPECT_FALSE(class_from_texts("0", "1", "A"));
  EXPECT_FALSE(class_from_texts("abc", "1", "A"));
  EXPECT_FALSE(class_from_texts("2", "rot", "A"));
  // A long linetype name is kept whole.
  const std::string long_name(60, 'L');
  EXPECT_EQ(class_from_texts("2", "3", long_name)->linetype, long_name);
  EXPECT_EQ(class_from_texts("2", "3", "a*b")->linetype, "*");

  std::vector<ContourClass> classes;
  for (double interval : {1.0, 5.0, 2.0}) EXPECT_TRUE(add_contour_class(classes, {interval, 1, "*"}));
  EXPECT_FALSE(add_contour_class(classes, {5.0, 2, "X"}));
  EXPECT_EQ(intervals(classes), (std::vector<double>{5, 2, 1}));
}

class ContourDialogTest : public test::ContourFixture {
 protected:
  std::string ini() const { return home_ / "user/relief.ini"; }

  struct Result {
    int ok = 0;
    std::vector<ContourClass> classes;
    double min = 100, max = 105;
  };
  // The dialog with the script queued before; then OK unless it ended.
  Result run(bool ok = true) {
    if (ok) driver_->click("OK");
    Result r;
    bool close = false, zero = false;
    r.ok = run_contour_dialog("Hang", r.min, r.max, close, zero, r.classes);
    return r;
  }
};

TEST_F(ContourDialogTest, AddAssignRemove) {
  driver_->set("1248", "1").click("1261");  // the offered class has 1 already
  driver_->set("1248", "5").set("1249", "3").click("1261");
  driver_->set("1248", "2").set("1249", "rot").click("1261");  // no colour: ignored
  driver_->set("1249", "*").click("1261");
  Result r = run();
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(intervals(r.classes), (std::vector<double>{5, 2, 1}));
  EXPECT_EQ(r.classes[0].colour, 3);
  EXPECT_EQ(r.classes[1].colour, -1);

  // "zuweisen" 10 on the last keeps its place; "entfernen" the first.
  driver_->select("1245", "#2").set("1248", "10").click("1263");
  driver_->select("1245", "#0").click("1262");
  bool close = true, zero = false;
  driver_->set("1229", "98.5").click("OK");
  ASSERT_EQ(run_contour_dialog("Hang", r.min, r.max, close, zero, r.classes), 1);
  EXPECT_EQ(intervals(r.classes), (std::vector<double>{2, 10}));
  EXPECT_EQ(r.min, 98.5);
  EXPECT_TRUE(close);

  // Cancel changes nothing.
  driver_->set("1248", "7").click("1261").click("Cancel");
  Result cancelled = run(false);
  EXPECT_EQ(cancelled.ok, 0);
  EXPECT_TRUE(cancelled.classes.empty());
}

// An interval that is no whole finite number is refused with a message
// before "hinzu" or "zuweisen" takes anything of it.
TEST_F(ContourDialogTest, AnIntervalIsReadWhole) {
  for (const char* bad : {"", "abc", "5abc", "1,5", "nan", "inf"}) {
    driver_->set("1248", bad).set("1249", "3").click("1261").box(IDOK);
    driver_->select("1245", "#0").set("1248", bad).click("1263").box(IDOK);
    Result r = run();
    ASSERT_EQ(r.ok, 1) << bad;
    EXPECT_EQ(intervals(r.classes), (std::vector<double>{1})) << bad;
  }
}

TEST_F(ContourDialogTest, SavingATableKeepsTheOtherTablesByteForByte) {
  const std::string before =
      "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\nHoch=10,22,STRICHPUNKT,5,50,PUNKT,1,90,CONTINUOUS\r\n\r\n"
      "[Andere]\r\nx=1\r\n";
  writeBytes(ini(), before);
  driver_->set("1248", "5").click("1261");
  driver_->click("1410").set("1495", "Neu").click("OK");
  ASSERT_EQ(run().ok, 1);
  const std::string after = readBytes(ini());
  EXPECT_EQ(after,
            "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\nHoch=10,22,STRICHPUNKT,5,50,PUNKT,1,90,CONTINUOUS\r\n"
            "Neu=5,-1,*,1,-1,*\r\n\r\n[Andere]\r\nx=1\r\n");

  auto tables = read_contour_tables();
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[1].name, "Hoch");
  EXPECT_EQ(intervals(tables[1].classes), (std::vector<double>{10, 5, 1}));
  EXPECT_EQ(tables[1].classes[1].linetype, "PUNKT");

  // A name relief.ini cannot give back is refused; the dialog stays open.
  driver_->click("1410").set("1495", "a=b").click("OK").box(IDOK).click("Cancel");
  ASSERT_EQ(run().ok, 1);
  EXPECT_EQ(readBytes(ini()), after);
}

TEST_F(ContourDialogTest, ABlankLineInsideTheSectionDuplicatesNoTable) {
  // The reader reads both keys of the section; writing must not give a key
  // after the blank line a second line, however often it is written.
  writeBytes(ini(), "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\n\r\nHoch=10,22,STRICHPUNKT\r\n");
  for (double interval : {2.0, 3.0, 4.0})
    write_contour_tables({{"Hoch", {{interval, 1, "*"}}}, {"Neu", {{interval, 2, "*"}}}});
  std::vector<std::string> names;
  for (const ContourTable& t : read_contour_tables()) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"default", "Hoch", "Neu"}));
  EXPECT_EQ(readBytes(ini()), "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\n\r\nHoch=4,1,*\r\nNeu=4,2,*\r\n");
  delete_contour_table("Hoch");
  EXPECT_EQ(readBytes(ini()), "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\n\r\nNeu=4,2,*\r\n");
}

TEST_F(ContourDialogTest, SwitchingTablesKeepsEditsAndDeletingTakesTheKey) {
  writeBytes(ini(), "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\nHoch=10,22,STRICHPUNKT\r\n");
  driver_->set("1248", "5").click("1261");   // USER: 5, 1
  driver_->set("1409", "Hoch");              // Hoch: 10
  driver_->set("1248", "20").click("1261");  // Hoch: 20, 10
  driver_->set("1409", "USER");
  Result r = run();
  EXPECT_EQ(intervals(r.classes), (std::vector<double>{5, 1}));

  driver_->set("1409", "Hoch").set("1409", "default").click("1413");  // "default" stays
  driver_->set("1409", "Hoch").click("1413");
  r = run();
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(intervals(r.classes), (std::vector<double>{10}));  // the classes shown before
  EXPECT_EQ(readBytes(ini()), "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\n");
}

// The dialog shown without its modal loop, so the test can look at what its
// controls paint.
class ShownContourDialog : public CIsoDialog {
 public:
  ShownContourDialog() : CIsoDialog("Hang", nullptr) {
    EXPECT_TRUE(Create(kTemplateId));
    ShowWindow(SW_SHOW);
    mfc::paintPendingWindows();
  }
  ~ShownContourDialog() override { DestroyWindow(); }
  CWnd* palette() { return GetDlgItem(kPalette)->GetDlgItem(kPalette); }
  std::string texts() { return item_text(this, kColourText) + "/" + item_text(this, kColour); }
  std::vector<std::string> palette_calls() {
    mfc::paintPendingWindows();
    std::vector<std::string> out;
    for (const mfc::GdiCall& call : mfc::windowCalls(palette()->m_hWnd)) out.push_back(call.describe());
    return out;
  }
  COLORREF sample_colour() { return mfc::windowSurface(GetDlgItem(kColourSample)->m_hWnd).pixel(1, 1); }
  void lose_focus(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0); }
  void click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

TEST_F(ContourDialogTest, ThePalettePicksTheColourOfTheClassBeingEdited) {
  ShownContourDialog dialog;
  // The palette picture lies under the picking surface, which frames nothing
  // at the start: colour 0 has its texts emptied and "*".
  CRect r;
  dialog.GetDlgItem(CIsoDialog::kPalette)->GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 158, 126));
  dialog.palette()->GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 158, 126));
  EXPECT_EQ(dialog.texts(), "/*");

  // A click on the cell of colour 3 (column 0, row 6).
  dialog.palette()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 80));
  EXPECT_EQ(dialog.texts(), "3/3");
  const std::vector<std::string> calls = dialog.palette_calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1], "MoveTo(-1,74)");
  EXPECT_EQ(dialog.sample_colour(), RGB(0, 255, 0));
  set_item_text(&dialog, CIsoDialog::kInterval, "5");
  dialog.click(CIsoDialog::kAdd);
  EXPECT_EQ(dialog.classes[0].colour, 3);

  // Typed colours move the frame; "*" leaves none and the grey box.
  set_item_text(&dialog, CIsoDialog::kColourText, "12");
  dialog.lose_focus(CIsoDialog::kColourText);
  EXPECT_EQ(dialog.texts(), "12/12");
  EXPECT_EQ(dialog.palette_calls().at(1), "MoveTo(5,36)");
  set_item_text(&dialog, CIsoDialog::kColour, "*");
  dialog.lose_focus(CIsoDialog::kColour);
  EXPECT_EQ(dialog.texts(), "*/*");
  EXPECT_TRUE(dialog.palette_calls().empty());
  EXPECT_EQ(dialog.sample_colour(), RGB(128, 128, 128));
}

TEST_F(ContourDialogTest, TheLinetypeSampleShowsThreeRepetitionsInWhite) {
  // STRICH: a dash of 0.5 and a gap of 0.25, so a repetition is a third of
  // the sample's width.
  ASSERT_EQ(acedCommand(RTSTR, "_LINETYPE", RTSTR, "_Load", RTSTR, "STRICH", RTSTR, "", RTSTR, "", RTNONE),
            RTNORM);
  ShownContourDialog dialog;
  CWnd* sample = dialog.GetDlgItem(CIsoDialog::kLinetypeSample)->GetDlgItem(CIsoDialog::kLinetypeSample);
  ASSERT_NE(sample, nullptr);
  CRect client;
  sample->GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 200, 23));  // the placeholder's client area, inside the edges

  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(CIsoDialog::kLinetypeCombo));
  combo->SelectString(-1, "STRICH");
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CIsoDialog::kLinetypeCombo, CBN_SELCHANGE), 0);
  EXPECT_EQ(item_text(&dialog, CIsoDialog::kLinetype), "STRICH");
  mfc::paintPendingWindows();
  const mfc::Surface& s = mfc::windowSurface(sample->m_hWnd);
  // Dashes of 44.4 pixels (scale 200 / (3 * 0.75)) from x0 to x0 + 45 and
  // gaps of 22.2: x0 = 0, 66, 133. The 2-pixel pen on the middle row covers
  // one pixel more before each dash.
  std::vector<std::pair<int, int>> dashes;
  for (int x = 0; x < s.width(); ++x) {
    if (s.pixel(x, 11) != RGB(255, 255, 255)) continue;
    if (dashes.empty() || dashes.back().second != x - 1)
      dashes.emplace_back(x, x);
    else
      dashes.back().second = x;
  }
  EXPECT_EQ(dashes, (std::vector<std::pair<int, int>>{{0, 45}, {65, 111}, {132, 178}}));
  for (int x = 0; x < s.width(); ++x) EXPECT_NE(s.pixel(x, 14), RGB(255, 255, 255)) << x;
  EXPECT_EQ(s.pixel(55, 11), RGB(0, 0, 0));
  bool pen_checked = false;
  for (const mfc::GdiCall& call : mfc::windowCalls(sample->m_hWnd))
    if (call.name == "SelectPen" && call.args.at(1) == 2) pen_checked = call.args.at(2) == RGB(255, 255, 255);
  EXPECT_TRUE(pen_checked);

  combo->SetCurSel(0);  // "*": nothing drawn
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CIsoDialog::kLinetypeCombo, CBN_SELCHANGE), 0);
  mfc::paintPendingWindows();
  for (int x = 0; x < s.width(); ++x) EXPECT_NE(s.pixel(x, 11), RGB(255, 255, 255)) << x;
}

TEST_F(ContourDialogTest, ExportAndImport) {
  writeBytes(ini(), "[RELIEF Isolinien]\r\ndefault=1,-1,*\r\nB\xF6schung=2,3,PUNKT\r\n");
  const std::string file = home_ / "tabellen.rli";
  driver_->file(file);
  cmd_export_contour_tables();
  EXPECT_EQ(readBytes(file), "#Altivex Isotables 3.5\r\ndefault:1,-1,*\r\nB\xF6schung:2,3,PUNKT\r\n");

  writeBytes(file,
             "#Altivex Isotables 3.5\r\n# eine Bemerkung\r\nohne Doppelpunkt\r\nHoch:10,22,STRICHPUNKT,5\r\n"
             "B\xF6schung:4,5,*\r\n");
  driver_->file(file);
  cmd_import_contour_tables();
  EXPECT_TRUE(printed("\nName:Hoch : Line:10,22,STRICHPUNKT,5")) << output();
  EXPECT_TRUE(printed("Es wurden 2 Farbtabellen importiert."));
  auto tables = read_contour_tables();
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[1].name, "B\xF6schung");
  EXPECT_EQ(intervals(tables[1].classes), (std::vector<double>{4}));
  EXPECT_EQ(tables[2].name, "Hoch");
  ASSERT_EQ(tables[2].classes.size(), 1u);  // the trailing 5 is no triple
  EXPECT_EQ(tables[2].classes[0].colour, 22);
  EXPECT_EQ(tables[2].classes[0].linetype, "STRICHPUNKT");
}

}  // namespace
}  // namespace ov::terrain
