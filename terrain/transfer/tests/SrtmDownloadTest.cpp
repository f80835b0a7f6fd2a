// The SRTM download against a local FTP server on loopback (CTest runs this
// program in a network namespace of its own, where the server takes port
// 21): the zipped tile lands byte for byte and loads, a second fetch finds
// it locally, broken and wrong downloads leave nothing behind, TLS is
// asked for before the user logs in, and no password is ever shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>

#include "platform/base/Transcript.h"
#include "platform/mfc/Internet.h"
#include "platform/mfc/RangeControls.h"
#include "platform/win/MessageBox.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/transfer/SrtmSources.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

namespace fs = std::filesystem;

// The tests fetch the tile at 51 north, 14 east through srtm_obtain_tile from a helper server that
// runs as a separate process. SetUp only prepares the served folder, the zipped tile and the
// settings; each test calls start itself, with the server options it needs, and TearDown stops
// whatever still runs. The outcome is checked from both sides: the returned path, files, status
// lines and boxes here, and the commands in the server's log. start and stop share pid_, which is
// 0 while no server is known to run.
class SrtmDownloadTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The settings are shared by the whole program, so a user or password set by one test must not
    // reach the next.
    registry_settings() = RegistrySettings{};
    root_ = fs::path(home_.path()) / "ftp";
    fs::create_directories(root_ / "srtm" / "Eurasia");
    // Only the path is set. The folder is not created, so the download has to make it.
    local_ = fs::path(home_.path()) / "Kacheln";
    SrtmSettings& srtm = registry_settings().srtm;
    srtm.ftp_server = "127.0.0.1";
    srtm.local_path = local_.string();
    // The factor 3 makes neighbouring rows differ, and the remainder keeps heights between 0 and
    // 1999.
    tile_ = test::tile_bytes([](int r, int c) { return (r * 3 + c) % 2000; });
    zip_ = test::zip_bytes({{"N51E014.hgt", tile_}});
    put("N51E014.hgt.zip", zip_);
  }
  void TearDown() override {
    // The server goes first, because its root and log lie in the fixture's folder.
    stop();
    setInternetCaFile("");
    ShellFixture::TearDown();
  }

  void put(const std::string& name, const std::string& bytes) {
    ov::test::writeBytes((root_ / "srtm" / "Eurasia" / name).string(), bytes);
  }

  void start(const std::string& extra = "") {
    const fs::path ready = fs::path(home_.path()) / "ready";
    log_ = fs::path(home_.path()) / "ftp.log";
    // A ready file from an earlier start would end the wait at once and supply the number of a
    // process that is gone.
    fs::remove(ready);
    fs::remove(log_);
    const std::string command = "/usr/bin/python3 " + std::string(OV_TEST_DATA) +
                                "/../ftp_server.py --root " + root_.string() + " --log " + log_.string() +
                                " --ready " + ready.string() + " --lifetime 120 " + extra + " >" +
                                (fs::path(home_.path()) / "ftp.out").string() + " 2>&1 &";
    // The trailing & puts the server in the background, so the call returns before it is
    // listening; the ready file tells when it is.
    ov::test::runProgram(command);
    // Waits at most 200 * 50 ms = 10 seconds.
    for (int i = 0; i < 200 && !fs::exists(ready); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A failure here leaves only start, not the test; pid_ is then not set, and what the server
    // printed is shown.
    ASSERT_TRUE(fs::exists(ready)) << ov::test::readBytes((fs::path(home_.path()) / "ftp.out").string());
    // The file can exist a moment before the process number is written into it, and stoi throws on
    // empty text.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pid_ = std::stoi(ov::test::readBytes(ready.string()));
  }
  void stop() {
    // The guard matters because kill with 0 would signal the test's own process group.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      // Signal 0 sends nothing and just asks whether the process exists. Waiting up to 4 seconds
      // for its end frees port 21 for the next start.
      for (int i = 0; i < 200 && ::kill(pid_, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = 0;
  }
  std::string log() const { return ov::test::readBytes(log_.string()); }

  std::string obtain(CProgressCtrl* progress = nullptr) {
    // Cleared for each call, so that the first entry belongs to this fetch.
    statuses_.clear();
    return srtm_obtain_tile(
        51, 14, [&](const std::string& s) { statuses_.push_back(s); }, progress);
  }

  fs::path root_, local_, log_;
  std::string tile_, zip_;
  std::vector<std::string> statuses_;
  int pid_ = 0;
};

TEST_F(SrtmDownloadTest, TheZippedTileLandsWholeAndIsFoundLocallyNextTime) {
  start();
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_VISIBLE, RECT{0, 0, 100, 10}, nullptr, 1461));
  driver_->box(IDOK);  // none expected; a stray box would take it
  const std::string path = obtain(&progress);
  ASSERT_EQ(path, local_.string() + "/N51E014.hgt.zip");
  ASSERT_EQ(statuses_.size(), 1u);
  EXPECT_EQ(statuses_[0], "Download 127.0.0.1/srtm/Eurasia/N51E014.hgt.zip");
  EXPECT_EQ(ov::test::readBytes(path), zip_);
  // The last position is the share received before the last block.
  const std::size_t last = (zip_.size() - 1) / 512 * 512;
  // With 1300 bytes, last is 1299 / 512 * 512 = 1024 and the position 78. The - 1 above matters
  // for whole blocks: 1024 bytes give 512 and 50, not 100.
  EXPECT_EQ(progress.GetPos(), static_cast<int>(last * 100 / zip_.size()));
  EXPECT_FALSE(transcript().contains(TranscriptKind::MessageBox, ""));
  EXPECT_NE(log().find("USER anonymous"), std::string::npos);
  EXPECT_NE(log().find("EPRT |1|127.0.0.1|"), std::string::npos);  // active mode

  SrtmTile tile;
  // The tile is read straight from the zip, without unpacking it first.
  ASSERT_EQ(srtm_read_tile(tile, path), 1);
  EXPECT_EQ(tile.lat, 51);
  EXPECT_EQ(tile.lon, 14);
  EXPECT_EQ(tile.sample(0, 5), 5);

  // The lookup writes the folder with backslashes; the platform finds it.
  const std::string again = obtain();
  std::string folder = local_.string();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  EXPECT_EQ(again, folder + "\\N51E014.hgt.zip");
  EXPECT_EQ(statuses_.at(0), again + " lokal vorhanden");
}

