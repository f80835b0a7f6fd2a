/*
 * Runs the Win32-style file calls and their helpers against a real folder tree on a disk that
 * tells upper from lower case. Paths are mostly given in another case or with backslashes, and the
 * outcome is compared with what std::filesystem, df or a plain read finds there. Failures are
 * judged by the return value and then by GetLastError, which has to be read before another call
 * can replace it. Later tests cover mapped files and atomic replacement. The service folders and
 * the current directory belong to the whole process, so the test that changes them also sets them
 * back.
 */
#include "platform/win/DiskSpace.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MappedFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/Services.h"
#include "platform/win/Error.h"
#include "platform/win/Path.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

using test::readBytes;
using test::writeBytes;

// Builds a fresh tree for each test: Data holds Sub, notes.txt, readme and Über.dat. The pattern
// listings and the entry counts of 4 further down rely on exactly this set, and the size check
// relies on "notes" being 5 bytes long.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "Data/Sub");
    writeBytes(dir / "Data/Sub/Report.TXT", "report");
    writeBytes(dir / "Data/notes.txt", "notes");
    writeBytes(dir / "Data/readme", "readme");
    writeBytes(dir / "Data/Über.dat", "umlaut");
  }
  test::ScratchFolder dir;
};

// The volume's figures as df reports them; the free bytes may move a
// little while other programs write.
TEST_F(FileSystemTest, DiskSpaceOfAFolderIsTheVolumesAsDfReportsIt) {
  ULARGE_INTEGER available{}, total{}, all_free{};
  ASSERT_TRUE(GetDiskFreeSpaceEx((dir / "data/SUB").c_str(), &available, &total, &all_free));
  // -B1 makes df print bytes, the unit of the call under test, and tail drops the heading line.
  const test::ProgramRun df =
      test::runProgram("df -B1 --output=size,avail " + (dir / "Data/Sub") + " | tail -1");
  ASSERT_EQ(df.status, 0) << df.output;
  unsigned long long size = 0, avail = 0;
  ASSERT_EQ(std::sscanf(df.output.c_str(), "%llu %llu", &size, &avail), 2) << df.output;
  EXPECT_EQ(total.QuadPart, size);
  // Total size has to match exactly, but free space gets a margin of 256 MiB either way.
  EXPECT_NEAR(static_cast<double>(available.QuadPart), static_cast<double>(avail), 256.0 * 1024 * 1024);
  // Space the file system reserves for the administrator counts as free but not as available, so
  // the two may differ in this direction.
  EXPECT_GE(all_free.QuadPart, available.QuadPart);
  // The three results are optional; null for all of them still tells whether the folder exists.
  EXPECT_TRUE(GetDiskFreeSpaceEx((dir / "Data").c_str(), nullptr, nullptr, nullptr));
  EXPECT_FALSE(GetDiskFreeSpaceEx((dir / "missing").c_str(), &available, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileSystemTest, FindsFilesWhoseNameDiffersInCase) {
  // The answer carries the spelling found on disk, not the one asked for, and backslashes count as
  // separators.
  EXPECT_EQ(findPathNoCase(dir.path() + "\\DATA\\sub\\report.txt"), dir / "Data/Sub/Report.TXT");
  // Folding has to work on characters: ü and Ü are two bytes each in UTF-8, so lowering ASCII
  // letters alone would miss this file.
  EXPECT_EQ(findPathNoCase(dir / "data/üBER.DAT"), dir / "Data/Über.dat");
  EXPECT_FALSE(findPathNoCase(dir / "data/missing/report.txt"));
  // A path to be created keeps the missing parts as written.
  EXPECT_EQ(resolvePath(dir / "DATA/New/File.txt"), dir / "Data/New/File.txt");
  EXPECT_TRUE(PathFileExists((dir.path() + "\\data\\NOTES.txt").c_str()));
  EXPECT_FALSE(PathFileExists((dir / "data/notes.txt.bak").c_str()));
  EXPECT_TRUE(PathIsDirectory((dir / "DATA/SUB").c_str()));
  EXPECT_FALSE(PathIsDirectory((dir / "Data/notes.txt").c_str()));
}

TEST_F(FileSystemTest, RealPathsFollowLinksAndDotsAsTheSystemDoes) {
  namespace fs = std::filesystem;
  // The scratch folder may itself be reached through a link, so expected paths start from its
  // canonical form.
  const std::string real = fs::canonical(dir.path()).string();
  fs::create_directories(dir / "outside/sub");
  // With DATA next to Data, the exact spelling must win over a match in another case:
  // Data/../DATA/x.txt ends in DATA.
  fs::create_directories(dir / "DATA");
  // A relative target counts from the folder that holds the link, so this one leads from Data to
  // the outside folder beside it.
  fs::create_directory_symlink("../outside", dir / "Data/linkdir");
  fs::create_symlink("../outside/new.txt", dir / "Data/dangling.txt");
  fs::create_directory_symlink(real + "/outside", dir / "Data/absolute");
  fs::create_symlink("loop", dir / "Data/loop");
  // Links are followed before ".." is applied: Data/linkdir/.. is the parent of outside, so
  // secret.txt lands in the root of the tree and not in Data. Where a part does not exist, as with
  // Data/New/.., the ".." just cancels it. A link to itself and an empty path have no real path.
  const struct {
    std::string path;
    std::optional<std::string> real;
  } cases[] = {
      {dir.path() + "\\Data\\SUB\\report.txt", real + "/Data/Sub/Report.TXT"},
      {dir / "Data/../DATA/x.txt", real + "/DATA/x.txt"},
      {dir / "Data/linkdir/SUB/y.txt", real + "/outside/sub/y.txt"},
      {dir / "Data/linkdir/../secret.txt", real + "/secret.txt"},
      {dir / "Data/dangling.txt", real + "/outside/new.txt"},
      {dir / "Data/absolute/z", real + "/outside/z"},
      {dir / "Data/New/../Sub/./Report.TXT", real + "/Data/Sub/Report.TXT"},
      {dir / "Data/New/../linkdir/z", real + "/outside/z"},
      {dir / "Data/loop/x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(realPathOnDisk(c.path), c.real) << c.path;

  // Folders are compared by whole components: /a/treehouse starts with the letters of /a/tree but
  // is not inside it. A trailing slash makes no difference, case does, and an empty folder name
  // contains nothing.
  EXPECT_TRUE(isSameOrInsideFolder("/a/tree", "/a/tree"));
  EXPECT_TRUE(isSameOrInsideFolder("/a/tree/x", "/a/tree/"));
  EXPECT_TRUE(isSameOrInsideFolder("/x", "/"));
  EXPECT_FALSE(isSameOrInsideFolder("/a/treehouse/x", "/a/tree"));
  EXPECT_FALSE(isSameOrInsideFolder("/a/Tree/x", "/a/tree"));
  EXPECT_FALSE(isSameOrInsideFolder("/a", "/a/tree"));
  EXPECT_FALSE(isSameOrInsideFolder("/a/x", ""));
}

TEST_F(FileSystemTest, AttributesAndFolders) {
  EXPECT_EQ(GetFileAttributes((dir / "data").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes((dir / "data/NOTES.TXT").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributes((dir / "nothing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_TRUE(CreateDirectory((dir / "data/New").c_str(), nullptr));
  // new and New could exist side by side on this disk, so the clash has to be found by a lookup
  // that ignores case.
  EXPECT_FALSE(CreateDirectory((dir / "DATA/new").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // One level is created at a time; missing parents are an error and are not made on the way.
  EXPECT_FALSE(CreateDirectory((dir / "a/b/c").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectory((dir / "data/NEW").c_str()));

  EXPECT_TRUE(DeleteFile((dir / "DATA/README").c_str()));
  EXPECT_FALSE(DeleteFile((dir / "data/readme").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Hidden, system and archive have no counterpart in POSIX mode bits, so they must be kept apart
// from the mode and still be found through any spelling of the path.
TEST_F(FileSystemTest, HiddenSystemAndArchiveBitsStayWithThePath) {
  const std::string folder = dir / "Data/Sub";
  const std::string file = dir / "Data/notes.txt";
  ASSERT_TRUE(SetFileAttributes(folder.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
  ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributes((dir / "DATA/SUB").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  // NORMAL stands for the absence of other attributes, so it does not appear beside SYSTEM and
  // ARCHIVE.
  EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);

  // The listing reports the same bits, and a rename keeps them.
  WIN32_FIND_DATA data;
  // A pattern without wildcards yields the entry of the folder itself, not its contents.
  HANDLE find = FindFirstFile((dir / "Data/sub").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  FindClose(find);
  ASSERT_TRUE(MoveFile(file.c_str(), (dir / "Data/moved.txt").c_str()));
  EXPECT_EQ(GetFileAttributes((dir / "Data/moved.txt").c_str()),
            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);

  // Clearing the bits gives NORMAL again.
  ASSERT_TRUE(SetFileAttributes((dir / "Data/moved.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributes((dir / "Data/moved.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(SetFileAttributes((dir / "Data/none").c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSystemTest, CopyAndMove) {
  const std::string src = dir / "Data/notes.txt";
  const std::string dst = dir / "Data/copy.txt";
  // TRUE as the last argument means fail if the target exists; FALSE, used further down, allows
  // replacing it.
  EXPECT_TRUE(CopyFile(src.c_str(), dst.c_str(), TRUE));
  EXPECT_EQ(readBytes(dst), "notes");
  writeBytes(src, "changed");
  EXPECT_FALSE(CopyFile(src.c_str(), (dir / "data/COPY.txt").c_str(), TRUE));  // exists in another case
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(readBytes(dst), "notes");
  EXPECT_TRUE(CopyFileA(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(readBytes(dst), "changed");
  EXPECT_FALSE(CopyFile(src.c_str(), src.c_str(), FALSE));  // never onto itself
  // Opening the target for writing would empty the source when both are one file, so the content
  // is checked as well as the refusal.
  EXPECT_EQ(readBytes(src), "changed");
  EXPECT_FALSE(CopyFile((dir / "none").c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // MoveFile has no overwrite flag: an existing target is refused, with ERROR_ALREADY_EXISTS where
  // CopyFile gives ERROR_FILE_EXISTS.
  EXPECT_FALSE(MoveFile(dst.c_str(), src.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFile(dst.c_str(), (dir / "Data/Sub/moved.txt").c_str()));
  EXPECT_FALSE(std::filesystem::exists(dst));
  // Looked up without regard to case, the new name finds the source itself. That must not count as
  // an existing target, or a file could not be renamed to another case.
  EXPECT_TRUE(MoveFile((dir / "data/sub/moved.txt").c_str(), (dir / "data/sub/MOVED.txt").c_str()));
  EXPECT_EQ(readBytes(dir / "Data/Sub/MOVED.txt"), "changed");  // a change of case only
}

// Read-only is the file's own attribute, kept in its mode bits: it holds
// for every user, the administrator too, and a copy onto such a file is
// refused as the system refuses it.
TEST_F(FileSystemTest, ReadOnlyIsTheFilesAttributeForEveryUser) {
  const std::string src = dir / "Data/notes.txt";
  const std::string dst = dir / "Data/locked.txt";
  writeBytes(dst, "locked");
  ASSERT_TRUE(SetFileAttributes(dst.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes(dst.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  // Permission to overwrite (FALSE) does not get past the attribute. The administrator could write
  // here in spite of the mode bits, so the copy has to check them itself.
  EXPECT_FALSE(CopyFile(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(readBytes(dst), "locked");
  EXPECT_EQ(GetFileAttributes(dst.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  // Any write bit left makes the file writable; the owner's decides.
  const struct {
    std::filesystem::perms perms;
    DWORD attributes;
  } cases[] = {
      {std::filesystem::perms::owner_read | std::filesystem::perms::group_read, FILE_ATTRIBUTE_READONLY},
      {std::filesystem::perms::owner_read | std::filesystem::perms::group_write, FILE_ATTRIBUTE_READONLY},
      {std::filesystem::perms::owner_write, FILE_ATTRIBUTE_NORMAL},
  };
  // The owner's write bit alone decides: a file with group_write but no owner_write still reports
  // READONLY, and one with owner_write reports NORMAL even though nobody may read it.
  for (const auto& c : cases) {
    std::filesystem::permissions(dst, c.perms);
    EXPECT_EQ(GetFileAttributes(dst.c_str()), c.attributes) << static_cast<int>(c.perms);
  }
  ASSERT_TRUE(SetFileAttributes(dst.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(CopyFile(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(readBytes(dst), "notes");
}

// Lists the names that match a pattern in the order they are reported, with "/" after folders. No
// match gives an empty list, since FindFirstFile then returns no handle.
std::vector<std::string> find(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFile has already filled in the first entry, so it is stored before FindNextFile is
  // asked for another.
  do
    names.push_back(data.cFileName +
                    std::string(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : ""));
  while (FindNextFile(h, &data));
  // FindNextFile returns false at the end as well as on an error; the code tells them apart and is
  // read before FindClose can change it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

// The order is part of the expectation: the dot entries first, then the names sorted without
// regard to case, so Sub follows readme. "*.*" and "readme.*" also match names without a dot,
// while "?" stands for exactly one character: six of them match readme but not Sub/.
TEST_F(FileSystemTest, FindsFilesByPattern) {
  const std::string d = dir.path() + "\\DATA\\";
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.txt", {"notes.txt"}},
      {"*.TXT", {"notes.txt"}},
      {"*", {"./", "../", "notes.txt", "readme", "Sub/", "Über.dat"}},
      {"*.*", {"./", "../", "notes.txt", "readme", "Sub/", "Über.dat"}},
      {"??????", {"readme"}},
      {"ü*", {"Über.dat"}},
      {"readme.*", {"readme"}},
      {"n?tes.t?t", {"notes.txt"}},
      {"sub", {"Sub/"}},
      {"*.none", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(find(d + c.pattern), c.names) << c.pattern;

  WIN32_FIND_DATA data;
  // A missing folder and a folder without a match both give no handle; the error code separates
  // them.
  EXPECT_EQ(FindFirstFile((dir / "nowhere/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(FindFirstFile((d + "*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE h = FindFirstFile((d + "notes.txt").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // The high half of a file time grows by one about every 429 seconds counted from 1601, so zero
  // would mean the time was not filled in.
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(h);
  EXPECT_FALSE(FindClose(h));  // a closed handle is refused, not freed twice
}

TEST_F(FileSystemTest, WildcardsMatchWholeNames) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*", "", true},         {"a*b", "ab", true},
               {"a*b", "axxbxb", true}, {"a*b", "abx", false},
               {"*ä*", "XÄY", true},    {"?", "ü", true},
               {"??", "ü", false},      {"a?c", "abc", true},
               {"abc", "ABC", true},    {"*.dwg", "x.dwg.bak", false}};
  for (const Case& c : cases)
    EXPECT_EQ(wildcardMatchNoCase(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FileSystemTest, FoldersOfTheProcess) {
  services().setTempDir(dir / "tmp");
  char buf[MAX_PATH];
  // The result ends in a separator, so callers can append a file name directly.
  const std::string expected = dir / "tmp/";
  EXPECT_EQ(GetTempPath(sizeof buf, buf), expected.size());
  EXPECT_EQ(std::string(buf), expected);
  // On success the returned length leaves out the terminating zero; when the buffer is too small
  // the returned size includes it, hence one more.
  EXPECT_EQ(GetTempPath(3, buf), expected.size() + 1);  // too small: the size needed
  services().reset();
  services().setHomeDir(dir.path());

  // The current directory is shared by the whole process and is about to point into the scratch
  // folder, so it is remembered here and restored at the end, before that folder goes away.
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_TRUE(SetCurrentDirectory((dir / "DATA/sub").c_str()));
  const DWORD length = GetCurrentDirectory(sizeof buf, buf);
  EXPECT_EQ(length, std::strlen(buf));
  // The system reports the current directory with links resolved, so it is compared with the
  // canonical path.
  EXPECT_EQ(std::filesystem::path(buf), std::filesystem::canonical(dir / "Data/Sub"));
  EXPECT_FALSE(SetCurrentDirectory((dir / "none").c_str()));
  std::filesystem::current_path(before);
}

TEST_F(FileSystemTest, AtomicWritesReplaceWholeFiles) {
  const std::string file = dir / "Data/notes.txt";
  // Replacing a file means a new file takes its place. A known mode, set beforehand, shows that
  // the new one takes over the permissions of the old.
  std::filesystem::permissions(file,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Written under another spelling, the content has to reach notes.txt. A second file NOTES.TXT
  // would also raise the count of entries at the end from 4 to 5.
  EXPECT_TRUE(writeFileAtomically(dir / "DATA/NOTES.TXT", "new content"));
  EXPECT_EQ(readBytes(file), "new content");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(readWholeFile(dir / "data/notes.TXT"), "new content");
  EXPECT_FALSE(writeFileAtomically(dir / "no/folder.txt", "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Nothing is left behind but the files themselves.
  int count = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "Data")) ++count;
  EXPECT_EQ(count, 4);
}

TEST_F(FileSystemTest, AMappedFileReadsTheSameAfterItsPagesWereGivenBack) {
  std::string content;
  // At least 12388 bytes, so the text fills three blocks of 4096 and part of a fourth. The running
  // numbers differ throughout, so a block put back in the wrong place would show.
  for (int i = 0; content.size() < 3 * 4096 + 100; ++i) content += std::to_string(i) + "\n";
  writeBytes(dir / "Data/big.txt", content);
  MappedFile mapped;
  ASSERT_TRUE(mapped.open(dir / "Data/big.txt"));
  EXPECT_EQ(mapped.bytes(), content);
  // Pages given back, in part, whole and past the end, read again from the file.
  mapped.drop(100, 4096 * 2 + 7);
  EXPECT_EQ(mapped.bytes(), content);
  mapped.drop(0, content.size() + 4096);
  EXPECT_EQ(mapped.bytes(), content);
  // Mapped ahead, in part, from inside a page and past the end: the same bytes.
  mapped.drop(0, content.size());
  // Follows a full drop, so that there are pages to bring back in.
  mapped.mapAhead(4096 + 3, 4096 * 2 + 7);
  mapped.mapAhead(4096 * 3, content.size() + 4096 * 4);
  EXPECT_EQ(mapped.bytes(), content);

  writeBytes(dir / "Data/empty.txt", "");
  MappedFile empty;
  // A mapping of length zero is refused by POSIX mmap, so an empty file is a case of its own: it
  // opens, has no bytes, and drop and mapAhead accept ranges on it.
  EXPECT_TRUE(empty.open(dir / "Data/empty.txt"));
  EXPECT_TRUE(empty.bytes().empty());
  empty.drop(0, 10);
  empty.mapAhead(0, 10);
  MappedFile missing, folder;
  // Neither a missing file nor a folder can be mapped, and open says so by its result.
  EXPECT_FALSE(missing.open(dir / "Data/none.txt"));
  EXPECT_FALSE(folder.open(dir / "Data"));
}

TEST_F(FileSystemTest, AMappedFileCutShortByAnotherProgramReadsZerosPastItsNewEnd) {
  const std::string content(5 * 4096, 'x');
  writeBytes(dir / "Data/cut.txt", content);
  MappedFile mapped;
  ASSERT_TRUE(mapped.open(dir / "Data/cut.txt"));
  // Reads a page while the file still has its full length, so the mark checked next is known to be
  // unset after ordinary reading.
  EXPECT_EQ(mapped.bytes().substr(0, 4096), content.substr(0, 4096));
  EXPECT_FALSE(mapped.cutShort());
  // Leaves the first of five pages; the other four stay in the mapping but have no file behind
  // them.
  ASSERT_EQ(::truncate((dir / "Data/cut.txt").c_str(), 4096), 0);
  // Pages past the new end: zeros, no bus error; the page before it intact
  // (also where a reader asked for them to be mapped ahead).
  mapped.drop(0, content.size());
  mapped.mapAhead(0, content.size());
  std::size_t zeros = 0, kept = 0;
  // Counts zero bytes and others apart. The view keeps its 20480 bytes: 4096 from the file and 4 *
  // 4096 = 16384 zeros. Without handling of its own, touching those pages would end the process
  // with SIGBUS.
  for (char c : mapped.bytes()) (c == 0 ? zeros : kept) += 1;
  EXPECT_EQ(kept, 4096u);
  EXPECT_EQ(zeros, 4u * 4096);
  EXPECT_TRUE(mapped.cutShort());
  // A mapping made after the cut is whole and not marked.
  MappedFile again;
  // Its length is taken from the file as it is now, 4096 bytes, so nothing is missing from it.
  ASSERT_TRUE(again.open(dir / "Data/cut.txt"));
  EXPECT_EQ(again.bytes(), content.substr(0, 4096));
  EXPECT_FALSE(again.cutShort());
}

TEST_F(FileSystemTest, AReplacedFileIsKeptAsBackupOnRequest) {
  const std::string file = dir / "Data/notes.txt";
  // The third argument names the backup, which receives the content being replaced.
  EXPECT_TRUE(writeFileAtomically(file, "second", dir / "Data/notes.bak"));
  EXPECT_EQ(readBytes(file), "second");
  EXPECT_EQ(readBytes(dir / "Data/notes.bak"), "notes");
  // The next backup replaces the older one; a new file has nothing to keep.
  EXPECT_TRUE(writeFileAtomically(file, "third", dir / "Data/notes.bak"));
  EXPECT_EQ(readBytes(dir / "Data/notes.bak"), "second");
  EXPECT_TRUE(writeFileAtomically(dir / "Data/fresh.txt", "x", dir / "Data/fresh.bak"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Data/fresh.bak"));
}

// Content made in pieces lands whole, or not at all when its maker gives up.
TEST_F(FileSystemTest, StreamedWritesReplaceTheFileOnlyWhenEveryPieceWasMade) {
  const std::string file = dir / "Data/notes.txt";
  // Makes a producer that hands over the given number of pieces and then reports whether the
  // content is complete. It stops at once when the sink refuses a piece. Both values are captured
  // by copy, because the inner function is used after this one has returned.
  auto pieces = [](int made, bool completes) {
    return [made, completes](const ByteSink& sink) {
      for (int i = 0; i < made; ++i)
        if (!sink("piece " + std::to_string(i) + "\n")) return false;
      return completes;
    };
  };
  // Two pieces have already been handed over when the producer gives up. The old file must still
  // be whole, and no backup may appear for a replacement that did not happen.
  EXPECT_FALSE(streamFileAtomically(file, pieces(2, false), dir / "Data/notes.bak"));
  EXPECT_EQ(readBytes(file), "notes");
  EXPECT_FALSE(std::filesystem::exists(dir / "Data/notes.bak"));
  int count = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "Data")) ++count;
  EXPECT_EQ(count, 4);  // no temporary file left behind
  EXPECT_TRUE(streamFileAtomically(file, pieces(3, true), dir / "Data/notes.bak"));
  EXPECT_EQ(readBytes(file), "piece 0\npiece 1\npiece 2\n");
  EXPECT_EQ(readBytes(dir / "Data/notes.bak"), "notes");
}

// A file-size limit makes the write fail with its own error (the signal it
// raises is ignored, as the host does) and leaves the old file whole.
TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileAndNamesTheCause) {
  // The limit applies to the whole process, so it is lifted at the end of the block before the
  // checks run. The error is fetched inside the block, so that lifting the limit cannot change it.
  const std::string file = dir / "Data/notes.txt";
  bool written = true;
  DWORD error = 0;
  {
    const test::FileSizeLimit limit(1000);
    // 5000 bytes against a limit of 1000 makes the write fail after it has begun, the case in
    // which a partly written file could be left over.
    written = writeFileAtomically(file, std::string(5000, 'x'), dir / "Data/notes.bak");
    error = GetLastError();
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_EQ(readBytes(file), "notes");
  EXPECT_FALSE(std::filesystem::exists(dir / "Data/notes.bak"));
  int count = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "Data")) ++count;
  EXPECT_EQ(count, 4);  // no temporary file left behind

  // The wording depends on the path as well as the code: ERROR_ACCESS_DENIED on an existing folder
  // names the folder as the cause, while on a file it speaks of read-only.
  struct Case {
    std::string path;
    DWORD error;
    const char* text;
  } cases[] = {
      {file, ERROR_DISK_FULL, "the disk is full"},
      {file, ERROR_FILE_TOO_LARGE, "the file-size limit was reached"},
      {file, ERROR_WRITE_PROTECT, "the disk is read-only"},
      {dir / "Data/Sub", ERROR_ACCESS_DENIED, "a folder has that name"},
      {file, ERROR_ACCESS_DENIED, "the file or its folder is read-only"},
      {dir / "Data/none/x.txt", ERROR_PATH_NOT_FOUND, "does not exist"},
  };
  // The expected text need only occur within the message, so the message may say more around it.
  for (const Case& c : cases)
    EXPECT_NE(writeFailureText(c.path, c.error).find(c.text), std::string::npos)
        << c.path << ": " << writeFailureText(c.path, c.error);
  // Replacing a folder by a file must fail, and the error it leaves has to lead to the folder
  // wording.
  EXPECT_FALSE(writeFileAtomically(dir / "Data/Sub", "x"));
  EXPECT_EQ(writeFailureText(dir / "Data/Sub", GetLastError()), "a folder has that name");
  // The system's own error numbers have to map to the codes that writeFailureText explains, here a
  // full disk and a read-only file system.
  EXPECT_EQ(errorFromErrno(ENOSPC), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(errorFromErrno(EROFS), static_cast<DWORD>(ERROR_WRITE_PROTECT));
}

}  // namespace
}  // namespace ov
