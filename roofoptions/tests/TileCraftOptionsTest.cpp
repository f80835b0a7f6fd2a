// The roof-hatch options run by the console host from scripts: the library
// check, values typed, picked and chosen in the dialog, what OK and Cancel
// leave in TileCraft.ini and in the drawing's "Ovax_TileCraft" entry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "testing/TestSupport.h"

namespace {

constexpr const char* kLibrary = "(defun C:Ovax_LispLibraryLoaded () T)\n";

class TileCraftOptionsTest : public ::testing::Test {
 protected:
  ov::test::ProgramRun run(const std::string& script, const std::string& drawing = "in.dxf") {
    ov::test::writeBytes(home_ / "run.scr", script);
    const ov::test::ProgramRun host = ov::test::runProgram(
        std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load TileCraft --script " +
        (home_ / "run.scr") + " -o " + (home_ / "out.dxf") + " " + (home_ / drawing));
    saved_ = host.status == 0 ? ov::test::readBytes(home_ / "out.dxf") : std::string();
    return host;
  }
  std::string ini() const {
    const std::string path = home_ / "host/user/TileCraft.ini";
    return std::filesystem::exists(path) ? ov::test::readBytes(path) : std::string();
  }
  // The drawing's value of a key: the group 1 text after the key's own.
  std::string drawingValue(const std::string& key) const {
    const std::size_t at = saved_.find("\n  1\n" + key + "\n");
    if (at == std::string::npos) return "(none)";
    const std::size_t value = saved_.find("\n  1\n", at + 1) + 5;
    return saved_.substr(value, saved_.find('\n', value) - value);
  }
  static bool has(const std::string& text, const std::string& line) {
    return text.find(line + "\r\n") != std::string::npos;
  }

  ov::test::ScratchFolder home_;
  std::string saved_;
};

TEST_F(TileCraftOptionsTest, WithoutTheLibraryOnlyTheFatalErrorIsShown) {
  const ov::test::ProgramRun host = run("Ovax_TileCraftOptionsC\n@box OK\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Fatal Error:\ncommand 'Ovax_LispLibraryLoaded' not found"), std::string::npos)
      << host.output;
  EXPECT_NE(host.output.find("[Message box] OV·HORTAVO: Fatal Error:"), std::string::npos) << host.output;
  EXPECT_EQ(host.output.find("dialog 7001"), std::string::npos) << host.output;
  EXPECT_EQ(ini(), "");
  EXPECT_EQ(saved_.find("OVAX_TILECRAFT"), std::string::npos);
}

TEST_F(TileCraftOptionsTest, OkStoresTheDialogsValuesInTheSettingsFileAndTheDrawing) {
  const ov::test::ProgramRun host = run(std::string(kLibrary) +
                                        "Ovax_TileCraftOptionsC\n"
                                        // A negative distance is refused when the field is left.
                                        "@set 7014 -1\n"
                                        // Decimals beyond three are cut, text after the number is ignored.
                                        "@set 7009 \"  2.34567m\"\n@box OK\n"
                                        // Three decimals stay as typed.
                                        "@set 7014 1.001\n"
                                        "@set 7004 off\n@set 7037 on\n"
                                        // Object snaps for lines in the host's drafting settings.
                                        "@click 3\n@set osmode 515\n@click OK\n"
                                        // A layer by name for the sunny side (its swatch acts as its button).
                                        "@click 7011\n@set 1001 DACH_SONNE\n@click OK\n"
                                        "@click OK\n"
                                        // The library answered in this drawing: it is not asked again,
                                        // and the stored values come back into the dialog.
                                        "(defun C:Ovax_LispLibraryLoaded () (no-such-function))\n"
                                        "Ovax_TileCraftOptionsC\n@click OK\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Unzul"), std::string::npos) << host.output;
  EXPECT_EQ(host.output.find("Fatal Error"), std::string::npos) << host.output;
  const std::string text = ini();
  for (const char* line : {"HATCHDIST_GLOBAL=2.34500", "DACHUEBERSTAND=1.00100", "SHADOW=0", "GROUP=1",
                           "LINEDEF=515", "FIRST=32", "GAUBE=512", "RH_Sunnyside=DACH_SONNE",
                           "RH_Roof=", "ASK4SUN=1", "SUNANGLE=0.00000", "RHDlgPosX=30", "RHDlgPosY=10"})
    EXPECT_TRUE(has(text, line)) << line << "\n" << text;
  EXPECT_EQ(drawingValue("HATCHDIST_GLOBAL"), "2.34500");
  EXPECT_EQ(drawingValue("LINEDEF"), "515");
  EXPECT_EQ(drawingValue("RH_SUNNYSIDE"), "DACH_SONNE");
}

