/*
 * Checks the registry calls and the store behind them, which keeps its keys in registry.dat in the
 * home folder. Tests that use handles first make a ScratchFolder, which becomes the home folder,
 * so they start with an empty registry; it has to outlive the calls made in the test. create and
 * setText write through handles, while queryText opens a fresh one for every read and so sees what
 * a new caller would see. The text format and the depth limit are also tested on RegistryStore
 * objects directly, with parse and serialize and no file.
 */
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/win/Process.h"
#include "platform/win/RegistryStore.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

constexpr const char* kBase = "Software\\Kelmo Software\\Altivex\\3.7\\";

// The caller owns the handle and must pass it to RegCloseKey. A failure is recorded but does not
// stop the test, since ASSERT cannot be used in a function that returns a value.
HKEY create(HKEY root, const char* path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                           disposition),
            ERROR_SUCCESS)
      << path;
  return key;
}

// The size counts the closing NUL, as REG_SZ data does. A failed ASSERT leaves just this helper;
// the calling test goes on.
void setText(HKEY key, const char* name, const std::string& text) {
  ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
}

// Gives nullopt for a missing key, a missing value, another type and text that does not fit into
// 2000 bytes, so an empty result does not tell which of them it was. A null name reads the default
// value.
std::optional<std::string> queryText(HKEY root, const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char buf[2000];
  DWORD size = sizeof buf, type = 0;
  const LONG rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::string(buf);
}

