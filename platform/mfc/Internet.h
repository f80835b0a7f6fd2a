// The class library's Internet classes for FTP, on libcurl: a session, a
// connection (logged in once and kept), the search for a remote file, and a
// remote file read in blocks. TLS is asked for on every connection (AUTH
// TLS) and used for the commands, the login included, when the server
// offers it; a server without it is spoken to in the clear. The data
// channel stays clear (PROT C): it carries public files, and TLS on an
// active-mode data channel is not something every server and client pair
// manages. Active mode unless passive is asked for. The transcript records servers, folders and file names,
// never a user's password.
#pragma once

#include <cctype>
#include <memory>
#include <string>

#include "platform/mfc/File.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

using INTERNET_PORT = unsigned short;

constexpr DWORD PRE_CONFIG_INTERNET_ACCESS = 0;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD FTP_TRANSFER_TYPE_ASCII = 0x1;
constexpr DWORD FTP_TRANSFER_TYPE_BINARY = 0x2;
constexpr INTERNET_PORT INTERNET_DEFAULT_FTP_PORT = 21;
constexpr DWORD GENERIC_READ_ACCESS = 0x80000000;

// Time limits of a session, in milliseconds (SetOption): connecting; an
// answer to a command on the control connection (QUIT included); data
// that stops arriving (and a data connection the server does not open).
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_DATA_RECEIVE_TIMEOUT = 8;
// The status OnStatusCallback gets while a request runs.
constexpr DWORD INTERNET_STATUS_RESPONSE_RECEIVED = 41;

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
 public:
  explicit CInternetException(DWORD error = 0) : m_dwError(error) {}
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
  const char* what() const noexcept override { return "internet exception"; }
  DWORD m_dwError;
};

namespace ov::mfc {
struct FtpLink;
}

class CFtpConnection;

class CInternetSession : public CObject {
  DECLARE_DYNAMIC(CInternetSession)
 public:
  explicit CInternetSession(LPCTSTR agent = nullptr, DWORD context = 1,
                            DWORD accessType = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR proxyName = nullptr,
                            LPCTSTR proxyBypass = nullptr, DWORD flags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // Connects and logs in; throws CInternetException when that fails. The
  // connection belongs to the caller (delete it after Close).
  CFtpConnection* GetFtpConnection(LPCTSTR server, LPCTSTR userName = nullptr, LPCTSTR password = nullptr,
                                   INTERNET_PORT port = INTERNET_DEFAULT_FTP_PORT, BOOL passive = FALSE);
  // Sets one of the time limits above for the connections made after it;
  // FALSE for another option. 0 is no limit (connecting: 30 s).
  BOOL SetOption(DWORD option, DWORD value, DWORD flags = 0);
  // With it, OnStatusCallback is called while a request of a connection of
  // this session runs: about once a second and whenever data arrives.
  BOOL EnableStatusCallback(BOOL enable = TRUE);
  // info points to a DWORD, the bytes received so far by the request.
  // Closing the session from here cancels the request.
  virtual void OnStatusCallback(DWORD_PTR context, DWORD status, LPVOID info, DWORD infoLength);
  // Cancels what runs on the session's connections; no request is made
  // through it afterwards.
  void Close();

 private:
  friend struct ov::mfc::FtpLink;
  DWORD context_ = 1;
  DWORD connect_ms_ = 30000;
  DWORD control_ms_ = 0;
  DWORD data_ms_ = 0;
  bool status_callback_ = false;
  bool closed_ = false;
};

class CInternetFile : public CObject {
  DECLARE_DYNAMIC(CInternetFile)
 public:
  ~CInternetFile() override;
  // The next bytes, at most count; 0 at the end (also the end of a
  // transfer the server broke off).
  UINT Read(void* buffer, UINT count);
  void Close();

 private:
  friend class CFtpConnection;
  CInternetFile(std::string bytes, std::string name);
  std::string bytes_;
  std::size_t position_ = 0;
  std::string name_;
};

class CFtpConnection : public CObject {
  DECLARE_DYNAMIC(CFtpConnection)
 public:
  ~CFtpConnection() override;
  CFtpConnection(const CFtpConnection&) = delete;
  CFtpConnection& operator=(const CFtpConnection&) = delete;

  BOOL SetCurrentDirectory(LPCTSTR directory);
  BOOL GetCurrentDirectory(CString& directory) const;
  // Opens a remote file for reading; nullptr when it cannot be had. The
  // file belongs to the caller.
  CInternetFile* OpenFile(LPCTSTR name, DWORD access = GENERIC_READ_ACCESS,
                          DWORD flags = FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, DWORD context = 1);
  void Close();

 private:
  friend class CInternetSession;
  friend class CFtpFileFind;
  explicit CFtpConnection(std::unique_ptr<ov::mfc::FtpLink> link);
  std::unique_ptr<ov::mfc::FtpLink> link_;
};

class CFtpFileFind : public CObject {
  DECLARE_DYNAMIC(CFtpFileFind)
 public:
  explicit CFtpFileFind(CFtpConnection* connection, DWORD context = 1);
  // Looks for the file in the current remote folder; FALSE when it is not there.
  BOOL FindFile(LPCTSTR name = nullptr, DWORD flags = INTERNET_FLAG_RELOAD);
  // One name is looked for: there is never a next one.
  BOOL FindNextFile();
  ULONGLONG GetLength() const { return length_; }
  CString GetFileName() const { return CString(name_.c_str()); }
  void Close();

 private:
  CFtpConnection* connection_;
  std::string name_;
  ULONGLONG length_ = 0;
  bool found_ = false;
};

namespace ov {
// The certificate authorities trusted for TLS (the system's when empty).
void setInternetCaFile(const std::string& path);
}  // namespace ov
