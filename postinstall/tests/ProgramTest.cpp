// The program itself, copied into a product tree and run with a script, as
// the README shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "postinstall/tests/PostInstallTree.h"

namespace {

TEST(ProgramTest, RunsFromItsTreeWithAScript) {
  ov::test::PostInstallTree tree;
  std::filesystem::copy_file(OV_POSTINSTALL_PROGRAM, tree.program());
  ov::test::writeBytes(tree.dir / "run.txt",
                       "@expect box Stammverzeichnis\n"
                       "@box OK\n"
                       "@click ButtonOk\n"
                       "@expect box Vorgang beendet!\n"
                       "@box OK\n"
                       "@click ButtonAbbruch\n");
  // The single quotes keep a path with blanks together in the shell. Both output streams go to
  // out.txt, which the assertion prints when the run fails.
  const std::string command = "'" + tree.program() + "' --home '" + tree.dir.path() + "' --script '" +
                              (tree.dir / "run.txt") + "' > '" + (tree.dir / "out.txt") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ov::test::readBytes(tree.dir / "out.txt");
  std::size_t backups = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(tree.dir / "tree"))
    if (e.path().filename().string().find("_bak") != std::string::npos) ++backups;
  // The delete lines match two visible files, b/2/y.txt and a/x.txt. The folder b/3 is hidden,
  // fehlt.txt does not exist and outside.txt lies above the root.
  EXPECT_EQ(backups, 2u);
  EXPECT_FALSE(tree.exists("tree/a/x.txt"));
  EXPECT_TRUE(tree.exists("tree/b/3/y.txt"));
  // The '*' of the copy line covers b, but not the hidden folder versteckt.
  EXPECT_TRUE(tree.exists("tree/b/z.ini"));
  EXPECT_FALSE(tree.exists("tree/versteckt/z.ini"));
  // The tree writes each of these files with its own path as content, so an unchanged text proves
  // that the line ..\victim.txt=z.ini copied nothing over it.
  EXPECT_EQ(ov::test::readBytes(tree.dir / "victim.txt"), "victim.txt");

  // Without answers the program stops with a message instead of waiting.
  std::filesystem::remove(tree.dir / "tree/Razazuvavudiradu.ini");
  const std::string bare = "'" + tree.program() + "' --home '" + tree.dir.path() + "' > /dev/null 2>&1";
  EXPECT_NE(std::system(bare.c_str()), 0);
}

}  // namespace
