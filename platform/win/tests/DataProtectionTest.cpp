// Sealed bytes open again for the same user only: round trip, the secret
// nowhere in the blob, a changed byte, other entropy and another user's
// key refused.
#include "platform/win/DataProtection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/Services.h"
#include "platform/win/Error.h"

namespace {

// Holds a buffer the crypto calls allocated, which has to go back through LocalFree. A zeroed Blob
// is fine to destroy, since LocalFree accepts null. text() takes the stored length because sealed
// bytes may contain zeros.
struct Blob {
  DATA_BLOB blob;
  ~Blob() { LocalFree(blob.pbData); }
  std::string text() const { return std::string(reinterpret_cast<char*>(blob.pbData), blob.cbData); }
};

// Gives the test a home folder of its own, so the key file made while sealing lands there and not
// in the real user's home.
class DataProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() /
            ("ov_dp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder name comes from the seed and the test name, so a run that was broken off can have
    // left the same folder with an old key in it.
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    ov::services().setHomeDir(home_.string());
  }
  void TearDown() override {
    ov::services().reset();
    std::filesystem::remove_all(home_);
  }
  // Empty entropy is passed as a null pointer, not as a blob of length zero; open() does the same,
  // so both sides agree.
  Blob seal(const std::string& secret, const std::string& entropy = "") {
    DATA_BLOB in{static_cast<DWORD>(secret.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
    DATA_BLOB salt{static_cast<DWORD>(entropy.size()),
                   reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
    Blob out{};
    EXPECT_TRUE(CryptProtectData(&in, "FTP", entropy.empty() ? nullptr : &salt, nullptr, nullptr,
                                 CRYPTPROTECT_UI_FORBIDDEN, &out.blob));
    return out;
  }
  // On failure the caller's secret keeps its former value, because it is assigned after the call
  // has succeeded.
  static bool open(const std::string& bytes, std::string& secret, const std::string& entropy = "") {
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
    DATA_BLOB salt{static_cast<DWORD>(entropy.size()),
                   reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
    Blob out{};
    if (!CryptUnprotectData(&in, nullptr, entropy.empty() ? nullptr : &salt, nullptr, nullptr,
                            CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
      return false;
    secret = out.text();
    return true;
  }
  std::filesystem::path home_;
};

TEST_F(DataProtectionTest, OpensForTheSameUserOnly) {
  const Blob sealed = seal("geheim-123", "SRTM");
  const std::string bytes = sealed.text();
  EXPECT_EQ(bytes.find("geheim"), std::string::npos);
  std::string secret;
  ASSERT_TRUE(open(bytes, secret, "SRTM"));
  EXPECT_EQ(secret, "geheim-123");
  EXPECT_FALSE(open(bytes, secret, "other"));
  std::string changed = bytes;
  // One flipped bit, 20 bytes before the end, has to be enough for a refusal.
  changed[changed.size() - 20] ^= 1;
  EXPECT_FALSE(open(changed, secret, "SRTM"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // Ten bytes are a cut-off blob, which must fail cleanly like a changed one.
  EXPECT_FALSE(open(bytes.substr(0, 10), secret, "SRTM"));
  // The key file is the user's alone.
  const auto perms = std::filesystem::status(home_ / "userkey.dat").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // An empty secret seals too.
  ASSERT_TRUE(open(seal("").text(), secret));
  EXPECT_EQ(secret, "");
  // Another user (another key) cannot open it.
  std::filesystem::remove(home_ / "userkey.dat");
  EXPECT_FALSE(open(bytes, secret, "SRTM"));
}

}  // namespace
