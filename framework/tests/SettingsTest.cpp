// The settings store over a user INI file and the drawing settings store
// behind it: read order, typed values, stored texts and group codes, the
// codes thrown by the drawing store, and write-backs that must not lose data.
#include <gtest/gtest.h>

#include "framework/DwgIni.h"
#include "framework/Setup.h"
#include "framework/tests/DrawingFixture.h"

namespace {

using ov::TranscriptKind;
using ov::test::textChain;

// Writes settings through cSetup and COVAX_DwgIni, then compares the bytes of the INI file and the
// resbuf chains in the drawing with what is expected. Changes for the drawing are held in the
// store until it is written back: by WriteBack, by Close, by opening another section or when the
// store goes out of scope. That is why many tests put the store in a block of its own and read the
// drawing after it. Tests of typed values, error codes and failed write-backs use COVAX_DwgIni
// directly, without cSetup in front of it.
class SettingsTest : public ov::test::DrawingFixture {
 protected:
  std::string ini() const { return home_ / "Test.ini"; }
  // The prefix and the file name together give the drawing entry OVAX_TEST_INI that section()
  // reads. Either target can be switched off with the last two arguments.
  void openStore(cSetup& store, const char* section = "Main", bool useDrawing = true, bool useIni = true) {
    store.Open(ini(), "OVAX_", "Test.ini", section, useDrawing, useIni);
  }
  // Takes the section name in the upper-case form in which it is stored and gives null when the
  // drawing has no such section.
  ov::ResBufPtr section(const char* name = "MAIN") { return storedSection(db(), "OVAX_TEST_INI", name); }
};

TEST_F(SettingsTest, EveryTypeWritesTheDocumentedTexts) {
  {
    cSetup store;
    openStore(store);
    store.WriteString("Name", "Größe 1", true);
    store.WriteInt("Count", -12, true);
    store.WriteBool("Flag", true, true);
    store.WriteInt2("Count2", 7, true);
    // The largest 32-bit unsigned value: it would not fit the signed type that WriteInt stores, so
    // it shows that the text is written and read as unsigned.
    store.WriteUInt("Mask", 4294967295u, true);
    store.WriteDouble("Scale", 0.5, true);
    store.WriteLong("Big", 123456, true);

    std::string text;
    std::int32_t count = 0, count2 = 0, big = 0;
    bool flag = false;
    std::uint32_t mask = 0;
    double scale = 0;
    // "name" and "COUNT" differ in case from the keys written above, so the look-up must ignore
    // case.
    store.GetString("name", "", text);
    store.GetInt("COUNT", "0", count);
    store.GetBool("Flag", "0", flag);
    store.GetInt2("Count2", "0", count2);
    store.GetUInt("Mask", "0", mask);
    store.GetDouble("Scale", "0", scale);
    store.GetLong("Big", "0", big);
    EXPECT_EQ(text, "Größe 1");
    EXPECT_EQ(count, -12);
    EXPECT_TRUE(flag);
    EXPECT_EQ(count2, 7);
    EXPECT_EQ(mask, 4294967295u);
    EXPECT_EQ(scale, 0.5);
    EXPECT_EQ(big, 123456);
  }
  // The INI file is Windows-1252 on disk.
  EXPECT_EQ(ov::test::readBytes(ini()),
            "[Main]\r\nName=Gr\xF6\xDF"
            "e 1\r\nCount=-12\r\nFlag=1\r\nCount2=7\r\nMask=4294967295\r\n"
            "Scale=0.50000\r\nBig=123456\r\n");
  // The drawing holds the same texts under upper-case keys, in key order.
  const auto expected = textChain({"BIG", "123456", "COUNT", "-12", "COUNT2", "7", "FLAG", "1", "MASK",
                                   "4294967295", "NAME", "Größe 1", "SCALE", "0.50000"});
  const auto stored = section();
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(ov::rbEqual(stored.get(), expected.get())) << ov::rbToString(stored.get());
}

TEST_F(SettingsTest, AnyBaseReadsDecimalOctalAndHexadecimal) {
  cSetup store;
  // Without the drawing, the texts can come only from the INI file.
  openStore(store, "Main", false, true);
  // The prefix chooses the base: "010" is octal, 8; "0x1F" is 16 + 15 = 31. A leading blank and a
  // sign before the prefix are accepted.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"42", 42}, {"010", 8}, {"0x1F", 31}, {" -0x10", -16}};
  for (const auto& [text, expected] : cases) {
    store.WriteString("Value", text, true);
    std::int32_t value = 0;
    store.GetIntAnyBase("Value", "0", value);
    EXPECT_EQ(value, expected) << text;
  }
  // A text that is no number leaves the variable alone: the result is the 5 from before, not the
  // default "0", which is for missing keys.
  std::int32_t unchanged = 5;
  store.WriteString("Value", "x", true);
  store.GetIntAnyBase("Value", "0", unchanged);
  EXPECT_EQ(unchanged, 5);
  store.WriteIntAnyBase("Value", -7, true);
  EXPECT_NE(ov::test::readBytes(ini()).find("Value=-7\r\n"), std::string::npos);
}

TEST_F(SettingsTest, DrawingValueWinsWhenNotEmpty) {
  ov::test::writeBytes(ini(), "[Main]\r\nBoth=5\r\nIniOnly=5\r\nEmptyInDwg=5\r\nEmptyInIni=\r\n");
  storeSection(db(), "OVAX_TEST_INI", "MAIN",
               textChain({"BOTH", "7", "DWGONLY", "7", "EMPTYINDWG", ""}).get());
  cSetup store;
  openStore(store);
  // The order is drawing, INI file, default. "EmptyInDwg" gives 5, since an empty text in the
  // drawing counts as none, and "Nowhere" gives the default 3. "EmptyInIni" does exist, so the
  // default is not used, but its empty text is no number and the -1 stays.
  const struct {
    const char* key;
    std::int32_t expected;
  } cases[] = {{"Both", 7},       {"IniOnly", 5}, {"DwgOnly", 7},
               {"EmptyInDwg", 5}, {"Nowhere", 3}, {"EmptyInIni", -1}};
  for (const auto& c : cases) {
    std::int32_t value = -1;
    store.GetInt(c.key, "3", value);
    EXPECT_EQ(value, c.expected) << c.key;
  }
  // The same empty INI value read as a text: it is a valid answer and replaces the "x", again
  // without the default.
  std::string text = "x";
  store.GetString("EmptyInIni", "3", text);
  EXPECT_EQ(text, "");
  bool flag = false;
  // The file is replaced while the store is open. Had the store missed the new key, the default
  // "1" would have made the flag true, so false shows that the file is read at the call.
  ov::test::writeBytes(ini(), "[Main]\r\nWord=TRUE\r\n");
  store.GetBool("Word", "1", flag);
  EXPECT_FALSE(flag);  // "TRUE" is no number: unchanged
}

TEST_F(SettingsTest, WriteTargetsFollowTheFlags) {
  {
    cSetup store;
    openStore(store);
    // The last argument decides about the INI file: with false the value goes to the drawing
    // alone.
    store.WriteString("DwgOnly", "1", false);
  }
  EXPECT_FALSE(ov::test::readBytes(ini()).find("DwgOnly") != std::string::npos);
  EXPECT_NE(section(), nullptr);
  {
    cSetup store;
    // With the drawing switched off the store has no drawing part at all, so DwgIni() is null and
    // callers must check it.
    openStore(store, "Other", false, true);
    store.WriteString("IniOnly", "2", true);
    EXPECT_EQ(store.DwgIni(), nullptr);
  }
  EXPECT_EQ(section("OTHER"), nullptr);
  EXPECT_NE(ov::test::readBytes(ini()).find("IniOnly=2"), std::string::npos);
}

TEST_F(SettingsTest, LongIniValuesAreCut) {
  ov::test::writeBytes(ini(), "[Main]\r\nLong=" + std::string(600, 'a') + "\r\n");
  cSetup store;
  openStore(store, "Main", false, true);
  std::string text;
  store.GetString("Long", "", text);
  // Of the 600 characters in the file 511 are returned; the rest is dropped without an error.
  EXPECT_EQ(text.size(), 511u);
}

TEST_F(SettingsTest, NamesAreNormalised) {
  {
    cSetup store;
    // Dot, colon, backslash and blank each become an underscore and letters become upper case:
    // "Vero.du:du\vu x" gives VERO_DU_DU_VU_X and "Map.1 2" gives MAP_1_2.
    store.Open(ini(), "ovax_", "Vero.du:du\\vu x", "Map.1 2", true, true);
    store.WriteString("m_bMap_1", "1", false);
  }
  const auto stored = storedSection(db(), "OVAX_VERO_DU_DU_VU_X", "MAP_1_2");
  ASSERT_NE(stored, nullptr);
  const auto expected = textChain({"M_BMAP_1", "1"});
  EXPECT_TRUE(ov::rbEqual(stored.get(), expected.get())) << ov::rbToString(stored.get());
}

TEST_F(SettingsTest, TypedValuesOfTheDrawingStore) {
  {
    COVAX_DwgIni store;
    // No prefix is given here, yet the entry is OVAX_TEST_INI as before, so the drawing store adds
    // it itself.
    store.SetName("Test.ini");
    store.SetSection("Typed");
    const double point[3] = {1, 2, 3};
    ov::ResBufPtr pt(acutBuildList(RT3DPOINT, point, 0));
    ov::ResBufPtr shortValue(acutBuildList(RTSHORT, 4, 0));
    EXPECT_EQ(store.SetValue("Point", pt.get()), 1);
    EXPECT_EQ(store.SetValue("Short", shortValue.get()), 1);
    EXPECT_EQ(store.SetReal("Real", 2.5), 1);
    // The last argument is the group code. With 70 the text "17" is turned into a number; 330 is
    // not accepted, so "Bad" is not stored and is absent from the chain below.
    EXPECT_EQ(store.SetText("Text", "17", 70), 1);
    EXPECT_EQ(store.SetText("Bad", "x", 330), 0);

    std::string text;
    // A point returns 0 although the text is filled, and a missing key returns 0 as well, so the
    // return value alone does not tell them apart.
    EXPECT_EQ(store.GetText("Point", text), 0);
    EXPECT_EQ(text, "1.000000000000,2.000000000000,3.000000000000");
    EXPECT_EQ(store.GetText("Real", text), 1);
    EXPECT_EQ(text, "2.500000000000");
    std::int32_t value = 0;
    EXPECT_EQ(store.GetInt("Text", value), 1);
    EXPECT_EQ(value, 17);
    // A point fills three values, so the array must have room for all of them even if the caller
    // expects a single number.
    double reals[3] = {0, 0, 0};
    EXPECT_EQ(store.GetReal("Point", reals), 0);
    EXPECT_EQ(reals[2], 3.0);
    EXPECT_EQ(store.GetText("Missing", text), 0);
  }
  const auto stored = storedSection(db(), "OVAX_TEST_INI", "TYPED");
  ASSERT_NE(stored, nullptr);
  // Keys in order: POINT, REAL, SHORT, TEXT; shorts are kept as 32-bit.
  const double point[3] = {1, 2, 3};
  // The chain alternates between a key under code 1 and its value: 10 for the point, 40 for the
  // real, 90 for both whole numbers.
  ov::ResBufPtr expected(
      acutBuildList(1, "POINT", 10, point, 1, "REAL", 40, 2.5, 1, "SHORT", 90, 4, 1, "TEXT", 90, 17, 0));
  EXPECT_TRUE(ov::rbEqual(stored.get(), expected.get())) << ov::rbToString(stored.get());
}

TEST_F(SettingsTest, RemovingTheLastKeyRemovesTheSectionButKeepsTheEntry) {
  {
    cSetup store;
    openStore(store);
    store.WriteString("Only", "1", false);
  }
  ASSERT_NE(section(), nullptr);
  {
    COVAX_DwgIni store;
    store.SetName("Test.ini");
    store.SetSection("Main");
    // A null value removes the key, whatever the case it is written in. The removal is a change
    // like any other: the store is dirty and writes it back at the end of the block.
    EXPECT_EQ(store.SetValue("only", nullptr), 1);
    EXPECT_TRUE(store.IsDirty());
  }
  EXPECT_EQ(section(), nullptr);
  EXPECT_TRUE(hasEntry(db(), "OVAX_TEST_INI"));
}

TEST_F(SettingsTest, UnstorableValueThrowsButTheRestIsRead) {
  // The value with code 62 stands between two good ones, so B can be read only if loading goes on
  // after the failure.
  ov::ResBufPtr chain(acutBuildList(1, "A", 1, "1", 1, "COLOR", 62, 3, 1, "B", 1, "2", 0));
  storeSection(db(), "OVAX_TEST_INI", "MAIN", chain.get());
  COVAX_DwgIni direct;
  direct.SetName("Test.ini");
  // Used directly, the drawing store throws from SetSection, which is where the section is loaded.
  try {
    direct.SetSection("Main");
    FAIL() << "no code thrown";
  } catch (const DwgIniError& e) {
    EXPECT_EQ(e.code(), 3704);
  }

  cSetup store;
  openStore(store);
  // cSetup catches the same code and prints it as a message, so its callers see no exception.
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Output, "DwgIni Ausnahmefehler 3704"));
  std::string a, b;
  store.GetString("A", "", a);
  store.GetString("B", "", b);
  EXPECT_EQ(a, "1");
  EXPECT_EQ(b, "2");
}

