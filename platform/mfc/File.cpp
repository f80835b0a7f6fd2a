#include "platform/mfc/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/CBuffer.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

const char* messageFor(int cause) {
  switch (cause) {
    case CFileException::none:
      return "No error occurred.";
    case CFileException::fileNotFound:
      return "%s was not found.";
    case CFileException::badPath:
      return "%s contains an invalid path.";
    case CFileException::tooManyOpenFiles:
      return "%s could not be opened because there are too many open files.";
    case CFileException::accessDenied:
      return "Access to %s was denied.";
    case CFileException::invalidFile:
      return "An unsupported operation was attempted.";
    case CFileException::removeCurrentDir:
      return "%s could not be removed because it is the current directory.";
    case CFileException::directoryFull:
      return "%s could not be created because the directory is full.";
    case CFileException::badSeek:
      return "Seek failed on %s.";
    case CFileException::hardIO:
      return "A hardware I/O error was reported while accessing %s.";
    case CFileException::sharingViolation:
      return "A sharing violation occurred while accessing %s.";
    case CFileException::lockViolation:
      return "A locking violation occurred while accessing %s.";
    case CFileException::diskFull:
      return "Disk full while accessing %s.";
    case CFileException::endOfFile:
      return "An attempt was made to access %s past its end.";
    default:
      return "An unexpected error occurred while accessing %s.";
  }
}

// The cause of a failed open or file operation, telling a missing folder
// from a missing file.
int causeOfErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      const std::string folder = ov::splitPath(path).drive + ov::splitPath(path).dir;
      return folder.empty() || ov::isDirectory(folder) ? CFileException::fileNotFound
                                                       : CFileException::badPath;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return CFileException::accessDenied;
    case EMFILE:
    case ENFILE:
      return CFileException::tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return CFileException::diskFull;
    case EIO:
      return CFileException::hardIO;
    case ESPIPE:
    case EINVAL:
      return CFileException::badSeek;
    default:
      return CFileException::genericException;
  }
}

LONG osErrorOf(int cause, int err) {
  if (cause == CFileException::badPath) return ERROR_PATH_NOT_FOUND;
  return static_cast<LONG>(ov::errorFromErrno(err));
}

}  // namespace

// ---- CFileException -------------------------------------------------------------

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  const CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
  CString text;
  text.Format(messageFor(m_cause), name);
  std::snprintf(buffer, maxChars, "%s", text.GetString());
  return TRUE;
}

int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case ERROR_SUCCESS:
      return none;
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
      return badPath;
    case ERROR_ACCESS_DENIED:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
      return invalidFile;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
      return hardIO;
    case ERROR_DISK_FULL:
      return diskFull;
    default:
      return genericException;
  }
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  throw CFileException(cause, osError, fileName);
}

// ---- CFile -----------------------------------------------------------------------

