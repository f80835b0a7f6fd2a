/*
 * Talks FTP through libcurl. A session holds the time limits and a closed flag and opens
 * connections; each connection keeps one curl handle and its current remote folder in an FtpLink.
 * Folder changes, searches and downloads all go through FtpLink::request, which turns an absolute
 * path into a URL. A download is read whole into memory when the file is opened, and Read then
 * hands it out in blocks. Closing a session sets its flag, which request and the progress callback
 * check, so the session has to outlive its connections' requests.
 */
#include "platform/mfc/Internet.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/base/Transcript.h"

IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)
IMPLEMENT_DYNAMIC(CInternetFile, CObject)
IMPLEMENT_DYNAMIC(CFtpConnection, CObject)
IMPLEMENT_DYNAMIC(CFtpFileFind, CObject)

namespace ov::mfc {
namespace {

std::string& ca_file() {
  static std::string path;
  return path;
}

// libcurl wants its global setup done before other use, and call_once keeps sessions created on
// several threads from running it twice.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl's write callback. The chunk is size * count bytes without a terminator, and returning a
// different number would make libcurl end the transfer with a write error.
std::size_t append(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Percent-escapes one path segment of an FTP URL.
std::string escape_segment(const std::string& segment) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : segment) {
    if (std::isalnum(ch) || std::strchr("-._~!$&'()*+,;=:@", ch)) {
      out.push_back(static_cast<char>(ch));
    } else {
      // Each half of the byte picks one digit: a space, 0x20, becomes "%20".
      out.push_back('%');
      out.push_back(hex[ch >> 4]);
      out.push_back(hex[ch & 15]);
    }
  }
  return out;
}

}  // namespace

// One logged-in FTP control connection: a libcurl handle that keeps its
// connection between requests, and the remote folder the connection is in.
struct FtpLink {
  CURL* curl = nullptr;
  CInternetSession* session = nullptr;
  std::string server;
  INTERNET_PORT port = 21;
  std::string directory = "/";

  ~FtpLink() {
    if (curl) curl_easy_cleanup(curl);
  }

  // The URL of a folder (ending in '/') or of a file in the current folder;
  // an absolute folder is written with its leading "%2F".
  std::string url(const std::string& path) const {
    std::string u = "ftp://" + server + ":" + std::to_string(port) + "/";
    std::string p = path;
    if (!p.empty() && p[0] == '/') {
      u += "%2F";
      p.erase(0, 1);
    }
    std::size_t start = 0;
    while (start <= p.size()) {
      const std::size_t slash = p.find('/', start);
      const std::string segment =
          p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      u += escape_segment(segment);
      if (slash == std::string::npos) break;
      u += '/';
      start = slash + 1;
    }
    return u;
  }

  // The slash is added only when missing: "/" and "pub" give "/pub", "/pub" and "a" give "/pub/a".
  std::string in_directory(const std::string& name) const {
    std::string folder = directory;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + name;
  }

  // One request on the kept connection: a folder or file without its body,
  // or a file's bytes into body.
  // libcurl's progress: hands it to the session's status callback and
  // breaks the request off once the session is closed.
  static int progress(void* data, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    CInternetSession* session = static_cast<FtpLink*>(data)->session;
    // A nonzero return makes libcurl stop the request. The flag is tested again at the end because
    // OnStatusCallback may itself close the session.
    if (!session || session->closed_) return 1;
    if (session->status_callback_) {
      DWORD bytes = static_cast<DWORD>(received);
      session->OnStatusCallback(session->context_, INTERNET_STATUS_RESPONSE_RECEIVED, &bytes, sizeof bytes);
    }
    return session->closed_ ? 1 : 0;
  }

  // With a null body nothing is downloaded, which serves to check a folder or ask for a file's
  // size. Otherwise the bytes are appended to body, including those that came before a failure.
  // The options are set on every call because the handle keeps them from the previous request.
  CURLcode request(const std::string& path, std::string* body, curl_off_t* size = nullptr) {
    if (session && session->closed_) return CURLE_ABORTED_BY_CALLBACK;
    curl_easy_setopt(curl, CURLOPT_URL, url(path).c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, body ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, body ? append : discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    const CURLcode code = curl_easy_perform(curl);
    // libcurl reports -1 when it does not know the size, and FindFile takes that as not found.
    if (size) curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, size);
    return code;
  }
};

}  // namespace ov::mfc

