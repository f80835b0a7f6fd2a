// CArchive: the class library's binary serialisation onto a CFile, in its
// wire format: integers and floating-point values little-endian with the
// platform's widths (int, long, DWORD, float: 4 bytes; short, WORD, wchar_t:
// 2; BYTE, char, bool: 1, a bool read back as true for any non-zero byte;
// double, LONGLONG: 8). `long` keeps the platform's 4 bytes here too.
//
// Strings are written in the wide form: the marker 0xFF 0xFFFE, the length
// in UTF-16 units (one byte below 255; else 0xFF and a 16-bit length below
// 0xFFFE; else 0xFF 0xFFFF and a 32-bit length), then UTF-16LE. Reading
// accepts that form and the narrow one (the same length scheme without the
// marker, then Windows-1252 bytes).
//
// Reading past the end raises CArchiveException::endOfFile. 64-bit values
// are written as LONGLONG / ULONGLONG.
#pragma once

#include <functional>

#include "platform/mfc/File.h"

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, LPCTSTR archiveName = nullptr);
  BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
  const char* what() const noexcept override { return "archive exception"; }

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR archiveName = nullptr);

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  // The archive does not own the file.
  CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
  // Flushes a storing archive (errors are not reported here: Close first to see them).
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return (mode_ & load) == 0; }
  CFile* GetFile() const { return file_; }

  // Raw bytes: Read answers how many it got (fewer at the end of the file).
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  void Flush();
  // Flushes and detaches from the file (the file stays open).
  void Close();
  // Detaches without flushing.
  void Abort();

  // The collection count form: a 16-bit count, or 0xFFFF and a 32-bit count.
  DWORD_PTR ReadCount();
  void WriteCount(DWORD_PTR count);

  CArchive& operator<<(BYTE v);
  CArchive& operator<<(char v);
  CArchive& operator<<(signed char v);
  CArchive& operator<<(bool v);
  CArchive& operator<<(short v);
  CArchive& operator<<(WORD v);
  CArchive& operator<<(wchar_t v);
  CArchive& operator<<(int v);
  CArchive& operator<<(unsigned int v);
  CArchive& operator<<(long v);
  CArchive& operator<<(unsigned long v);
  CArchive& operator<<(long long v);
  CArchive& operator<<(unsigned long long v);
  CArchive& operator<<(float v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const CString& v);
  CArchive& operator<<(const char* v);

  CArchive& operator>>(BYTE& v);
  CArchive& operator>>(char& v);
  CArchive& operator>>(signed char& v);
  CArchive& operator>>(bool& v);
  CArchive& operator>>(short& v);
  CArchive& operator>>(WORD& v);
  CArchive& operator>>(wchar_t& v);
  CArchive& operator>>(int& v);
  CArchive& operator>>(unsigned int& v);
  CArchive& operator>>(long& v);
  CArchive& operator>>(unsigned long& v);
  CArchive& operator>>(long long& v);
  CArchive& operator>>(unsigned long long& v);
  CArchive& operator>>(float& v);
  CArchive& operator>>(double& v);
  CArchive& operator>>(CString& v);

  void* m_pDocument = nullptr;

 private:
  void writeBytes(const void* data, std::size_t count);
  // Exactly count bytes or CArchiveException::endOfFile.
  void readExact(void* data, std::size_t count);
  template <typename T>
  void writeLittle(T v, std::size_t width);
  template <typename T>
  T readLittle(std::size_t width);
  std::size_t readStringLength(bool& wide);
  void requireLoading() const;
  void requireStoring() const;

  CFile* file_;
  UINT mode_;
};

namespace ov {

// Stores what `store` writes into an archive as the file at path through the
// platform's atomic write: the archive is made in memory and the file
// replaced only once the whole of it is on the disk, so a failed write (full
// disk, no permission, a store that throws) leaves the old file as it was.
// FALSE on failure; when the file could not be written, the reason is in
// *error as an open or a write would give it.
BOOL storeArchiveAtomically(const char* path, const std::function<void(CArchive&)>& store,
                            CFileException* error = nullptr);

}  // namespace ov
