#include "platform/win/Profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/win/Error.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

using test::fixture;
using test::readBytes;
using test::writeBytes;

std::string get(const char* section, const char* key, const std::string& file, const char* def = "<def>") {
  char buf[512];
  GetPrivateProfileString(section, key, def, buf, sizeof buf, file.c_str());
  return buf;
}

// A NUL-separated list answer as a vector.
std::vector<std::string> splitList(const char* buf, DWORD n) {
  std::vector<std::string> items;
  for (DWORD i = 0; i < n;) {
    items.emplace_back(buf + i);
    i += static_cast<DWORD>(items.back().size()) + 1;
  }
  return items;
}

TEST(Profile, ReadsAHandEditedWindows1252File) {
  const std::string file = fixture("hand_edited.ini");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"General", "Name", "Plan  A"},              // blanks around name and value trimmed
      {"GENERAL", "name", "Plan  A"},              // names ignore case
      {"General", "Quoted", "  spaced value  "},   // one pair of quotes stripped, inside kept
      {"General", "Single", "x"},                  // single quotes too
      {"General", "Half", "\"open"},               // an unmatched quote stays
      {"General", "Empty", ""},                    // present but empty: no default
      {"General", "Equation", "a=b"},              // split at the first '='
      {"General", "dup", "first"},                 // first key wins
      {"General", "Late", "<def>"},                // only the first [General] counts
      {"General", "; a comment inside", "<def>"},  // comments are no keys
      {"Spaced Section", "key", "v"},              // blanks inside the brackets trimmed
      {"Größe", "Straße", "Hauptstraße € 5"},      // Windows-1252 bytes read as UTF-8
      {"GRÖßE", "änderung", "über"},               // Windows-1252 case rules: Ä/ä, Ö/ö
      {"Missing", "Name", "<def>"},
      {"General", "Missing", "<def>"},
  };
  for (const Case& c : cases) EXPECT_EQ(get(c.section, c.key, file), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(get("General", "Name", fixture("no_such.ini")), "<def>");
  EXPECT_EQ(get("General", "Missing", file, "trailing   "), "trailing");  // default's trailing blanks go
  EXPECT_EQ(get("General", "Missing", file, nullptr), "");
}

TEST(Profile, ListsSectionsKeysAndEntries) {
  const std::string file = fixture("hand_edited.ini");
  char buf[512];
  DWORD n = GetPrivateProfileSectionNames(buf, sizeof buf, file.c_str());
  EXPECT_EQ(splitList(buf, n), (std::vector<std::string>{"General", "Größe", "Spaced Section"}));
  n = GetPrivateProfileString(nullptr, nullptr, nullptr, buf, sizeof buf, file.c_str());
  EXPECT_EQ(splitList(buf, n).size(), 3u);
  n = GetPrivateProfileString("general", nullptr, nullptr, buf, sizeof buf, file.c_str());
  EXPECT_EQ(splitList(buf, n),
            (std::vector<std::string>{"Name", "Quoted", "Single", "Half", "Empty", "Equation", "dup"}));
  n = GetPrivateProfileSection("größe", buf, sizeof buf, file.c_str());
  EXPECT_EQ(splitList(buf, n), (std::vector<std::string>{"Straße=Hauptstraße € 5", "Änderung=über"}));
  EXPECT_EQ(buf[n], '\0');
  EXPECT_EQ(GetPrivateProfileSection("Missing", buf, sizeof buf, file.c_str()), 0u);
  EXPECT_EQ(buf[0], '\0');
}

