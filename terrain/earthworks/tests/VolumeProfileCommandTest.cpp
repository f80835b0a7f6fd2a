// relief-elling through its dialog: two flat surfaces 1.0 apart, the axis
// picked across them parallel to a side, give V = VD and VE = 0 from
// profiles at the spacing and one at the clipped end; the report's bytes,
// the 2D base lines, and the checks that end the command early.
#include "terrain/earthworks/VolumeProfileCommand.h"

#include <gtest/gtest.h>

#include "terrain/earthworks/tests/EarthworksFixture.h"

namespace ov::terrain {
namespace {

double upper(double, double) { return 101.0; }
double lower(double, double) { return 100.0; }

class VolumeProfileCommandTest : public test::EarthworksFixture {
 protected:
  void SetUp() override {
    EarthworksFixture::SetUp();
    volume_profile_settings() = VolumeProfileSettings{};
  }
};

TEST_F(VolumeProfileCommandTest, TwoFlatSurfacesOneApart) {
  stored_surface("NEU", "Neu", 10, 100.0, upper);
  stored_surface("ALT", "Alt", 10, 100.0, lower);
  reopen();
  const std::string report = home_ / "massen.txt";
  driver_->set("1378", "Neu").set("1070", "Alt").click("1338");
  driver_->pick(-10, 50).pick(110, 50);
  driver_->set("1022", "10").set("1373", "on").set("1220", report).set("1382", "off").set("1383", "on");
  driver_->click("1377");
  cmd_volume_from_profiles();

  // The axis runs 0.01 inside both ends, 99.98 long; each profile 0.001
  // inside both sides, 99.998 long: V = 99.998 x 99.98.
  EXPECT_TRUE(printed("\n10.010000 109.990000")) << output();
  EXPECT_TRUE(printed(format_text("\nVges:%12.3lf Vauf:%12.3lf Vab:%12.3lf", 9998.0, 9998.0, 0.0)))
      << output();
  EXPECT_EQ(test::entities_of("LINE").size(), 11u) << "stations 0 to 90 and the end";

  const std::string bytes = test::readBytes(report);
  EXPECT_EQ(
      bytes.rfind("Massenberechnung aus Querprofilen\r\n\r\nStation :       0.000\r\nHorizont:Neu\r\n", 0),
      0u)
      << bytes.substr(0, 200);
  EXPECT_NE(bytes.find("\r\n\r\nStation :      99.980\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(format_text("\r\nV %12.3lf VD %12.3lf VE %12.3lf S %12.3lf", 998.0, 998.0, 0.0, 9.98)),
            std::string::npos);
  const std::string tail =
      format_text("\r\n%s\r\nV  %12.3lf VD %12.3lf VE %12.3lf\r\n%s", std::string(51, '-').c_str(), 9998.0,
                  9998.0, 0.0, std::string(51, '=').c_str());
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << "no line end after the last line";
}

TEST_F(VolumeProfileCommandTest, ChecksBeforeAnyOutput) {
  stored_surface("NEU", "Neu", 4, 100.0, upper);
  stored_surface("ALT", "Alt", 4, 100.0, lower, false);
  reopen();
  struct Case {
    std::vector<std::pair<const char*, const char*>> sets;
    bool axis;
    const char* message;
  } const cases[] = {
      {{{"1378", "Neu"}, {"1070", "Neu"}},
       true,
       "\nAus gleichen Flächen kann kein Profil abgeleitet werden!"},
      {{{"1378", "Neu"}, {"1070", "Alt"}}, false, "\nKeine Achse gewählt !"},
  };
  for (const Case& c : cases) {
    transcript().clear();
    for (auto [id, value] : c.sets) driver_->set(id, value);
    if (c.axis) driver_->click("1338").pick(0, 50).pick(100, 50);
    driver_->set("1373", "off").set("1382", "off").click("1377");
    cmd_volume_from_profiles();
    EXPECT_TRUE(printed(c.message)) << c.message << output();
  }
  driver_->set("1378", "Neu").set("1070", "Alt").click("1338").pick(0, 50).pick(100, 50);
  driver_->set("1373", "off").set("1382", "off").click("1377");
  cmd_volume_from_profiles();
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Alert, test::u8s(u8"Für Fläche 2 noch kein TIN erzeugt!")));
  driver_->click("Cancel");
  cmd_volume_from_profiles();
  EXPECT_TRUE(printed("**ABBRUCH"));
}

}  // namespace
}  // namespace ov::terrain