TEST_F(SettingsTest, MalformedPairsAreSkippedAndRewritten) {
  // The first pair has a number where the key should be. It is skipped as a whole, so that GOOD is
  // still taken as a key and not as a value.
  ov::ResBufPtr chain(acutBuildList(70, 5, 1, "x", 1, "GOOD", 1, "yes", 0));
  storeSection(db(), "OVAX_TEST_INI", "MAIN", chain.get());
  {
    cSetup store;
    openStore(store);
    std::string good;
    store.GetString("Good", "", good);
    EXPECT_EQ(good, "yes");
  }
  const auto stored = section();
  // Nothing was written in the block above, yet the bad pair is gone: skipping it is enough to
  // make the store write the section back.
  const auto expected = textChain({"GOOD", "yes"});
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(ov::rbEqual(stored.get(), expected.get())) << ov::rbToString(stored.get());
}

TEST_F(SettingsTest, SecondOpenWritesTheFirstStoreBack) {
  cSetup store;
  openStore(store, "First");
  store.WriteString("Kept", "1", false);
  // Opening the store again must save the first section before its cache is replaced, or "Kept"
  // would be lost.
  openStore(store, "Second");
  store.WriteString("Other", "2", false);
  store.Close();
  EXPECT_NE(section("FIRST"), nullptr);
  EXPECT_NE(section("SECOND"), nullptr);
}