// Reads are answered from what was read before while the file stays as it
// was; every way a file or its folder can change shows at the next read,
// the same size and the same second included.
TEST(Profile, EveryReadSeesTheFileAsItIsNow) {
  test::ScratchFolder scratch;
  const std::string dir = scratch / "d";
  std::filesystem::create_directory(dir);
  const std::string file = dir + "/k.ini";
  const auto readTwice = [&](const std::string& name) {
    const std::string first = get("S", "k", name);
    EXPECT_EQ(get("S", "k", name), first) << name;
    return first;
  };
  SetLastError(0);
  EXPECT_EQ(readTwice(file), "<def>");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const struct {
    const char* change;
    std::function<void()> make;
    const char* expected;
  } steps[] = {
      {"created under another case", [&] { writeBytes(dir + "/K.INI", "[S]\r\nk=1\r\n"); }, "1"},
      {"created under the name itself", [&] { writeBytes(file, "[S]\r\nk=2\r\n"); }, "2"},
      {"rewritten in place, same size", [&] { writeBytes(file, "[S]\r\nk=3\r\n"); }, "3"},
      {"replaced by a renamed file",
       [&] {
         writeBytes(dir + "/new.tmp", "[S]\r\nk=4\r\n");
         std::filesystem::rename(dir + "/new.tmp", file);
       },
       "4"},
      {"written through the profile functions",
       [&] { WritePrivateProfileString("S", "k", "5", file.c_str()); }, "5"},
      {"deleted", [&] { std::filesystem::remove(file); }, "1"},  // the other case is left
      {"folder replaced by another of the same name",
       [&] {
         std::filesystem::rename(dir, scratch / "old");
         std::filesystem::create_directory(dir);
         writeBytes(file, "[S]\r\nk=6\r\n");
       },
       "6"},
      {"folder removed", [&] { std::filesystem::remove_all(dir); }, "<def>"},
  };
  for (const auto& step : steps) {
    step.make();
    EXPECT_EQ(readTwice(file), step.expected) << step.change;
  }
  // A bare name follows the home folder.
  writeBytes(scratch / "bare.ini", "[S]\r\nk=home\r\n");
  EXPECT_EQ(readTwice("bare.ini"), "home");
  {
    test::ScratchFolder other;
    EXPECT_EQ(readTwice("bare.ini"), "<def>");
  }
  EXPECT_EQ(readTwice("bare.ini"), "home");
}

TEST(Profile, CutsToTheCallersBuffer) {
  test::ScratchFolder dir;
  const std::string file = dir / "cut.ini";
  writeBytes(file, "[S]\r\nk=abcdefghij\r\nlong=12345\r\numl=a\xe4\xe4\r\n[T]\r\n[U]\r\n");
  char buf[16];
  struct Case {
    const char* key;
    DWORD size;
    DWORD expected;
    const char* text;
  } cases[] = {
      {"k", 11, 10, "abcdefghij"},  // fits exactly
      {"k", 5, 4, "abcd"},          // cut to size-1
      {"k", 1, 0, ""},
      {"uml", 4, 3, "a\xc3\xa4"},  // "aä" is 3 bytes and fits
      {"uml", 5, 3, "a\xc3\xa4"},  // never cut inside "ä"
  };
  for (const Case& c : cases) {
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(GetPrivateProfileString("S", c.key, "", buf, c.size, file.c_str()), c.expected)
        << c.key << c.size;
    EXPECT_STREQ(buf, c.text) << c.key << c.size;
  }
  // Lists: "S\0T\0U\0\0" needs 7 bytes; smaller buffers answer size-2 and
  // still end with two NULs.
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, 7, file.c_str()), 6u);
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, 5, file.c_str()), 3u);
  EXPECT_EQ(std::string(buf, 5), std::string("S\0T\0\0", 5));
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buf, 6, file.c_str()), 4u);
  EXPECT_EQ(std::string(buf, 6), std::string("k\0lo\0\0", 6));
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, 2, file.c_str()), 0u);
  EXPECT_EQ(std::string(buf, 3), std::string("\0\0X", 3));
}

TEST(Profile, ReadsNumbers) {
  test::ScratchFolder dir;
  const std::string file = dir / "n.ini";
  writeBytes(file, "[N]\nplain=42\nneg=-7\nhex=0x1F\nlead=12abc\ntext=abc\nempty=\nquoted=\"5\"\n");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"plain", 42}, {"neg", -7},   {"hex", 31},     {"lead", 12},
               {"text", 0},   {"empty", 99}, {"missing", 99}, {"quoted", 5}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("N", c.key, 99, file.c_str())), c.expected) << c.key;
}

