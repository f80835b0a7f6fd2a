#include "terrain/transfer/SrtmSources.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/cad/ed/Input.h"
#include "platform/mfc/Internet.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/RangeControls.h"
#include "platform/win/FileSystem.h"
#include "terrain/exchange/srtm/SrtmZip.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// A zipped tile is a little over 2.8 MB even stored; nothing near this is a tile.
constexpr ULONGLONG kLargestDownload = 64ull << 20;
// Entries up to an SRTM-1 tile are read; only the first tile of samples is used.
constexpr std::size_t kLargestEntry = 2ull * 3601 * 3601;
constexpr UINT kBlock = 512;

void show_progress(CProgressCtrl* progress, int position) {
  if (!progress) return;
  progress->SetPos(position);
  progress->UpdateWindow();
}

bool can_open(const std::string& path) { return static_cast<bool>(ansi_fopen(path.c_str(), "rb")); }

// The size of the file in bytes; -1 when it cannot be told.
long long file_size(const std::string& path) {
  UniqueFile file = ansi_fopen(path.c_str(), "rb");
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return -1;
  return static_cast<long long>(ftello(file.get()));
}

std::string local_folder_for_lookup() {
  std::string folder = registry_settings().srtm.local_path;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return folder;
}

// The session, its connection and the remote file, closed in the order the
// class library wants whichever step ends the download.
// A download's limits: connecting, each answer of the server (its answer
// to QUIT too), and data that stops arriving, each 30 s; the whole
// download at most 10 minutes.
constexpr DWORD kFtpWaitMs = 30000;
constexpr auto kFtpLongest = std::chrono::minutes(10);

// The session of one download: the user's break key, or a download longer
// than kFtpLongest, cancels it.
class DownloadSession : public CInternetSession {
 public:
  DownloadSession()
      : CInternetSession(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0),
        start_(std::chrono::steady_clock::now()) {
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
      SetOption(option, kFtpWaitMs);
    EnableStatusCallback(TRUE);
  }
  void OnStatusCallback(DWORD_PTR, DWORD, LPVOID, DWORD) override {
    if (acedUsrBrk())
      why_ = "Download abgebrochen.";
    else if (std::chrono::steady_clock::now() - start_ > kFtpLongest)
      why_ = "Der Download dauerte zu lange und wurde abgebrochen.";
    else
      return;
    Close();
  }
  // Why the download was cancelled; empty when it was not.
  const std::string& why() const { return why_; }

 private:
  std::chrono::steady_clock::time_point start_;
  std::string why_;
};

struct FtpTransfer {
  std::unique_ptr<DownloadSession> session;
  std::unique_ptr<CFtpConnection> connection;
  std::unique_ptr<CInternetFile> file;
  ~FtpTransfer() {
    if (file) file->Close();
    if (connection) connection->Close();
    if (session) session->Close();
  }
};

}  // namespace

bool srtm_find_local_tile(const std::string& name, std::string& path) {
  const std::string folder = local_folder_for_lookup();
  const std::string plain = folder + "\\" + name + ".hgt";
  const std::string zipped = folder + "\\" + name + ".hgt.zip";
  if (can_open(zipped)) {
    path = zipped;
    return true;
  }
  if (can_open(plain)) {
    path = plain;
    return true;
  }
  return false;
}