BOOL CInternetException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT*) const {
  if (!buffer || maxChars == 0) return FALSE;
  const std::string text = "Internet error " + std::to_string(m_dwError);
  // strncpy leaves out the terminator when it cuts the text, so the next line sets it. With
  // maxChars 9, error 12029 gives "Internet".
  std::strncpy(buffer, text.c_str(), maxChars - 1);
  buffer[maxChars - 1] = '\0';
  return TRUE;
}

CInternetSession::CInternetSession(LPCTSTR, DWORD context, DWORD, LPCTSTR, LPCTSTR, DWORD)
    : context_(context) {
  ov::mfc::global_init();
  ov::transcript().record(ov::TranscriptKind::Call, "internet session opened");
}

CInternetSession::~CInternetSession() = default;

// Repeated calls do nothing. A running request ends at its next progress call, and later ones are
// refused at the start of FtpLink::request.
void CInternetSession::Close() {
  if (closed_) return;
  closed_ = true;
  ov::transcript().record(ov::TranscriptKind::Call, "internet session closed");
}

// The value is only stored here; GetFtpConnection passes it to the new curl handle, so connections
// already open keep their limits.
BOOL CInternetSession::SetOption(DWORD option, DWORD value, DWORD) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      connect_ms_ = value;
      return TRUE;
    case INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT:
      control_ms_ = value;
      return TRUE;
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT:
      data_ms_ = value;
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CInternetSession::EnableStatusCallback(BOOL enable) {
  status_callback_ = enable != FALSE;
  return TRUE;
}

void CInternetSession::OnStatusCallback(DWORD_PTR, DWORD, LPVOID, DWORD) {}

CFtpConnection* CInternetSession::GetFtpConnection(LPCTSTR server, LPCTSTR userName, LPCTSTR password,
                                                   INTERNET_PORT port, BOOL passive) {
  // link owns the curl handle, so the throws below clean it up too.
  auto link = std::make_unique<ov::mfc::FtpLink>();
  link->server = server ? server : "";
  link->port = port;
  link->curl = curl_easy_init();
  link->session = this;
  if (!link->curl || closed_) throw CInternetException(ERROR_INTERNET_CANNOT_CONNECT);
  CURL* curl = link->curl;
  const std::string user = userName && *userName ? userName : "anonymous";
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password ? password : "");
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_CONTROL));
  curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  if (!ov::mfc::ca_file().empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ov::mfc::ca_file().c_str());
  // "-" asks for active mode with the machine's default address; without this option libcurl uses
  // passive mode.
  if (!passive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_ms_ ? connect_ms_ : 30000));
  // A server that stops answering, or stops sending, must not hold the
  // caller for ever: a command's answer (QUIT's too) and the data each
  // have their limit, the data as less than a byte a second.
  if (control_ms_)
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((control_ms_ + 999) / 1000));
  // The low-speed and response limits count whole seconds, so milliseconds are rounded up: 1500
  // gives 2, and 1 gives 1 instead of 0, which would turn the low-speed check off. The accept
  // limit covers active mode, where the server has to connect back.
  if (data_ms_) {
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(data_ms_));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>((data_ms_ + 999) / 1000));
  }
  // libcurl calls the progress function only with NOPROGRESS at 0; without it, closing the session
  // could not break off a running request.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ov::mfc::FtpLink::progress);
  // The FtpLink keeps its heap address when the unique_ptr moves into the CFtpConnection, so this
  // pointer stays valid for later requests.
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, link.get());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  ov::transcript().record(
      ov::TranscriptKind::Call,
      "FTP connect " + link->server + ":" + std::to_string(port) + (passive ? " passive" : " active"));
  // libcurl connects only when a request is made, so asking for the root folder is what performs
  // the login.
  CURLcode code = link->request("/", nullptr);
  bool tls = true;
  if (code == CURLE_USE_SSL_FAILED) {
    // The server offers no TLS: the login goes in the clear, as it would
    // without asking.
    tls = false;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    code = link->request("/", nullptr);
  }
  if (code != CURLE_OK) {
    ov::transcript().record(ov::TranscriptKind::Call,
                            std::string("FTP connect failed: ") + curl_easy_strerror(code));
    // Only a refused login has its own code; other failures, timeouts included, are reported as
    // unable to connect.
    throw CInternetException(code == CURLE_LOGIN_DENIED ? ERROR_INTERNET_LOGIN_FAILURE
                                                        : ERROR_INTERNET_CANNOT_CONNECT);
  }
  ov::transcript().record(ov::TranscriptKind::Call,
                          tls ? "FTP commands over TLS" : "FTP commands in the clear");
  return new CFtpConnection(std::move(link));
}

