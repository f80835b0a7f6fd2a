// CFile (binary files) and CStdioFile (text files), with CFileException.
// Paths may use either separator and match existing names ignoring case, as
// the platform's file functions do. CStdioFile's lines are Windows-1252 on
// disk and UTF-8 in the program; in text mode WriteString writes "\n" as
// CR LF, and ReadString takes lines ended by LF or CR LF.
#pragma once

#include <cstdio>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

using LONGLONG = long long;
using ULONGLONG = unsigned long long;

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
  const char* what() const noexcept override { return "file exception"; }

  // The cause for an operating-system error code (ERROR_*).
  static int OsErrorToException(LONG osError);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws CFileException.
  CFile(LPCTSTR path, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE on failure, with the reason in *error when given.
  virtual BOOL Open(LPCTSTR path, UINT openFlags, CFileException* error = nullptr);
  // The bytes read (fewer at the end of the file).
  virtual UINT Read(void* buffer, UINT count);
  // Throws CFileException when not everything could be written.
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  // Throws CFileException when buffered data cannot be written.
  virtual void Close();
  // Closes without reporting errors.
  virtual void Abort();

  BOOL IsOpen() const { return file_ != nullptr; }
  CString GetFilePath() const { return path_; }
  CString GetFileName() const;
  // The name without its extension.
  CString GetFileTitle() const;

  static void Remove(LPCTSTR path);
  static void Rename(LPCTSTR oldPath, LPCTSTR newPath);

 protected:
  bool textMode() const { return (flags_ & typeText) != 0; }
  [[noreturn]] void throwErrno(int err) const;

  std::FILE* file_ = nullptr;
  CString path_;
  UINT flags_ = 0;
};

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile() = default;
  CStdioFile(LPCTSTR path, UINT openFlags);
  // Opens in text mode unless typeBinary is given.
  BOOL Open(LPCTSTR path, UINT openFlags, CFileException* error = nullptr) override;

  // Writes the text (converted to Windows-1252; "\n" as CR LF in text mode).
  virtual void WriteString(LPCTSTR text);
  // The next line without its line end; FALSE at the end of the file.
  virtual BOOL ReadString(CString& line);
  // Up to maxChars-1 bytes of the next line, with its "\n"; nullptr at the end.
  virtual LPTSTR ReadString(LPTSTR buffer, UINT maxChars);
};
