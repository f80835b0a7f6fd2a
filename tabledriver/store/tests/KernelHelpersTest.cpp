/*
 * Checks the kernel's free helper functions: file and folder search, text files, open drawings and
 * help, registered messages, and searches in result chains. The fixture fills the global kernel
 * record with message texts and holds a scratch folder and a driver that answers message boxes; an
 * answer must be queued before the call that raises the box. What was shown is then read from the
 * transcript. The chain tests use no fixture and release their own chains.
 */
#include "tabledriver/store/KernelHelpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ed/Documents.h"
#include "platform/win/Registry.h"
#include "platform/win/Window.h"
#include "tabledriver/store/KbxSystem.h"
#include "testing/TestSupport.h"

namespace {

// The table is created on first use, and the reference puts it into the caller's field. Keys and
// values are two parallel lists, so both must grow together for a key to keep its value.
void addText(KbxTextFile*& table, const char* key, const char* value) {
  if (!table) table = new KbxTextFile;
  table->keys.AddTail(key);
  table->values.AddTail(value);
}

class KernelHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pKbxSystem = &theKbxSystem;
    addText(theKbxSystem.msgTexts, "err0", "Fehler");
    addText(theKbxSystem.msgTexts, "err8", "Datei nicht gefunden");
    addText(theKbxSystem.msgTexts, "err9", "Datei nicht lesbar");
  }
  void TearDown() override {
    // The global pointer is set again after the release, so the next test finds it valid whatever
    // Release left there.
    theKbxSystem.Release();
    pKbxSystem = &theKbxSystem;
  }
  ov::test::ScratchFolder scratch;
  ov::ScopedScriptedDriver ui;
};