// A number beyond the 32-bit range reads as the nearer end of the range, so
// that a range check refuses it; wrapped, 2147483648 would be the lowest int
// and 99999999999 the plausible 1215752191.
TEST(Profile, NumbersBeyondTheRangeReadAsItsEnds) {
  test::ScratchFolder dir;
  const std::string file = dir / "n.ini";
  writeBytes(
      file,
      "[N]\nmax=2147483647\nmin=-2147483648\nabove=2147483648\nbelow=-2147483649\nhuge=99999999999\n"
      "wrap=4294967297\nlong=-123456789012345678901234567890\nallbits=0xFFFFFFFF\nhexabove=0x100000000\n"
      "hexlong=-0x123456789ABCDEF0123\n");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"max", INT_MAX},      {"min", INT_MIN},    {"above", INT_MAX}, {"below", INT_MIN},
               {"huge", INT_MAX},     {"wrap", INT_MAX},   {"long", INT_MIN},  {"allbits", -1},
               {"hexabove", INT_MAX}, {"hexlong", INT_MIN}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("N", c.key, 99, file.c_str())), c.expected) << c.key;
}

TEST(Profile, WritingKeepsEveryOtherLineOfAHandEditedFile) {
  test::ScratchFolder dir;
  const std::string file = dir / "edit.ini";
  writeBytes(file, "; top comment\n\n[A]\nx = 1 ; not a comment\n; about y\n\n[B]\n  keep=this  \r\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "X", "2", file.c_str()));         // replaced where it is
  ASSERT_TRUE(WritePrivateProfileString("A", "new", "  lead", file.c_str()));  // after the last entry of A
  ASSERT_TRUE(WritePrivateProfileString("C", "k", "v", file.c_str()));         // new section at the end
  EXPECT_EQ(readBytes(file),
            "; top comment\r\n\r\n[A]\r\nx=2\r\nnew=lead\r\n; about y\r\n\r\n[B]\r\n  keep=this  \r\n"
            "[C]\r\nk=v\r\n");

  ASSERT_TRUE(WritePrivateProfileString("A", "x", nullptr, file.c_str()));      // delete a key
  ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, file.c_str()));  // delete a section
  ASSERT_TRUE(WritePrivateProfileString("A", "gone", nullptr, file.c_str()));   // deleting nothing is fine
  EXPECT_EQ(readBytes(file), "; top comment\r\n\r\n[A]\r\nnew=lead\r\n; about y\r\n\r\n[C]\r\nk=v\r\n");
}

TEST(Profile, UmlautsRoundTripThroughWindows1252OnDisk) {
  test::ScratchFolder dir;
  const std::string file = dir / "Umlaut.ini";
  ASSERT_TRUE(WritePrivateProfileString("Maße", "Größe", "Äpfel € ½", file.c_str()));
  EXPECT_EQ(readBytes(file),
            "[Ma\xdf"
            "e]\r\nGr\xf6\xdf"
            "e=\xc4pfel \x80 \xbd\r\n");
  EXPECT_EQ(get("MASSE", "x", file), "<def>");  // no ß/SS folding in Windows-1252
  EXPECT_EQ(get("MAßE", "GRÖßE", file), "Äpfel € ½");
  EXPECT_EQ(get("maße", "größe", dir / "UMLAUT.INI"), "Äpfel € ½");  // file name in another case
  // Characters Windows-1252 cannot hold become '?', as the system converts them.
  ASSERT_TRUE(WritePrivateProfileString("Maße", "Größe", "Ω", file.c_str()));
  EXPECT_EQ(get("Maße", "Größe", file), "?");
  // A file saved with a UTF-8 byte-order mark stays UTF-8.
  const std::string utf8 = dir / "utf8.ini";
  writeBytes(utf8, "\xEF\xBB\xBF[Maße]\r\nΩ=1\r\n");
  EXPECT_EQ(get("MAßE", "Ω", utf8), "1");
  ASSERT_TRUE(WritePrivateProfileString("Maße", "Größe", "Ω", utf8.c_str()));
  EXPECT_EQ(readBytes(utf8), "\xEF\xBB\xBF[Maße]\r\nΩ=1\r\nGröße=Ω\r\n");
}