CFile::CFile(LPCTSTR path, UINT openFlags) {
  CFileException error;
  if (!Open(path, openFlags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR path, UINT openFlags, CFileException* error) {
  Abort();
  const std::string given = path ? path : "";
  path_ = CString(given);
  flags_ = openFlags;
  auto fail = [&](int err) {
    if (error) {
      error->m_cause = causeOfErrno(err, given);
      error->m_lOsError = osErrorOf(error->m_cause, err);
      error->m_strFileName = path_;
    }
    return FALSE;
  };
  if (given.empty()) return fail(ENOENT);
  const std::string disk = ov::resolvePath(given);
  const UINT access = openFlags & 3;
  int flags = access == modeWrite ? O_WRONLY : (access == modeReadWrite ? O_RDWR : O_RDONLY);
  if (openFlags & modeCreate) {
    flags |= O_CREAT;
    if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  if (ov::isDirectory(disk)) return fail(EACCES);
  const int fd = ::open(disk.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  const char* mode = access == modeRead ? "rb" : (access == modeWrite ? "wb" : "r+b");
  file_ = ::fdopen(fd, mode);
  if (!file_) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (error) *error = CFileException();
  return TRUE;
}

void CFile::throwErrno(int err) const {
  const int cause = causeOfErrno(err, path_.str());
  throw CFileException(cause, osErrorOf(cause, err), path_);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  if (count == 0) return 0;
  const std::size_t got = std::fread(buffer, 1, count, file_);
  if (got < count && std::ferror(file_)) throwErrno(errno ? errno : EIO);
  return static_cast<UINT>(got);
}

void CFile::Write(const void* buffer, UINT count) {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  if ((flags_ & 3) == modeRead)
    throw CFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, path_);
  if (count == 0) return;
  if (std::fwrite(buffer, 1, count, file_) != count) throwErrno(errno ? errno : EIO);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  const int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
  if (::fseeko(file_, static_cast<off_t>(offset), whence) != 0) throwErrno(errno ? errno : EINVAL);
  return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  const off_t at = ::ftello(file_);
  return at < 0 ? 0 : static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  std::fflush(file_);
  struct stat st;
  if (::fstat(::fileno(file_), &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  std::fflush(file_);
  if (::ftruncate(::fileno(file_), static_cast<off_t>(length)) != 0) throwErrno(errno);
}

void CFile::Flush() {
  if (file_ && std::fflush(file_) != 0) throwErrno(errno);
}

void CFile::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) throwErrno(errno);
}

void CFile::Abort() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
}

CString CFile::GetFileName() const {
  const ov::PathParts parts = ov::splitPath(path_.str());
  return CString(parts.fname + parts.ext);
}

CString CFile::GetFileTitle() const { return CString(ov::splitPath(path_.str()).fname); }

void CFile::Remove(LPCTSTR path) {
  const std::string given = path ? path : "";
  const auto disk = ov::findPathNoCase(given);
  if (!disk)
    AfxThrowFileException(causeOfErrno(ENOENT, given), osErrorOf(causeOfErrno(ENOENT, given), ENOENT), path);
  if (::unlink(disk->c_str()) != 0) {
    const int cause = causeOfErrno(errno, given);
    AfxThrowFileException(cause, osErrorOf(cause, errno), path);
  }
}

void CFile::Rename(LPCTSTR oldPath, LPCTSTR newPath) {
  const std::string from = oldPath ? oldPath : "";
  const auto disk = ov::findPathNoCase(from);
  if (!disk) AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, oldPath);
  const std::string to = ov::resolvePath(newPath ? newPath : "");
  if (ov::findPathNoCase(newPath ? newPath : "") && !ov::utf8EqualNoCase(*disk, to))
    AfxThrowFileException(CFileException::accessDenied, ERROR_ALREADY_EXISTS, oldPath);
  if (std::rename(disk->c_str(), to.c_str()) != 0) {
    const int cause = causeOfErrno(errno, from);
    AfxThrowFileException(cause, osErrorOf(cause, errno), oldPath);
  }
}

// ---- CStdioFile --------------------------------------------------------------------

CStdioFile::CStdioFile(LPCTSTR path, UINT openFlags) {
  CFileException error;
  if (!Open(path, openFlags, &error)) throw error;
}

BOOL CStdioFile::Open(LPCTSTR path, UINT openFlags, CFileException* error) {
  if (!(openFlags & typeBinary)) openFlags |= typeText;
  return CFile::Open(path, openFlags, error);
}

void CStdioFile::WriteString(LPCTSTR text) {
  if (!text) throw CInvalidArgException();
  std::string bytes = ov::utf8ToCp1252(text);
  if (textMode()) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
      if (c == '\n') out += '\r';
      out += c;
    }
    bytes.swap(out);
  }
  Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CStdioFile::ReadString(CString& line) {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  std::string bytes;
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file_)) != EOF) {
    any = true;
    if (c == '\n') break;
    bytes += static_cast<char>(c);
  }
  if (std::ferror(file_)) throwErrno(errno ? errno : EIO);
  if (c == '\n' && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = CString(ov::cp1252ToUtf8(bytes));
  return any ? TRUE : FALSE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxChars) {
  if (!file_) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
  if (!buffer || maxChars == 0) return nullptr;
  std::string bytes;
  int c = 0;
  while (bytes.size() + 1 < maxChars && (c = std::fgetc(file_)) != EOF) {
    if (c == '\n') {
      if (textMode() && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
      bytes += '\n';
      break;
    }
    bytes += static_cast<char>(c);
  }
  if (bytes.empty()) return nullptr;
  ov::copyToBuffer(ov::cp1252ToUtf8(bytes), buffer, maxChars);
  return buffer;
}