TEST_F(KernelHelpersTest, FilesFoldersAndTheSearchThroughSubFolders) {
  for (const char* folder : {"sub/.hidden", "sub/deep", "other"})
    std::filesystem::create_directories(scratch / folder);
  for (const char* file : {"a.txt", "b.txt", "c.dat", "sub/.hidden/x.cfg", "sub/deep/x.cfg", "other/y.cfg"})
    ov::test::writeBytes(scratch / file, "x");
  const auto files = FilesWithExtension((scratch.path() + "\\").c_str(), "txt");
  ASSERT_TRUE(files);
  ASSERT_EQ(files->GetCount(), 2);
  EXPECT_EQ(std::string(files->GetHead()), scratch.path() + "\\b.txt");  // newest found first
  EXPECT_EQ(FilesWithExtension((scratch / "none").c_str(), "txt")->GetCount(), 0);
  // An x.cfg lies in .hidden too; the search must not answer with that one but with the one in
  // deep.
  EXPECT_EQ(FindFileInFolders(scratch.path().c_str(), "x.cfg"), scratch.path() + "\\sub\\deep\\x.cfg");
  EXPECT_EQ(FindFileInFolders(scratch.path().c_str(), "y.cfg"), scratch.path() + "\\other\\y.cfg");
  EXPECT_EQ(FindFileInFolders(scratch.path().c_str(), "z.cfg"), "");

  // The current folder belongs to the whole process, so it is kept here and restored below.
  const std::string before = CurrentFolder();
  EXPECT_EQ(ChangeFolder(scratch.path().c_str()), 0);
  EXPECT_EQ(std::filesystem::canonical(CurrentFolder()), std::filesystem::canonical(scratch.path()));
  EXPECT_EQ(ChangeFolder((scratch / "none").c_str()), 1);
  EXPECT_EQ(ChangeFolder(before.c_str()), 0);

  EXPECT_FALSE(LocalMachineKeyExists("SOFTWARE\\OvKbxTest"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\OvKbxTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Registry key names ignore case, so the other spelling finds the key just created.
  EXPECT_TRUE(LocalMachineKeyExists("software\\ovkbxtest"));
}

TEST_F(KernelHelpersTest, TextFilesReadLineByLineOrSayWhyNot) {
  // Both kinds of line end, an empty line and a last line without an end: "eins", "zwei", "" and
  // "drei" make 4.
  ov::test::writeBytes(scratch / "lines.txt", "eins\r\nzwei\n\ndrei");
  const auto lines = ReadTextFileLines((scratch / "lines.txt").c_str());
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->GetCount(), 4);
  EXPECT_EQ(lines->GetHead(), "eins");
  EXPECT_EQ(lines->GetTail(), "drei");
  ui->box(ov::kIdOk);
  EXPECT_EQ(ReadTextFileLines((scratch / "fehlt.txt").c_str()), nullptr);
  EXPECT_TRUE(ov::transcript().contains("Datei nicht gefunden"));
  EXPECT_TRUE(ov::transcript().contains("fehlt.txt"));
  // An answer still pending would mean that no box was shown.
  EXPECT_EQ(ui->pending(), 0u);
}

TEST_F(KernelHelpersTest, OpenDrawingsAndTheHelpPage) {
  AcApDocument* first = acDocManager->ovNewDocument("plan.dwg");
  AcApDocument* second = acDocManager->ovNewDocument((scratch.path() + "/lage.dwg"));
  CStringList paths;
  EXPECT_EQ(OpenDrawingPaths(paths), acDocManager->documentCount());
  // Full paths in capitals, newest first; a drawing without a folder gets
  // the current drawing's folder in front.
  std::string folder = scratch.path() + "/";
  // toupper is undefined for negative values, which a plain char can hold for letters beyond
  // ASCII.
  for (char& c : folder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(std::string(paths.GetHead()), folder + "LAGE.DWG");
  EXPECT_EQ(std::string(paths.GetTail()), folder + "PLAN.DWG");
  acDocManager->closeDocument(second);
  acDocManager->closeDocument(first);

  ov::test::writeBytes(scratch / "kbx.chm", "help");
  KbxCopyText(theKbxSystem.helpFile, (scratch / "kbx.chm").c_str());
  // The topic's value is put behind the help file's path, which gives "kbx.chm::/monitor.htm".
  addText(theKbxSystem.helpTopics, "MONITOR", "::/monitor.htm");
  EXPECT_EQ(ShowKernelHelp("MONITOR"), 1);
  EXPECT_TRUE(ov::transcript().contains("kbx.chm::/monitor.htm"));
  KbxCopyText(theKbxSystem.helpFile, (scratch / "fehlt.chm").c_str());
  ui->box(ov::kIdOk);
  EXPECT_EQ(ShowKernelHelp("MONITOR"), 0);
  EXPECT_TRUE(ov::transcript().contains("Error on HTML-Help-Activation"));
}

TEST(KbxMessagesTest, TheRecordsMessagesAreTheRegisteredOnes) {
  // Registering the same name again yields the same number, so equality proves the name used.
  EXPECT_EQ(RegisterKbxMessage(), RegisterWindowMessage("OVAX_KBX_MESSAGE"));
  EXPECT_EQ(RegisterDbbMessage(), theKbxSystem.dbbMessage);
  EXPECT_NE(RegisterKbxMessage(), RegisterDbbMessage());
}

TEST(KernelChainTest, ChainsAreSearchedShortenedAndPrinted) {
  const std::int64_t name[2] = {0x2A, 0};
  resbuf* chain = acutBuildList(RTLB, RTSTR, "a", RTENAME, name, RTSHORT, 3, RTLE, RTSTR, "b", 0);
  EXPECT_EQ(CountResbufs(chain), 6);
  EXPECT_EQ(FindResbufByCode(RTSHORT, chain)->resval.rint, 3);
  EXPECT_EQ(FindResbufByCode(RTREAL, chain), nullptr);
  EXPECT_EQ(FindStringItem(chain, "b"), LastResbuf(chain));
  EXPECT_EQ(FindStringItem(chain, "B"), nullptr);
  EXPECT_EQ(FindEntityItem(chain, name)->restype, RTENAME);
  resbuf* before = nullptr;
  LastResbuf(chain, &before);
  EXPECT_EQ(before->restype, RTLE);
  ov::transcript().clear();
  PrintResbufChain(chain);
  EXPECT_TRUE(ov::transcript().contains("  Typ 5005: Text \"a\""));
  EXPECT_TRUE(ov::transcript().contains("Typ 5017: Listenende"));
  // Both strings go, the last node among them, and 6 nodes become 4.
  RemoveResbufsOfType(&chain, RTSTR);
  EXPECT_EQ(CountResbufs(chain), 4);
  EXPECT_EQ(FindStringItem(chain, "a"), nullptr);
  acutRelRb(chain);

  KbxTextNode second{nullptr, "zwei"};
  KbxTextNode first{&second, "eins"};
  EXPECT_EQ(FindTextNode(&first, "zwei"), &second);
  EXPECT_EQ(FindTextNode(&first, ""), nullptr);
}

TEST(KernelChainTest, ThePositionOfAThirtyTwoBitKey) {
  // Positions count from 0 over every node, whatever its type: the long 7 stands at 2, the long 9
  // at 3 and again at 5, and -1 at 4. The answer -1 also means not found, so the key -1 must give
  // 4 and the absent key 8 must give -1.
  resbuf* chain = acutBuildList(RTSTR, "7", RTSHORT, 9, RTLONG, 7, RTLONG, 9, RTLONG, -1, RTLONG, 9, 0);
  const struct {
    const resbuf* chain;
    std::int32_t key;
    int position;
  } cases[] = {
      {chain, 7, 2},  // the text "7" is no key
      {chain, 9, 3},  // the 16-bit 9 passed over, the first 32-bit 9 wins
      {chain, -1, 4},
      {chain, 8, -1},
      {nullptr, 7, -1},               // an empty chain
      {chain->rbnext->rbnext, 9, 1},  // counted from the node given
  };
  for (const auto& c : cases) EXPECT_EQ(FindLongItemPosition(c.chain, c.key), c.position) << c.key;
  acutRelRb(chain);
}

}  // namespace