TEST(Profile, CreatesFilesOnlyInExistingFolders) {
  test::ScratchFolder dir;
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", (dir / "new.ini").c_str()));
  EXPECT_EQ(readBytes(dir / "new.ini"), "[S]\r\nk=v\r\n");
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir / "no/such/dir.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Deleting from a missing file creates nothing.
  EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, (dir / "absent.ini").c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));
  // A bare file name lives in the home folder; backslashes are folder separators.
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "home", "bare.ini"));
  EXPECT_EQ(get("S", "k", dir / "bare.ini"), "home");
  EXPECT_EQ(get("S", "k", dir.path() + "\\BARE.ini"), "home");
}

TEST(Profile, RefusesNamesAndValuesThatWouldNotReadBack) {
  test::ScratchFolder dir;
  const std::string file = dir / "bad.ini";
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"S", "k", "two\r\nlines"},
               {"S", "a=b", "v"},
               {"S", ";k", "v"},
               {"S", "[k", "v"},
               {"S\n[T]", "k", "v"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str())) << c.key;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Profile, ReplacesAWholeSection) {
  test::ScratchFolder dir;
  const std::string file = dir / "sec.ini";
  writeBytes(file, "[A]\r\nold=1\r\n; note\r\n\r\n[B]\r\nb=2\r\n");
  ASSERT_TRUE(WritePrivateProfileSection("a", "x=1\0 y = 2 \0", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileSection("New", "z=3\0", file.c_str()));
  EXPECT_EQ(readBytes(file), "[A]\r\nx=1\r\ny = 2\r\n\r\n[B]\r\nb=2\r\n[New]\r\nz=3\r\n");
  EXPECT_EQ(get("A", "y", file), "2");
  ASSERT_TRUE(WritePrivateProfileSection("A", nullptr, file.c_str()));
  EXPECT_EQ(readBytes(file), "[B]\r\nb=2\r\n[New]\r\nz=3\r\n");
}

TEST(Profile, DamagedFilesNeverCrashTheReader) {
  test::ScratchFolder dir;
  const std::string file = dir / "junk.ini";
  std::string junk = "[S]\nk=v\n";
  junk += std::string(1 << 20, 'x') + "=" + std::string(1 << 20, 'y') + "\n";
  junk += std::string("\0\0[\0]\xff\xfe=\x81\x8d\n", 12);
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131) & 0xFF);
  junk += "\n[\n=\n]]]\n[T]\nafter=ok";  // no line end at the very end
  writeBytes(file, junk);
  EXPECT_EQ(get("S", "k", file), "v");
  EXPECT_EQ(get("T", "after", file), "ok");
  EXPECT_EQ(get("S", std::string(1 << 20, 'x').c_str(), file).size(), 511u);  // cut to the buffer
  char buf[64];
  EXPECT_GT(GetPrivateProfileSectionNames(buf, sizeof buf, file.c_str()), 0u);
  EXPECT_TRUE(WritePrivateProfileString("T", "added", "1", file.c_str()));
  EXPECT_EQ(get("T", "after", file), "ok");
  EXPECT_EQ(get("T", "added", file), "1");
}

TEST(Profile, IniDocumentWorksOnTextAlone) {
  IniDocument doc = IniDocument::parse("[A]\nk=1\n");
  doc.setValue("B", "k", "2");
  doc.setValue("a", "K", "3");
  EXPECT_EQ(doc.text(), "[A]\r\nk=3\r\n[B]\r\nk=2\r\n");
  EXPECT_EQ(doc.value("b", "K"), "2");
  EXPECT_FALSE(doc.value("C", "k").has_value());
  EXPECT_TRUE(doc.removeKey("A", "k"));
  EXPECT_FALSE(doc.removeKey("A", "k"));
  EXPECT_EQ(doc.keyNames("A").size(), 0u);
}

}  // namespace
}  // namespace ov