TEST_F(TileCraftOptionsTest, CancelKeepsTheStoredValuesButWritesTheChosenLayersAndSnaps) {
  ASSERT_EQ(run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@set 7009 4\n@click OK\n").status, 0);
  ov::test::writeBytes(home_ / "in.dxf", saved_);
  const ov::test::ProgramRun host = run(std::string(kLibrary) +
                                        "Ovax_TileCraftOptionsC\n@set 7009 9\n@set 7008 on\n@mouse 7039 0,0\n"
                                        "@click 5\n@set osmode 7\n@click OK\n"
                                        "@click 7029\n@set 1001 KANTE\n@click OK\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::string text = ini();
  for (const char* line :
       {"HATCHDIST_GLOBAL=4.00000", "DACHUEBERSTAND=0", "SUNANGLE=0.00000", "GAUBE=7", "RH_Edge=KANTE"})
    EXPECT_TRUE(has(text, line)) << line << "\n" << text;
  EXPECT_EQ(drawingValue("HATCHDIST_GLOBAL"), "4.00000");
  EXPECT_EQ(drawingValue("RH_EDGE"), "KANTE");
}

// A layer chosen by name belongs to the drawing: the drawing opened again
// and the dialog closed with a plain OK keep it in the drawing and the
// settings file. A name the host would not take as a layer name is refused
// with the error box, whether typed or found in the drawing.
TEST_F(TileCraftOptionsTest, ALayerChosenByNameSurvivesTheDrawingOpenedAgain) {
  ASSERT_EQ(run(std::string(kLibrary) +
                "Ovax_TileCraftOptionsC\n@click 7011\n@set 1001 DACH_SONNE\n@click OK\n@click OK\n")
                .status,
            0);
  ov::test::writeBytes(home_ / "in.dxf", saved_);
  const ov::test::ProgramRun plain = run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@click OK\n");
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_TRUE(has(ini(), "RH_Sunnyside=DACH_SONNE")) << ini();
  EXPECT_EQ(drawingValue("RH_SUNNYSIDE"), "DACH_SONNE");

  ov::test::writeBytes(home_ / "in.dxf", saved_);
  const ov::test::ProgramRun typed =
      run(std::string(kLibrary) +
          "Ovax_TileCraftOptionsC\n@click 7011\n@set 1001 \"Dach;*x y\"\n@click OK\n"
          "@box OK\n@click OK\n");
  ASSERT_EQ(typed.status, 0) << typed.output;
  EXPECT_NE(typed.output.find("unzulässige Zeichen im Layernamen !\n\"Dach;*x y\""), std::string::npos)
      << typed.output;
  EXPECT_TRUE(has(ini(), "RH_Sunnyside=DACH_SONNE")) << ini();
  EXPECT_EQ(drawingValue("RH_SUNNYSIDE"), "DACH_SONNE");

  // The same name found in the drawing: said once, not written back.
  std::string damaged = saved_;
  const std::size_t at = damaged.find("DACH_SONNE");
  ASSERT_NE(at, std::string::npos);
  damaged.replace(at, 10, "Dach;*x y");
  ov::test::writeBytes(home_ / "in.dxf", damaged);
  const ov::test::ProgramRun found =
      run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@box OK\n@click OK\n");
  ASSERT_EQ(found.status, 0) << found.output;
  EXPECT_NE(found.output.find("unzulässige Zeichen im Layernamen !\n\"Dach;*x y\""), std::string::npos)
      << found.output;
  EXPECT_EQ(saved_.find("Dach;*x y"), std::string::npos);
}

TEST_F(TileCraftOptionsTest, ADamagedSunAngleOrDialogPositionOpensTheDialogAndOkStoresAnEastSun) {
  for (const char* angle : {"nan", "inf", "-inf", "1e308", "-1e308"}) {
    std::filesystem::create_directories(home_ / "host/user");
    ov::test::writeBytes(home_ / "host/user/TileCraft.ini",
                         std::string("[SETTINGS]\r\nRHDlgPosX=-2147483649\r\nRHDlgPosY=2147483647\r\n"
                                     "[SUN]\r\nSUNANGLE=") +
                             angle + "\r\n");
    const ov::test::ProgramRun host =
        run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@box OK\n@click OK\n");
    ASSERT_EQ(host.status, 0) << angle << host.output;
    EXPECT_NE(host.output.find(std::string("[SUN] SUNANGLE=") + angle), std::string::npos) << host.output;
    EXPECT_TRUE(has(ini(), "SUNANGLE=0.00000")) << angle << "\n" << ini();
  }
}

// Distances a roof cannot have (no distance between hatch lines, a number
// of 300 digits) are refused when typed, and read as their defaults when
// stored, as is every stored value outside its key's range: one error box
// names them, and the dialog's OK stores the defaults.
TEST_F(TileCraftOptionsTest, ValuesOutsideTheirRangeAreRefusedTypedOrStored) {
  const ov::test::ProgramRun typed = run(std::string(kLibrary) +
                                         "Ovax_TileCraftOptionsC\n"
                                         // Each field is checked when it is left.
                                         "@set 7009 0\n@set 7014 1e300\n@box OK\n"
                                         "@set 7009 1e300\n@box OK\n@set 7014 0\n@box OK\n@click OK\n");
  ASSERT_EQ(typed.status, 0) << typed.output;
  for (const char* line : {"HATCHDIST_GLOBAL=1.00000", "DACHUEBERSTAND=0.00000"})
    EXPECT_TRUE(has(ini(), line)) << line << "\n" << ini();

  const struct {
    const char* section;
    const char* stored;
    const char* read;
  } cases[] = {
      {"DISTANCE", "HATCHDIST_GLOBAL=0", "HATCHDIST_GLOBAL=1.00000"},
      {"DISTANCE", "DACHUEBERSTAND=1e300", "DACHUEBERSTAND=0.50000"},
      {"SETTINGS", "GROUP=5", "GROUP=2"},
      {"SETTINGS", "SHADOW=-1", "SHADOW=1"},
      {"SUN", "ASK4SUN=2", "ASK4SUN=1"},
      {"SUN", "SUNANGLE=inf", "SUNANGLE=0.00000"},
      {"OSNAP", "FIRST=99999", "FIRST=32"},
  };
  std::map<std::string, std::string> sections;
  for (const auto& c : cases) sections[c.section] += std::string(c.stored) + "\r\n";
  std::string settings;
  for (const auto& [section, lines] : sections) settings += "[" + section + "]\r\n" + lines;
  ov::test::writeBytes(home_ / "host/user/TileCraft.ini", settings);
  const ov::test::ProgramRun stored =
      run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@box OK\n@click OK\n");
  ASSERT_EQ(stored.status, 0) << stored.output;
  const std::size_t box = stored.output.find("Unzulässige Werte der Einstellungen");
  ASSERT_NE(box, std::string::npos) << stored.output;
  EXPECT_EQ(stored.output.find("Unzulässige Werte der Einstellungen", box + 1), std::string::npos);
  for (const auto& c : cases) {
    EXPECT_NE(stored.output.find(std::string("[") + c.section + "] " + c.stored, box), std::string::npos)
        << c.stored << "\n"
        << stored.output;
    EXPECT_TRUE(has(ini(), c.read)) << c.read << "\n" << ini();
  }
}

// A typed distance is taken when it is what the user typed: blanks around it
// and the metre after it are no part of the number; any other rest would be
// dropped unseen, so the text is refused and the field keeps its value.
TEST_F(TileCraftOptionsTest, ATypedDistanceIsTakenWholeOrRefused) {
  const struct {
    const char* typed;
    const char* stored;  // the overhang kept, 1.5 before
  } cases[] = {
      {"\"  2.34567m\"", "2.34500"},
      {"\"5 m\"", "5.00000"},
      {"\" 7 \"", "7.00000"},
      {"\"3m  \"", "3.00000"},
      {"5abc", "1.50000"},
      {"1,5", "1.50000"},
      {"\"2.5 cm\"", "1.50000"},
      {"5e", "1.50000"},
      {"m", "1.50000"},
      {"5mm", "1.50000"},
      {"\"\"", "1.50000"},
      {"\"5 m m\"", "1.50000"},
  };
  for (const auto& c : cases) {
    const bool refused = std::strcmp(c.stored, "1.50000") == 0;
    // A field is checked when it is left: here for the hatch distance.
    const ov::test::ProgramRun host =
        run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@set 7014 1.5\n@set 7009 1\n@set 7014 " +
            c.typed + "\n@set 7009 1\n" + (refused ? "@box OK\n" : "") + "@click OK\n");
    ASSERT_EQ(host.status, 0) << c.typed << "\n" << host.output;
    EXPECT_EQ(host.output.find("Unzulässige Werteingabe") != std::string::npos, refused) << c.typed << "\n"
                                                                                         << host.output;
    EXPECT_TRUE(has(ini(), std::string("DACHUEBERSTAND=") + c.stored)) << c.typed << "\n" << ini();
  }
}

// A kept position off the desktop (beyond the ends of the integer range,
// at them, or merely past the screen) opens the dialog at its default place,
// and that place is stored again: the next run opens where it can be seen.
TEST_F(TileCraftOptionsTest, AKeptPositionOffTheDesktopOpensTheDialogAtItsDefaultPlace) {
  struct Case {
    const char* x;
    const char* y;
    bool onDesktop;
  } const cases[] = {
      {"200", "150", true},
      {"0", "0", true},
      {"1909", "1069", true},
      {"-2147483648", "10", false},
      {"30", "-2147483648", false},
      {"2147483647", "2147483647", false},
      {"-2147483649", "2147483648", false},
      {"99999999999", "10", false},
      {"1910", "10", false},
      {"-1", "10", false},
      {"30", "1070", false},
  };
  auto stored = [&](const char* key) {
    const std::string text = ini();
    const std::size_t at = text.find(std::string(key) + "=");
    return at == std::string::npos
               ? std::string("(none)")
               : text.substr(at + std::strlen(key) + 1, text.find('\r', at) - at - std::strlen(key) - 1);
  };
  std::string defaultPlace;
  for (const Case& c : cases) {
    std::filesystem::create_directories(home_ / "host/user");
    ov::test::writeBytes(home_ / "host/user/TileCraft.ini",
                         std::string("[SETTINGS]\r\nRHDlgPosX=") + c.x + "\r\nRHDlgPosY=" + c.y + "\r\n");
    const ov::test::ProgramRun host = run(std::string(kLibrary) + "Ovax_TileCraftOptionsC\n@click OK\n");
    ASSERT_EQ(host.status, 0) << c.x << "," << c.y << host.output;
    const std::string place = stored("RHDlgPosX") + "," + stored("RHDlgPosY");
    if (c.onDesktop) {
      EXPECT_EQ(place, std::string(c.x) + "," + c.y);
      continue;
    }
    // Every position off the desktop gives the one default place, which is on it.
    if (defaultPlace.empty()) defaultPlace = place;
    EXPECT_EQ(place, defaultPlace) << c.x << "," << c.y;
    const int x = std::stoi(stored("RHDlgPosX")), y = std::stoi(stored("RHDlgPosY"));
    EXPECT_TRUE(x >= 0 && x < 1910 && y >= 0 && y < 1070) << place;
  }
}

TEST_F(TileCraftOptionsTest, TheSampleScriptSetsItsValues) {
  const ov::test::ProgramRun host = run(ov::test::readBytes(ov::test::sampleFile("tilecraft.scr")));
  ASSERT_EQ(host.status, 0) << host.output;
  const std::string text = ini();
  for (const char* line : {"HATCHDIST_GLOBAL=0.75000", "DACHUEBERSTAND=1", "DACHUEBERSTAND=0.40000",
                           "GROUP=1", "FIRST=3", "RH_Sunnyside=DACH_SONNE"})
    EXPECT_TRUE(has(text, line)) << line << "\n" << text;
  EXPECT_EQ(drawingValue("FIRST"), "3");
}

}  // namespace
