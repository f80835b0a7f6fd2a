// Finding SketchUp and its release, its import preferences, the provider
// check and the provider's installer (a real program).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Transcript.h"
#include "platform/win/Registry.h"
#include "sketchup/SketchUpDiscovery.h"
#include "testing/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A null name sets the key's default value, the one findSketchUpExe reads. A failed ASSERT_EQ
// leaves just this helper; the calling test runs on with the failure recorded.
void setText(HKEY root, const std::string& path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
  RegCloseKey(key);
}

// Creates the key when it is missing. The tests rely on this, because writeSketchUpImportPrefs
// opens an existing key and creates none.
void setDword(const std::string& path, const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// The values under a key in the order they were first set, "name=data".
std::vector<std::string> valuesOf(const std::string& path) {
  std::vector<std::string> out;
  HKEY key = nullptr;
  // A missing key gives an empty list, the same as a key without values.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Both sizes are set anew in each round, because RegEnumValue overwrites them with the actual
    // lengths.
    DWORD nameSize = sizeof name, type = 0;
    BYTE data[512];
    DWORD dataSize = sizeof data;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    // REG_DWORD data is shown as a decimal number, and anything else is read as zero-terminated
    // text.
    out.push_back(std::string(name) + "=" +
                  (type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data))
                                     : std::string(reinterpret_cast<char*>(data))));
  }
  RegCloseKey(key);
  return out;
}

class DiscoveryTest : public ::testing::Test {
 protected:
  // A simulated SketchUp.exe of that version in a folder with a blank.
  std::string makeSketchUp(const std::string& version, const std::string& extra = "") {
    fs::create_directories(home_ / "Google SketchUp");
    const std::string path = home_ / "Google SketchUp/SketchUp.exe";
    // The version and the extra words form the file's one line, for example "OV-PEER SketchUp 6.4
    // setupfails". A second call overwrites the file at the same path.
    ov::test::writeBytes(path, "OV-PEER SketchUp " + version + extra + "\n");
    return path;
  }
  // The module folder with a provider list.
  std::string moduleWithList(const std::string& list) {
    // Calling this again replaces the list and keeps the folder, so one test can try several
    // lists.
    fs::create_directories(home_ / "module/skp");
    ov::test::writeBytes(home_ / "module/skp/filelist.txt", list);
    return home_ / "module/";
  }
  // googletest builds a new fixture for each test, so each test has its own folder object.
  ov::test::ScratchFolder home_;
};

// Goes through the lookup one key at a time: without a class id, with an id that leads nowhere,
// and with both keys. The last value has quotes around it, which must be gone from the result.
TEST_F(DiscoveryTest, FindsTheExecutableThroughTheClassesRoot) {
  EXPECT_EQ(skl::findSketchUpExe(), "");
  setText(HKEY_CLASSES_ROOT, "SketchUp.Application\\CLSID", nullptr, "{1234}");
  EXPECT_EQ(skl::findSketchUpExe(), "");
  setText(HKEY_CLASSES_ROOT, "CLSID\\{1234}\\LocalServer32", nullptr, "\"C:\\Program Files\\SketchUp.exe\"");
  EXPECT_EQ(skl::findSketchUpExe(), "C:\\Program Files\\SketchUp.exe");
}