TEST_F(SettingsTest, FailedWriteBackKeepsTheSection) {
  // An entry of that name that is no dictionary: the write-back cannot store.
  ov::ResBufPtr blocker(acutBuildList(1, "not a dictionary", 0));
  {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    // A record takes the place where the store needs a dictionary. It and the named objects
    // dictionary are closed again before the write-back, so that the wrong type is the only
    // obstacle.
    auto* record = new AcDbXrecord;
    AcDbObjectId id;
    ASSERT_EQ(nod->setAt("OVAX_TEST_INI", record, id), Acad::eOk);
    record->setFromRbChain(blocker.get());
    record->close();
    nod->close();
  }
  COVAX_DwgIni store;
  store.SetName("Test.ini");
  store.SetSection("Main");
  store.SetText("Value", "42", 1);
  // The failure is returned and the change stays marked as unsaved, so a later attempt can still
  // store it.
  EXPECT_FALSE(store.WriteBack());
  EXPECT_TRUE(store.IsDirty());
  // Switching the section would drop the cache: it is refused instead.
  EXPECT_EQ(store.SetSection("Other"), 0);
  EXPECT_EQ(store.Section(), "MAIN");

  // Once the obstacle is gone the same section reaches the drawing.
  {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(nod->remove("OVAX_TEST_INI", id), Acad::eOk);
    nod->close();
  }
  // No value is set again: the 42 comes from the cache that survived the failed attempt.
  EXPECT_TRUE(store.WriteBack());
  EXPECT_FALSE(store.IsDirty());
  const auto expected = textChain({"VALUE", "42"});
  const auto stored = section();
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(ov::rbEqual(stored.get(), expected.get()));
}