CFtpConnection::CFtpConnection(std::unique_ptr<ov::mfc::FtpLink> link) : link_(std::move(link)) {}
// Defaulted here, where FtpLink is complete, because unique_ptr must be able to delete it and the
// header only declares it.
CFtpConnection::~CFtpConnection() = default;

BOOL CFtpConnection::SetCurrentDirectory(LPCTSTR directory) {
  if (!link_ || !directory) return FALSE;
  std::string target = directory;
  if (target.empty() || target[0] != '/') target = link_->in_directory(target);
  // From "/pub/", the relative "new" becomes "/pub/new/". The closing slash makes the URL name a
  // folder, so the request enters it instead of looking for a file.
  if (target.back() != '/') target += '/';
  ov::transcript().record(ov::TranscriptKind::Call, "FTP cd " + target);
  if (link_->request(target, nullptr) != CURLE_OK) return FALSE;
  // Stored only after the server accepted the folder, so a refusal leaves the old one in use.
  link_->directory = target;
  return TRUE;
}

BOOL CFtpConnection::GetCurrentDirectory(CString& directory) const {
  if (!link_) return FALSE;
  std::string d = link_->directory;
  if (d.size() > 1 && d.back() == '/') d.pop_back();
  directory = d.c_str();
  return TRUE;
}

CInternetFile* CFtpConnection::OpenFile(LPCTSTR name, DWORD, DWORD flags, DWORD) {
  if (!link_ || !name) return nullptr;
  // Set on every open, since the handle would otherwise keep the mode of the file before.
  curl_easy_setopt(link_->curl, CURLOPT_TRANSFERTEXT, (flags & FTP_TRANSFER_TYPE_ASCII) ? 1L : 0L);
  ov::transcript().record(ov::TranscriptKind::Call, std::string("FTP get ") + name);
  // The whole transfer happens before the caller gets an object. An empty remote file still
  // succeeds, and its first Read returns 0.
  std::string bytes;
  const CURLcode code = link_->request(link_->in_directory(name), &bytes);
  // A transfer broken off after some bytes hands over those bytes: the
  // reader sees the end early and compares with the size it expected.
  if (code != CURLE_OK && bytes.empty()) return nullptr;
  if (code != CURLE_OK)
    ov::transcript().record(ov::TranscriptKind::Call,
                            std::string("FTP transfer broken off: ") + curl_easy_strerror(code));
  return new CInternetFile(std::move(bytes), name);
}

// Dropping the link cleans up the curl handle and its connection. Afterwards the other methods
// find no link and return FALSE or nullptr.
void CFtpConnection::Close() {
  if (!link_) return;
  ov::transcript().record(ov::TranscriptKind::Call, "FTP close " + link_->server);
  link_.reset();
}

CInternetFile::CInternetFile(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}
CInternetFile::~CInternetFile() = default;

UINT CInternetFile::Read(void* buffer, UINT count) {
  // position_ never passes the size, so the subtraction cannot wrap. Ten bytes read with a count
  // of 4 arrive as 4, 4, 2 and then 0.
  const std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
  if (n) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<UINT>(n);
}

void CInternetFile::Close() {
  bytes_.clear();
  position_ = 0;
}

CFtpFileFind::CFtpFileFind(CFtpConnection* connection, DWORD) : connection_(connection) {}

BOOL CFtpFileFind::FindFile(LPCTSTR name, DWORD) {
  found_ = false;
  length_ = 0;
  if (!connection_ || !connection_->link_ || !name) return FALSE;
  name_ = name;
  ov::mfc::FtpLink& link = *connection_->link_;
  curl_off_t size = -1;
  ov::transcript().record(ov::TranscriptKind::Call, "FTP find " + name_);
  if (link.request(link.in_directory(name_), nullptr, &size) != CURLE_OK || size < 0) return FALSE;
  length_ = static_cast<ULONGLONG>(size);
  found_ = true;
  return TRUE;
}

BOOL CFtpFileFind::FindNextFile() { return FALSE; }

void CFtpFileFind::Close() { found_ = false; }

namespace ov {
// The path is read while a connection is being made, so a change affects only later connections.
void setInternetCaFile(const std::string& path) { mfc::ca_file() = path; }
}  // namespace ov