TEST_F(DiscoveryTest, ReleaseComesFromTheFileVersion) {
  const struct {
    std::string line;
    // The first two cases show that the minor number plays no part. Release 7 is a readable
    // version that is not supported, and "noversion" makes a file from which no version can be
    // read; both give -1.
    int expected;
  } cases[] = {{"5.0.245", 0}, {"6.4.112", 1}, {"7.0", -1}, {"6.0 noversion", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Splits at the first blank and leaves the blank with the second part: "6.0 noversion" becomes
    // "6.0" and " noversion", so the file's line is put together again unchanged.
    const auto space = c.line.find(' ');
    const std::string path =
        makeSketchUp(c.line.substr(0, space), space == std::string::npos ? "" : c.line.substr(space));
    EXPECT_EQ(skl::detectSketchUpVersion(path), c.expected);
  }
  // A file that exists but has no version information, in contrast to none.exe, which does not
  // exist at all.
  ov::test::writeBytes(home_ / "plain.exe", "MZ");
  EXPECT_EQ(skl::detectSketchUpVersion(home_ / "plain.exe"), -1);
  EXPECT_EQ(skl::detectSketchUpVersion(home_ / "none.exe"), -1);
}

TEST_F(DiscoveryTest, PreferencesAreReadAndWrittenInOrder) {
  const std::string key = "Software\\Google\\SketchUp6\\Preferences";
  skl::SketchUpImportPrefs prefs;
  // An unknown release is refused with 13 before the registry is opened; with release 1 the
  // missing key gives 1.
  EXPECT_EQ(skl::readSketchUpImportPrefs(prefs, -1), 13);
  EXPECT_EQ(skl::writeSketchUpImportPrefs(prefs, 2, -1), 13);
  EXPECT_EQ(skl::readSketchUpImportPrefs(prefs, 1), 1);
  // Nothing asked: no key is touched, not even checked.
  EXPECT_EQ(skl::writeSketchUpImportPrefs(prefs, 0, -1), 0);
  // The key is never created.
  EXPECT_EQ(skl::writeSketchUpImportPrefs(prefs, 63, 1), 1);
  EXPECT_TRUE(valuesOf(key).empty());

  // This also creates the key, so the read now gets past opening it and fails on the second value.
  setDword(key, "ImportDwgUnits", 2);
  EXPECT_EQ(skl::readSketchUpImportPrefs(prefs, 1), 1);  // origin missing
  // A 2 can be read, so the call succeeds, yet it must not count as true.
  setDword(key, "DwgImportPreserveOrigin", 2);
  EXPECT_EQ(skl::readSketchUpImportPrefs(prefs, 1), 0);
  EXPECT_EQ(prefs.importDwgUnits, 2u);
  EXPECT_FALSE(prefs.dwgImportPreserveOrigin);  // only 1 is true

  const std::string key5 = "Software\\@Last Software\\SketchUp5\\Preferences";
  // Makes the key exist before the write, and as the first value set it also shows that the write
  // leaves other values alone.
  setDword(key5, "Other", 0);
  // The units keep the 2 from the read above, and importOrientFaces stays false, so the expected
  // list has a number carried over and a flag written as 0.
  prefs.importDefaultId = "dwg";
  prefs.importInitialDirectory = "C:\\Temp";
  prefs.importMergeFaces = true;
  prefs.dwgImportPreserveOrigin = true;
  // 63 = 1 + 2 + 4 + 8 + 16 + 32 asks for all six preferences.
  EXPECT_EQ(skl::writeSketchUpImportPrefs(prefs, 63, 0), 0);
  // Pins the order of writing as well as the data: the directory stands before the units although
  // its flag is the higher one.
  EXPECT_EQ(valuesOf(key5),
            (std::vector<std::string>{"Other=0", "ImportDefaultId=dwg", "ImportInitialDirectory=C:\\Temp",
                                      "ImportDwgUnits=2", "ImportMergeFaces=1", "ImportOrientFaces=0",
                                      "DwgImportPreserveOrigin=1"}));
}

TEST_F(DiscoveryTest, ProviderCheckReadsTheListBesideTheModule) {
  const std::string skp = makeSketchUp("6.0");
  // The program is looked for before the list. Neither exists in this call, and the result is 3.
  EXPECT_EQ(skl::checkSketchUpProvider(home_ / "none.exe", home_ / "module/"), 3);
  EXPECT_EQ(skl::checkSketchUpProvider(skp, home_ / "module/"), 4);
  // Just one line is an entry. The others are a comment, an empty line and an indented comment,
  // and the entry has blanks on both sides, so the trimming has to work for the file to be found.
  const std::string module = moduleWithList("# the bridge\r\n\r\n  ; old\r\n   Tools\\bridge.rb  \r\n");
  EXPECT_EQ(skl::checkSketchUpProvider(skp, module), 1);
  fs::create_directories(home_ / "Google SketchUp/Plugins/Tools");
  // An empty file is enough, since the check asks for presence and not for contents.
  ov::test::writeBytes(home_ / "Google SketchUp/Plugins/Tools/bridge.rb", "");
  EXPECT_EQ(skl::checkSketchUpProvider(skp, module), 0);
  // A list without entries asks for nothing and so passes.
  EXPECT_EQ(skl::checkSketchUpProvider(skp, moduleWithList("# nothing\r\n")), 0);
}

TEST_F(DiscoveryTest, InstallerCopiesTheProviderAndTurnsItOn) {
  const std::string module = std::string(OV_MODULE_DIR) + "/";
  const std::string skp = makeSketchUp("6.4");
  // Shows that the provider is absent at first, so the 0 after the installation is the installer's
  // doing.
  EXPECT_EQ(skl::checkSketchUpProvider(skp, module), 1);
  EXPECT_EQ(skl::installSketchUpProvider(home_ / "none.exe", module), 3);
  EXPECT_EQ(skl::installSketchUpProvider(skp, home_ / "nomodule/"), 4);

  // Empties the record, so the count below covers the start made by this installation alone.
  ov::transcript().clear();
  EXPECT_EQ(skl::installSketchUpProvider(skp, module), 0);
  EXPECT_EQ(skl::checkSketchUpProvider(skp, module), 0);
  // The release is 6.4, so the value is expected under the SketchUp6 root.
  EXPECT_EQ(valuesOf("Software\\Google\\SketchUp6\\Extensions"), std::vector<std::string>{"OVHV Tools=1"});
  // The installer is started by its own name, the path of SketchUp as one argument.
  const auto starts = ov::transcript().texts(ov::TranscriptKind::Shell);
  // Has to be an ASSERT: with an empty list the next line would read an element that is not there.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NE(starts[0].find("sopsetup.exe [/silent] [/SkpExe=" + skp + "]"), std::string::npos) << starts[0];

  // A path holding a quote would smuggle arguments in: refused.
  fs::create_directories(home_ / "a\" b");
  // The program has to exist at this path, or the call would end with 3 before it reaches the test
  // for the quote.
  fs::copy_file(skp, home_ / "a\" b/SketchUp.exe");
  ov::transcript().clear();
  EXPECT_EQ(skl::installSketchUpProvider(home_ / "a\" b/SketchUp.exe", module), 5);
  // The result 5 also stands for an installer that failed, so the empty record is what proves that
  // none was started.
  EXPECT_TRUE(ov::transcript().texts(ov::TranscriptKind::Shell).empty());
  // Here the installer does start and reports a failure, the other way to a 5.
  const std::string failing = makeSketchUp("6.4", " setupfails");
  EXPECT_EQ(skl::installSketchUpProvider(failing, module), 5);
}

TEST_F(DiscoveryTest, InstallerInAFolderWithBlanksIsNotMistaken) {
  // A program planted at the first word of the installer's folder must not start.
  fs::create_directories(home_ / "My Module/skp");
  // Without quotes the command line would break at the blank in "My Module" and name this file as
  // the program. If it ran, it would leave the file planted-ran behind as evidence.
  ov::test::writeBytes(home_ / "My", "#!/bin/sh\ntouch \"$OV_HOME/planted-ran\"\n");
  // The file has to be executable; otherwise it could not start in any case and the test would
  // prove nothing.
  fs::permissions(home_ / "My", fs::perms::owner_all);
  fs::copy_file(std::string(OV_MODULE_DIR) + "/skp/sopsetup.exe", home_ / "My Module/skp/sopsetup.exe");
  // The installer is copied together with its list and the provider's files, so the module in the
  // folder with the blank is complete.
  for (const char* file : {"filelist.txt", "OvhvTools.rb"})
    fs::copy_file(std::string(OV_MODULE_DIR) + "/skp/" + file,
                  home_ / ("My Module/skp/" + std::string(file)));
  fs::create_directories(home_ / "My Module/skp/OvhvTools");
  fs::copy_file(std::string(OV_MODULE_DIR) + "/skp/OvhvTools/Bridge.rb",
                home_ / "My Module/skp/OvhvTools/Bridge.rb");
  const std::string skp = makeSketchUp("5.0");
  // The 0 shows that the real installer ran, and the missing planted-ran that the other program
  // did not. The registry value confirms the first, this time under the root of release 5.
  EXPECT_EQ(skl::installSketchUpProvider(skp, home_ / "My Module/"), 0);
  EXPECT_FALSE(fs::exists(home_ / "planted-ran"));
  EXPECT_EQ(valuesOf("Software\\@Last Software\\SketchUp5\\Extensions"),
            std::vector<std::string>{"OVHV Tools=1"});
}

TEST_F(DiscoveryTest, UnitTables) {
  EXPECT_STREQ(skl::unitName(4), "millimeters");
  EXPECT_STREQ(skl::unitName(18), "astronomical_unit");
  // 21 is the first code past the table and -1 the last one before it, so both ends of the range
  // test are covered.
  EXPECT_STREQ(skl::unitName(21), "Undefined");
  EXPECT_STREQ(skl::unitName(-1), "Undefined");
  // Indexed by SketchUp's unit. The last two are equal because 4 is meters and 5, an unknown unit,
  // falls back to meters as well.
  const int hostUnits[] = {1, 2, 4, 5, 6, 6};
  for (unsigned u = 0; u < 6; ++u) EXPECT_EQ(skl::sketchUpUnitToHostUnits(u), hostUnits[u]) << u;
}

}  // namespace