TEST(Registry, CreatesOpensAndAnswersWithTheSizeProtocol) {
  test::ScratchFolder home;
  DWORD disposition = 0;
  HKEY key = create(HKEY_CURRENT_USER, kBase, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(create(HKEY_CURRENT_USER, "SOFTWARE\\kelmo software\\ALTIVEX\\3.7", &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  setText(key, "Größe", "Maße");  // 5 bytes of UTF-8 and the NUL
  DWORD size = 0, type = 0;
  EXPECT_EQ(RegQueryValueEx(key, "GRÖßE", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 6u);
  char small[4] = "xx";
  // size is the room on the way in and the needed bytes on the way out, so it is set again before
  // a read: 4 is too small for 6, and the call fails but still answers 6.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, "größe", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  char exact[6];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueEx(key, "Größe", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(exact, "Maße");
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  const DWORD flag = 1;
  ASSERT_EQ(RegSetValueEx(key, "locklayers", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flag), 4),
            ERROR_SUCCESS);
  DWORD read = 0;
  size = sizeof read;
  EXPECT_EQ(RegQueryValueEx(key, "LockLayers", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, 1u);

  const BYTE blob[] = {0, 1, 2, 0xFF};
  ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_BINARY, blob, sizeof blob),
            ERROR_SUCCESS);  // the default value
  BYTE back[8] = {};
  size = sizeof back;
  EXPECT_EQ(RegQueryValueEx(key, "", nullptr, &type, back, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(back, blob, 4), 0);

  // Text without its NUL in the size, or with junk after it, is stored as text with one NUL.
  ASSERT_EQ(RegSetValueEx(key, "short", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc\0junk"), 3),
            ERROR_SUCCESS);
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, kBase, "short"), "abc");
  size = 0;
  RegQueryValueEx(key, "short", nullptr, nullptr, nullptr, &size);
  EXPECT_EQ(size, 4u);

  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Starts out non-null to show that a failed open clears the handle.
  HKEY other = HKEY_CURRENT_USER;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kBase, 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(other, nullptr);
  EXPECT_FALSE(queryText(HKEY_CLASSES_ROOT, kBase, "Größe"));  // the roots are apart
}

TEST(Registry, EnumeratesKeysInNameOrderAndValuesInSettingOrder) {
  test::ScratchFolder home;
  HKEY base = create(HKEY_CURRENT_USER, "Software\\Enum");
  // Neither list is set up in sorted order, so the results tell the two rules apart: keys come
  // back sorted, with Äpfel after gamma, and values as they were set.
  for (const char* name : {"gamma", "Alpha", "beta", "Äpfel"}) RegCloseKey(create(base, name));
  for (const char* name : {"z", "A", "m"}) setText(base, name, name);

  std::vector<std::string> keys;
  char name[64];
  for (DWORD i = 0;; ++i) {
    // Room on the way in, length without the NUL on the way out; left at 5 after Alpha, it would
    // give the next call the wrong room.
    DWORD size = sizeof name;
    const LONG rc = RegEnumKeyEx(base, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(size, std::strlen(name));
    keys.emplace_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma", "Äpfel"}));
  DWORD size = 3;
  EXPECT_EQ(RegEnumKeyEx(base, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = sizeof name, dataSize = 0, type = 0;
    const LONG rc = RegEnumValue(base, i, name, &nameSize, nullptr, &type, nullptr, &dataSize);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    // Unlike the name length, the data size counts the NUL: one letter makes 2.
    EXPECT_EQ(dataSize, 2u);
    values.emplace_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"z", "A", "m"}));
  RegCloseKey(base);
}

TEST(Registry, DeletesAndRefusesWhatTheSystemRefuses) {
  test::ScratchFolder home;
  // parent is the handle of Child, and top is that of Del above it. Creating the path makes the
  // missing keys on the way, so Del exists before the next line opens it.
  HKEY parent = create(HKEY_CURRENT_USER, "Software\\Del\\Child");
  HKEY top = create(HKEY_CURRENT_USER, "Software\\Del");
  setText(parent, "v", "1");
  EXPECT_EQ(RegDeleteValue(parent, "V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(parent, "v"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Del"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKey(top, "child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(top, "child"), ERROR_FILE_NOT_FOUND);
  // The handle of the deleted key is still safe to use.
  EXPECT_EQ(RegSetValueEx(parent, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_KEY_DELETED);
  // A handle outlives its key and still has to be closed once; the second close finds it gone.
  EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(parent), ERROR_INVALID_HANDLE);

  // Rights belong to the handle: top may write to this same key, while a handle opened with
  // KEY_READ can neither set a value nor create a subkey.
  HKEY readOnly = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Del", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
            ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(readOnly, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(readOnly);
  RegCloseKey(top);

  // A whole tree goes at once, values and subkeys; with no subkey the key is emptied.
  HKEY deep = create(HKEY_CURRENT_USER, "Software\\Tree\\A\\B");
  setText(deep, "v", "1");
  RegCloseKey(deep);
  HKEY tree = create(HKEY_CURRENT_USER, "Software\\Tree");
  setText(tree, "own", "1");
  EXPECT_EQ(RegDeleteTree(tree, nullptr), ERROR_SUCCESS);
  EXPECT_FALSE(queryText(HKEY_CURRENT_USER, "Software\\Tree", "own"));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tree\\A", 0, KEY_READ, &deep), ERROR_FILE_NOT_FOUND);
  RegCloseKey(tree);
  RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Tree\\A\\B"));
  // Given a name, the call removes that key too and not just its content, so the second one finds
  // nothing.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\TREE"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\Tree"), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, LivesInTheHomeFolderAndFollowsIt) {
  test::ScratchFolder first;
  HKEY key = create(HKEY_CURRENT_USER, "Software\\Persist");
  setText(key, "where", "first");
  RegCloseKey(key);
  ASSERT_TRUE(std::filesystem::exists(first / "registry.dat"));
  {
    test::ScratchFolder second;  // another home: another, empty registry
    EXPECT_FALSE(queryText(HKEY_CURRENT_USER, "Software\\Persist", "where"));
  }
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, "Software\\Persist", "where"), "first");

  // Someone else rewrites the file: the next call sees it. Damaged lines are skipped.
  test::writeBytes(first / "registry.dat",
                   "[HKEY_CURRENT_USER\\Software\\Persist]\r\n"
                   "\"where\"=sz:\"edited%0Aelsewhere\"\r\n"
                   "\"broken\"=dword:xyz\r\n"
                   "garbage line\r\n"
                   "[HKEY_NOWHERE\\x]\r\n\"lost\"=sz:\"x\"\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Persist\\Sub]\r\n@=sz:\"default\"\r\n");
  // %0A in the file is read as a line break; a dword that is no number leaves no value behind, and
  // @ names the default value.
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, "Software\\Persist", "where"), "edited\nelsewhere");
  EXPECT_FALSE(queryText(HKEY_CURRENT_USER, "Software\\Persist", "broken"));
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, "Software\\Persist\\Sub", nullptr), "default");
}

TEST(Registry, ALaterProcessSeesWhatAnEarlierOneWrote) {
  test::ScratchFolder home;
  HKEY key = create(HKEY_CURRENT_USER, "Software\\Shared");
  setText(key, "from", "parent");
  RegCloseKey(key);

  // Starts the helper, waits for its end and returns its exit code. The code begins at 99 so that
  // a failed GetExitCodeProcess is not taken for the 0 that means success.
  const auto run = [&](const std::string& args) {
    const std::string line = "\"" OV_WIN_TEST_HELPER "\" " + args;
    STARTUPINFO si;
    PROCESS_INFORMATION pi;
    EXPECT_TRUE(CreateProcess(nullptr, line.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  };
  const std::string quotedHome = "\"" + home.path() + "\"";
  EXPECT_EQ(run("regcheck " + quotedHome + " Software\\Shared from parent"), 0u);
  EXPECT_EQ(run("regset " + quotedHome + " SOFTWARE\\shared\\Child from \"the child\""), 0u);
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, "Software\\Shared\\Child", "FROM"), "the child");
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, "Software\\Shared", "from"), "parent");
}