TEST_F(SettingsTest, DictionaryThatCannotBeOpenedKeepsTheSection) {
  COVAX_DwgIni store;
  store.SetName("Test.ini");
  store.SetSection("Main");
  store.SetText("Value", "42", 1);
  AcDbDictionary* busy = nullptr;
  // Holding the dictionary open for write keeps the store from opening it until busy->close().
  ASSERT_EQ(db()->getNamedObjectsDictionary(busy, AcDb::kForWrite), Acad::eOk);
  EXPECT_FALSE(store.WriteBack());
  busy->close();
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Output, "Das Dictionary kann nicht geöffnet werden."));
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Output, "Could not open NamedObjectsDictionary!"));
  EXPECT_TRUE(store.IsDirty());
  // The unchanged store succeeds as soon as the dictionary is free.
  EXPECT_TRUE(store.WriteBack());
  EXPECT_NE(section(), nullptr);
}

TEST_F(SettingsTest, NoDrawingToWriteIntoIsReported) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // There is no working drawing while the store is opened, written and destroyed. The old one is
  // kept and put back after the block, because later code depends on it.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  {
    cSetup store;
    openStore(store);
    store.WriteString("Key", "1", false);
  }
  acdbHostApplicationServices()->setWorkingDatabase(working);
  EXPECT_TRUE(ov::transcript().contains(TranscriptKind::Output, "DwgIni Ausnahmefehler 3705"));
}

TEST_F(SettingsTest, StoreWritesIntoTheDrawingItWasReadFrom) {
  cSetup store;
  openStore(store);
  store.WriteString("Key", "first", false);
  AcApDocument* second = acDocManager->ovNewDocument();
  // Without this check the test could pass for the wrong reason: the new document must really have
  // become the working one before Close runs.
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
  store.Close();
  EXPECT_NE(section(), nullptr);
  // The store remembers its drawing from opening time, so the value lands in the first one
  // although the second is now current.
  EXPECT_EQ(storedSection(second->database(), "OVAX_TEST_INI", "MAIN"), nullptr);
}

}  // namespace
