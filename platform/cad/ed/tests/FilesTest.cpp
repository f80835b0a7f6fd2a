// Finding files as the host does: the drawing's folder, the host's support
// folder, then the folders installed products add, asked at each search.
#include "platform/cad/ed/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Services.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/HostVars.h"
#include "testing/TestSupport.h"

namespace ov {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services().setHomeDir(root_ / "home");  // the scratch folder gives it back
    previousPrefix_ = hostvars::text("DWGPREFIX");
    hostvars::setText("DWGPREFIX", (root_ / "drawing/").string());
  }
  void TearDown() override { hostvars::setText("DWGPREFIX", previousPrefix_); }
  fs::path put(const fs::path& folder, const char* name) {
    fs::create_directories(root_ / folder);
    std::ofstream(root_ / folder / name) << "x";
    return root_ / folder / name;
  }

  test::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
  std::string previousPrefix_;
};

TEST_F(FilesTest, ProductFoldersComeAfterTheDrawingAndTheHostsSupportFolder) {
  const fs::path product = put("product", "Block.dwg");
  EXPECT_EQ(findFile("Block.dwg"), std::nullopt);
  // The source is asked at the search: a folder named later is still found.
  fs::path folder = root_ / "elsewhere";
  const int id = addSupportFolders([&folder] { return std::vector<std::string>{folder.string()}; });
  EXPECT_EQ(findFile("Block.dwg"), std::nullopt);
  folder = root_ / "product";
  EXPECT_EQ(findFile("Block.dwg"), product.string());
  char found[512];
  ASSERT_EQ(acedFindFile("Block.dwg", found), RTNORM);
  EXPECT_EQ(fs::path(found), product);
  // The drawing's folder and the host's support folder win.
  const fs::path support = put("home/support", "Block.dwg");
  EXPECT_EQ(findFile("Block.dwg"), support.string());
  const fs::path beside = put("drawing", "Block.dwg");
  EXPECT_EQ(findFile("Block.dwg"), beside.string());
  fs::remove(beside);
  fs::remove(support);
  removeSupportFolders(id);
  EXPECT_EQ(findFile("Block.dwg"), std::nullopt);
}

}  // namespace
}  // namespace ov
