// The land-use data of a picked area after the legend conversion: the merged
// record, its printed lines and the dialog "Flächeninformation".
#include "cityplan/LandUseData.h"

#include <gtest/gtest.h>

#include <map>

#include "cityplan/Commands.h"
#include "cityplan/LegendConversion.h"
#include "cityplan/tests/CityPlanFixture.h"
#include "examples/cityplan/PlanSample.h"
#include "platform/mfc/String.h"

namespace ov::cityplan {
namespace {

// A driver that notes the texts of the dialog's controls when it opens.
class DialogReadingDriver : public ScriptedDriver {
 public:
  // Reads the controls before handing over to the base driver, whose scripted clicks end the
  // dialog.
  void runDialog(ScriptableDialog& dialog) override {
    // Other kinds of dialog are passed on unread.
    if (auto* d = dynamic_cast<CDialog*>(&dialog)) {
      templateId = d->GetTemplateId();
      for (int id = 13001; id <= 13016; ++id) {
        // Numbers in the range without a control leave no entry in the map.
        if (CWnd* control = d->GetDlgItem(id)) {
          CString text;
          control->GetWindowText(text);
          texts[id] = std::string(text);
        }
      }
    }
    ScriptedDriver::runDialog(dialog);
  }
  // Stays 0 until a dialog has opened, which lets a test prove that none did.
  UINT templateId = 0;
  std::map<int, std::string> texts;
};

class LandUseDataTest : public test::CityPlanFixture {
 protected:
  // The order matters: the conversion needs the library path and the plan in place. The reading
  // driver is installed and the transcript cleared only afterwards, so the tests see nothing but
  // the output of SBDaten.
  void SetUp() override {
    CityPlanFixture::SetUp();
    resetDisplayFilters();
    writeProductRoot(core::shippedDataFolder() + "/library");
    plan_ = sample::makeDemoPlan();
    SB2OvhvLegende();
    auto driver = std::make_unique<DialogReadingDriver>();
    // The plain pointer is taken before ownership moves to setDriver, so that tests can still
    // script the driver and read its notes.
    reader_ = driver.get();
    previous_ = setDriver(std::move(driver));
    transcript().clear();
  }
  // Puts the earlier driver back before the base class cleans up. The reading driver is released
  // here, so reader_ must not be used afterwards.
  void TearDown() override {
    setDriver(std::move(previous_));
    CityPlanFixture::TearDown();
  }

  sample::DemoPlan plan_;
  DialogReadingDriver* reader_ = nullptr;
  std::unique_ptr<InteractionDriver> previous_;
};

TEST_F(LandUseDataTest, APickedAreaPrintsItsDataAndShowsItInTheDialog) {
  // The answers are queued before the command runs: the pick on the outline, the help button
  // 13000, whose topic is checked at the end, and then OK.
  reader_->entity(plan_.residentialOutline, 5, 5).click("13000").click("OK");
  SBDaten();
  // One prompt only, since the first pick already hits a usable area.
  EXPECT_EQ(transcript().texts(TranscriptKind::Prompt), (std::vector<std::string>{"Objekte wählen:"}));
  EXPECT_EQ(output(),
            "\n"
            "\nEbene: Bebauungsplan Nordstadt\nNutzung: Allgemeine Wohngebiete\nBestand: bebaut"
            "\nFlächenNr.:123/4\nGemarkung: Nordstadt\nFlurkarte: 17\nFläche: 1200.00\nUmfang: 140.00"
            "\nName: Müller\nVormane: Anna\nStrasse: Lindenweg 3\nPlz: 12345\nOrt: Nordstadt"
            "\nBemerkung1: Spielstraße geplant\nBemerkung2: Lärmschutz prüfen");
  EXPECT_EQ(reader_->templateId, DlgFlaechenInfo::kTemplateId);
  // HANDLE2's usage record wins over HANDLE1's own "Nutzung".
  EXPECT_EQ(reader_->texts[13001], "Allgemeine Wohngebiete");
  EXPECT_EQ(reader_->texts[13016], "Bebauungsplan Nordstadt");
  EXPECT_EQ(reader_->texts[13003], "123/4");
  EXPECT_EQ(reader_->texts[13012], "1200.00");
  EXPECT_EQ(reader_->texts[13015], "Lärmschutz prüfen");
  EXPECT_TRUE(transcript().contains(
      TranscriptKind::Help, core::shippedDataFolder() + "/library/help/Sb2Ovhv.chm::/datenzeigen.htm"));
}

TEST_F(LandUseDataTest, AnAreaTheConversionNeverReachedEndsTheCommandAndAMissAsksAgain) {
  // Only one answer is queued, because the command ends after this message instead of asking
  // again.
  reader_->entity(plan_.unconvertedOutline, 150, 10);
  SBDaten();
  EXPECT_EQ(output(), "\n\nUngültig! Bitte neuer Versuch!");

  // Without this the second output would still contain the first run's message.
  transcript().clear();
  // Nothing lies at this point, so the command reports the miss and asks again; the cancel answers
  // that second prompt.
  reader_->pick(500, 500).cancel();
  SBDaten();
  EXPECT_EQ(output(), "\n\nUngültig! Bitte neuer Versuch!\n*Cancel*\n");
  EXPECT_EQ(transcript().texts(TranscriptKind::Prompt).size(), 2u);
  // Neither run got as far as opening the dialog.
  EXPECT_EQ(reader_->templateId, 0u);
}

TEST_F(LandUseDataTest, TheRecordMergesLaterValuesOverEarlierOnes) {
  ads_name area, first, second;
  // The two referenced outlines must exist before the area, whose data contains their handles.
  sample::outline("0", 0, 0, 1, 1, {"Nutzung=eigene", "Ort=A"}, first);
  sample::outline("0", 0, 0, 1, 1, {"Nutzung=zweite"}, second);
  // The second outline now carries data under two applications, and both have to reach the record.
  sample::setData(second, kUsageApplication, {"Ort=B"});
  sample::outline(
      "0", 0, 0, 1, 1,
      {"Nutzung=Fläche", "HANDLE1=" + sample::handleOf(first), "HANDLE2=" + sample::handleOf(second)}, area);
  const CityPlanUsageRecord record(area);
  // "Nutzung" goes from "Fläche" on the area to "eigene" through HANDLE1 and to "zweite" through
  // HANDLE2.
  EXPECT_EQ(record.value("Nutzung"), "zweite");
  // "Ort" is A from the first outline, then B from the second one's usage data. Names are looked
  // up regardless of case.
  EXPECT_EQ(record.value("ort"), "B");
  // Each name is printed once with its final value, and the HANDLE references are not printed.
  EXPECT_EQ(formatUsageRecord(record), "\nNutzung: zweite\nOrt: B");
  // Nothing is written back to the picked entity.
  EXPECT_EQ(test::xdataStrings(area, kSourceApplication).size(), 5u);
}

}  // namespace
}  // namespace ov::cityplan