TEST_F(SrtmDownloadTest, TlsIsAskedForBeforeTheUserAndThePasswordIsNeverShown) {
  const fs::path cert = fs::path(home_.path()) / "cert.pem";
  const fs::path key = fs::path(home_.path()) / "key.pem";
  // The client connects by address, so the certificate has to name the IP as subjectAltName.
  ASSERT_EQ(ov::test::runProgram("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                 key.string() + " -out " + cert.string() + " 2>&1")
                .status,
            0);
  start("--tls " + cert.string() + " " + key.string());
  // The certificate is self-signed and therefore serves as its own authority.
  setInternetCaFile(cert.string());
  registry_settings().srtm.ftp_user = "kunde";
  registry_settings().srtm.ftp_password = "geheim";
  ASSERT_FALSE(obtain().empty());
  EXPECT_EQ(ov::test::readBytes((local_ / "N51E014.hgt.zip").string()), zip_);
  const std::string commands = log();
  const std::size_t auth = commands.find("AUTH TLS");
  ASSERT_NE(auth, std::string::npos) << commands;
  EXPECT_LT(auth, commands.find("USER kunde"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "FTP commands over TLS"));
  EXPECT_FALSE(transcript().contains("geheim"));

  // A wrong password gets no connection.
  registry_settings().srtm.ftp_password = "falsch";
  // With the tile still in the folder the lookup would succeed locally and never log in.
  fs::remove(local_ / "N51E014.hgt.zip");
  driver_->box(IDOK).box(IDOK).box(IDOK);
  EXPECT_TRUE(obtain().empty());
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "FTP: Keine Verbindung zu Server 127.0.0.1"));
}