// Inside a batch the file is written once, when the batch ends, and the
// values set meanwhile are read back from memory.
TEST(Registry, ABatchOfChangesIsWrittenOnceAtItsEnd) {
  test::ScratchFolder home;
  const std::string file = home / "registry.dat";
  {
    const RegistryBatch batch;
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Batch");
    for (int i = 0; i < 50; ++i) setText(key, ("v" + std::to_string(i)).c_str(), std::to_string(i));
    RegCloseKey(key);
    {
      // A batch within a batch: its end writes nothing, as the outer one is still open.
      const RegistryBatch inner;
      RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Batch\\Inner"));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(queryText(HKEY_CURRENT_USER, "Software\\Batch", "v49"), "49");
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  // A separate store reads the file's text, so the checks below see the disk and not what this
  // process holds in memory.
  RegistryStore onDisk;
  onDisk.parse(test::readBytes(file));
  EXPECT_TRUE(onDisk.find(RegistryStore::kCurrentUser, {"Software", "Batch", "Inner"}));
  ASSERT_TRUE(onDisk.find(RegistryStore::kCurrentUser, {"Software", "Batch"}));
  EXPECT_EQ(onDisk.find(RegistryStore::kCurrentUser, {"Software", "Batch"})->values.size(), 50u);
}

// Keys as deep as the system allows are written and read back (without
// recursion); deeper ones are refused.
TEST(Registry, DeepKeysStopAtTheSystemsLimit) {
  test::ScratchFolder home;
  std::string path = "Software";
  // Software is the first level, so the loop from 1 brings the path to exactly kMaxDepth keys; the
  // two further ones below go past the limit.
  for (std::size_t i = 1; i < RegistryStore::kMaxDepth; ++i) path += "\\k";
  HKEY key = create(HKEY_CURRENT_USER, path.c_str());
  setText(key, "deep", "yes");
  HKEY deeper = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, "one\\more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deeper, nullptr),
            ERROR_BADKEY);
  RegCloseKey(key);
  EXPECT_EQ(queryText(HKEY_CURRENT_USER, path.c_str(), "deep"), "yes");

  RegistryStore store;
  RegistryStore::Key* k = &store.root(RegistryStore::kCurrentUser);
  // Built on the store itself, past the check in RegCreateKeyEx, to get a chain deeper than the
  // limit.
  for (int i = 0; i < 2000; ++i) k = &k->ensureSubkey("d");
  const std::string text = store.serialize();  // no stack overflow
  RegistryStore back;
  back.parse(text);
  const RegistryStore::Key* level = &back.root(RegistryStore::kCurrentUser);
  std::size_t depth = 0;
  while (!level->subkeys.empty()) {
    level = level->subkeys.front().get();
    ++depth;
  }
  EXPECT_EQ(depth, RegistryStore::kMaxDepth);  // what lies deeper is dropped on reading
}

TEST(Registry, TextFormRoundTripsEveryNameAndType) {
  RegistryStore store;
  // Brackets, quotes and the percent sign also have a meaning in the text form, so they must be
  // escaped in names.
  RegistryStore::Key& key = store.root(RegistryStore::kLocalMachine).ensureSubkey("Odd [name] \"100%\"");
  // The length is given because the NUL belongs to the data: 4 + 1 + 5 + 1 + 3 characters and the
  // NUL make 15.
  key.setValue("back\\slash", REG_SZ, std::string("line\nbreak\ttab\0", 15));
  key.setValue("", REG_EXPAND_SZ, std::string("%PATH%\0", 7));
  key.setValue("dword", REG_DWORD, std::string("\x2a\0\0\x80", 4));
  key.setValue("short dword", REG_DWORD, std::string("\x01", 1));
  key.setValue("bin", REG_BINARY, std::string("\0\xff", 2));
  key.setValue("multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
  key.ensureSubkey("empty");
  const std::string text = store.serialize();
  RegistryStore copy;
  copy.parse(text);
  // Comparing the two texts covers all entries at once; the lookups below add that names are found
  // whatever their case.
  EXPECT_EQ(copy.serialize(), text);
  RegistryStore::Key* back = copy.find(RegistryStore::kLocalMachine, {"ODD [NAME] \"100%\""});
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->findValue("DWORD")->data, std::string("\x2a\0\0\x80", 4));
  EXPECT_EQ(back->findValue("Back\\Slash")->data, std::string("line\nbreak\ttab\0", 15));
  EXPECT_NE(back->findSubkey("Empty"), nullptr);
}

}  // namespace
}  // namespace ov