int srtm_ftp_download(const std::string& name, std::string& path, ULONGLONG* size, CProgressCtrl* progress) {
  const SrtmSettings& srtm = registry_settings().srtm;
  const std::string remote = name + ".hgt.zip";
  auto failed = [] {
    tell("Download fehlgeschlagen");
    return 0;
  };

  FtpTransfer ftp;
  ftp.session = std::make_unique<DownloadSession>();
  if (progress) progress->SetRange32(0, 100);
  try {
    ftp.connection.reset(ftp.session->GetFtpConnection(
        ansi_to_wide(srtm.ftp_server).c_str(), ansi_to_wide(srtm.ftp_user).c_str(),
        ansi_to_wide(srtm.ftp_password).c_str(), INTERNET_DEFAULT_FTP_PORT, FALSE));
  } catch (const CInternetException&) {
    ftp.connection.reset();
  }
  show_progress(progress, 1);
  if (!ftp.connection) {
    tell(ftp.session->why().empty()
             ? format_text("FTP: Keine Verbindung zu Server %s", srtm.ftp_server.c_str())
             : ftp.session->why());
    return failed();
  }
  ftp.connection->SetCurrentDirectory(ansi_to_wide(srtm.ftp_path).c_str());
  show_progress(progress, 2);
  CString current;
  ftp.connection->GetCurrentDirectory(current);
  show_progress(progress, 3);

  CFtpFileFind find(ftp.connection.get());
  show_progress(progress, 15);
  if (!find.FindFile(ansi_to_wide(remote).c_str(), INTERNET_FLAG_RELOAD)) {
    if (!ftp.session->why().empty()) {
      tell(ftp.session->why());
      return failed();
    }
    tell(format_text("Konnte Datei nicht finden: \nServer: %s \nPath: %s\nFilename:%s",
                     srtm.ftp_server.c_str(), srtm.ftp_path.c_str(), remote.c_str()));
    return failed();
  }
  const ULONGLONG expected = find.GetLength();
  find.Close();
  if (size) *size = expected;

  if (expected <= kLargestDownload)
    ftp.file.reset(ftp.connection->OpenFile(ansi_to_wide(remote).c_str(), GENERIC_READ_ACCESS,
                                            FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD));
  if (!ftp.file) {
    tell(ftp.session->why().empty() ? format_text("Konnte Datei %s nicht öffnen", remote.c_str())
                                    : ftp.session->why());
    return failed();
  }

  // The buffer grows with what arrives, up to the announced size and a
  // margin, never by what the server claims.
  const std::size_t room = static_cast<std::size_t>(expected) + 1100;
  std::string bytes;
  show_progress(progress, 0);
  if (progress) {
    progress->SetRange32(0, 100);
    progress->SetStep(static_cast<int>(kBlock));
  }
  char block[kBlock];
  while (bytes.size() < room) {
    const UINT got =
        ftp.file->Read(block, static_cast<UINT>(std::min<std::size_t>(kBlock, room - bytes.size())));
    if (got == 0) break;
    show_progress(progress, expected ? static_cast<int>(bytes.size() * 100 / expected) : 0);
    bytes.append(block, got);
  }
  ftp.file->Close();
  ftp.file.reset();

  const std::string target = srtm.local_path + "/" + remote;
  if (bytes.size() != expected) {
    tell(ftp.session->why().empty()
             ? format_text("Die Datei %s wurde nicht vollständig übertragen.", remote.c_str())
             : ftp.session->why());
    return failed();
  }
  if (!zip_holds_tile(bytes)) {
    tell(format_text("Die Datei %s enthält keine SRTM-Kachel.", remote.c_str()));
    return failed();
  }
  // Written beside the target and renamed into place: a failed write leaves
  // the folder as it was.
  if (!ansi_write_file(target.c_str(), bytes)) {
    tell(ansi_write_failure(target.c_str()));
    return failed();
  }
  path = target;
  return 1;
}

std::string srtm_obtain_tile(int lat, int lon, const std::function<void(const std::string&)>& status,
                             CProgressCtrl* progress) {
  const SrtmSettings& srtm = registry_settings().srtm;
  const std::string name = srtm_tile_name(lat, lon);
  CreateDirectory(ansi_to_wide(srtm.local_path).c_str(), nullptr);
  std::string path;
  if (srtm_find_local_tile(name, path)) {
    status(format_text("%s lokal vorhanden", path.c_str()));
    return path;
  }
  status(
      format_text("Download %s%s/%s.hgt.zip", srtm.ftp_server.c_str(), srtm.ftp_path.c_str(), name.c_str()));
  if (!srtm_ftp_download(name, path, nullptr, progress)) {
    tell("Datei konnte nicht gefunden werden.");
    return {};
  }
  return path;
}

int srtm_read_tile(SrtmTile& tile, const std::string& path) {
  if (!can_open(path)) {
    tile.status = kSrtmCannotOpen;
    return 0;
  }
  srtm_position_from_path(tile, path);
  tile.path = path;
  tile.heights.clear();
  tile.length = 0;
  const bool zipped = path.find(".zip") != std::string::npos;
  // A tile has exactly one size: a file of another is refused before it
  // is read (a file of gigabytes is never taken into memory).
  if (!zipped && file_size(path) != static_cast<long long>(kSrtmTileBytes)) {
    tile.status = kSrtmNotSrtm3;
    return 0;
  }
  const auto bytes = ansi_read_file(path.c_str());
  if (!bytes) {
    tile.status = kSrtmCannotOpen;
    return 0;
  }
  if (zipped) {
    const auto entry = zip_read_first_entry(*bytes, kLargestEntry);
    if (!entry) return 0;
    return srtm_take_tile_bytes(tile, *entry) ? 1 : 0;
  }
  return srtm_take_tile_bytes(tile, *bytes) ? 1 : 0;
}

}  // namespace ov::terrain