TEST_F(SrtmDownloadTest, FailedDownloadsLeaveNoFileAndSayWhy) {
  struct Case {
    const char* what;
    std::string served;  // the file on the server, empty: none
    std::string server_args;
    std::string server;
    std::string message;
  };
  // A valid archive whose one entry is not a tile, so the failure comes from the content and not
  // from the zip format.
  const std::string no_tile = test::zip_bytes({{"liesmich.txt", "keine Kachel"}});
  // Literals are split after \xFC because a hex escape swallows the hex digits that follow, here
  // the b and e.
  const Case cases[] = {
      {"missing", "", "", "127.0.0.1",
       "Konnte Datei nicht finden: \nServer: 127.0.0.1 \nPath: /srtm/Eurasia\nFilename:N51E014.hgt.zip"},
      {"truncated zip", zip_.substr(0, zip_.size() / 2), "", "127.0.0.1", "enth\xE4lt keine SRTM-Kachel"},
      {"no tile inside", no_tile, "", "127.0.0.1", "enth\xE4lt keine SRTM-Kachel"},
      {"broken transfer", zip_, "--break N51E014.hgt.zip", "127.0.0.1",
       "nicht vollst\xE4ndig \xFC"
       "bertragen"},
      {"no server", zip_, "", "127.0.0.2", "FTP: Keine Verbindung zu Server 127.0.0.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case served; the case without a file depends on it.
    fs::remove(root_ / "srtm" / "Eurasia" / "N51E014.hgt.zip");
    if (!c.served.empty()) put("N51E014.hgt.zip", c.served);
    // No local tile may answer the request, and a folder found afterwards was made by the
    // download.
    fs::remove_all(local_);
    start(c.server_args);
    // The helper server still runs for the last case, but the settings then point to an address
    // where it does not answer.
    registry_settings().srtm.ftp_server = c.server;
    transcript().clear();
    // One answer for each box of a failure: the cause, the failed download and the file not found.
    driver_->box(IDOK).box(IDOK).box(IDOK);
    EXPECT_TRUE(obtain().empty());
    std::vector<std::string> boxes;  // the boxes shown, not their answers
    for (const std::string& b : transcript().texts(TranscriptKind::MessageBox))
      if (b.rfind("->", 0) != 0) boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find(ansi_to_wide(c.message)), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("Download fehlgeschlagen"), std::string::npos);
    EXPECT_NE(boxes[2].find("Datei konnte nicht gefunden werden."), std::string::npos);
    // Nothing of the download stays in the tile folder.
    ASSERT_TRUE(fs::exists(local_));
    // is_empty throws on a missing path, hence the existence check before it.
    EXPECT_TRUE(fs::is_empty(local_));
    stop();
  }
}

TEST_F(SrtmDownloadTest, AServerThatStallsEndsTheDownloadAndTheBreakKeyCancelsIt) {
  struct Case {
    const char* what;
    std::string server_args;
    bool user_break;
    std::string message;
  };
  // The first and last cases stall the server in the same way; only the break key differs, so the
  // other message must come from it.
  const Case cases[] = {
      // RETR answered, the data connection opened, nothing sent, QUIT unanswered.
      {"silent data", "--stall N51E014.hgt.zip", false,
       "Konnte Datei N51E014.hgt.zip nicht \xF6"
       "ffnen"},
      // RETR answered, the server never connects back.
      {"no data connection", "--no-connect-back", false,
       "Konnte Datei N51E014.hgt.zip nicht \xF6"
       "ffnen"},
      {"break key", "--stall N51E014.hgt.zip", true, "Download abgebrochen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(local_);
    start(c.server_args);
    transcript().clear();
    // Queued before the call, because obtain does not return until the download has ended.
    if (c.user_break) driver_->cancel();
    driver_->box(IDOK).box(IDOK).box(IDOK);
    EXPECT_TRUE(obtain().empty());
    std::vector<std::string> boxes;
    for (const std::string& b : transcript().texts(TranscriptKind::MessageBox))
      if (b.rfind("->", 0) != 0) boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find(ansi_to_wide(c.message)), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("Download fehlgeschlagen"), std::string::npos);
    // The folder may be missing or empty here; the order of the two tests keeps is_empty from a
    // missing path.
    EXPECT_TRUE(!fs::exists(local_) || fs::is_empty(local_));
    stop();
  }
}

}  // namespace
}  // namespace ov::terrain
