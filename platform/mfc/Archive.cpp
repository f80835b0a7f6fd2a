#include "platform/mfc/Archive.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

const char* archiveMessage(int cause) {
  switch (cause) {
    case CArchiveException::none:
      return "No error occurred.";
    case CArchiveException::readOnly:
      return "An attempt was made to write to %s while it was being read.";
    case CArchiveException::endOfFile:
      return "An attempt was made to access %s past its end.";
    case CArchiveException::writeOnly:
      return "An attempt was made to read from %s while it was being written.";
    case CArchiveException::badIndex:
      return "%s has a bad format.";
    case CArchiveException::badClass:
      return "%s contained an unexpected object.";
    case CArchiveException::badSchema:
      return "%s contains an incorrect schema.";
    default:
      return "An unexpected error occurred while reading %s.";
  }
}

// An archive's bytes held in memory until they go to the disk whole.
class MemoryFile : public CFile {
 public:
  explicit MemoryFile(const char* path) { path_ = CString(path ? path : ""); }

  UINT Read(void*, UINT) override {
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, path_);
  }
  void Write(const void* buffer, UINT count) override {
    bytes_.append(static_cast<const char*>(buffer), count);
  }
  ULONGLONG Seek(LONGLONG, UINT) override { AfxThrowFileException(CFileException::badSeek, -1, path_); }
  ULONGLONG GetLength() const override { return bytes_.size(); }
  void SetLength(ULONGLONG length) override { bytes_.resize(static_cast<std::size_t>(length)); }
  ULONGLONG GetPosition() const override { return bytes_.size(); }
  void Flush() override {}
  void Close() override {}
  void Abort() override {}

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName)
    : m_cause(cause), m_strFileName(archiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  const CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
  CString text;
  text.Format(archiveMessage(m_cause), name);
  std::snprintf(buffer, maxChars, "%s", text.GetString());
  return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR archiveName) { throw CArchiveException(cause, archiveName); }

CArchive::CArchive(CFile* file, UINT mode, int, void*) : file_(file), mode_(mode) {}

CArchive::~CArchive() {
  if (!file_ || (mode_ & bNoFlushOnDelete)) return;
  try {
    Flush();
  } catch (const CException&) {
    // A destructor reports nothing; callers that care Close() first.
  }
}

void CArchive::requireLoading() const {
  if (!file_) AfxThrowArchiveException(CArchiveException::genericException);
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, file_->GetFilePath());
}

void CArchive::requireStoring() const {
  if (!file_) AfxThrowArchiveException(CArchiveException::genericException);
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, file_->GetFilePath());
}

UINT CArchive::Read(void* buffer, UINT count) {
  requireLoading();
  return file_->Read(buffer, count);
}

void CArchive::Write(const void* buffer, UINT count) { writeBytes(buffer, count); }

void CArchive::writeBytes(const void* data, std::size_t count) {
  requireStoring();
  file_->Write(data, static_cast<UINT>(count));
}

void CArchive::readExact(void* data, std::size_t count) {
  requireLoading();
  if (file_->Read(data, static_cast<UINT>(count)) != count)
    AfxThrowArchiveException(CArchiveException::endOfFile, file_->GetFilePath());
}

void CArchive::Flush() {
  if (file_ && IsStoring()) file_->Flush();
}

void CArchive::Close() {
  Flush();
  file_ = nullptr;
}

void CArchive::Abort() { file_ = nullptr; }

template <typename T>
void CArchive::writeLittle(T v, std::size_t width) {
  unsigned char bytes[8];
  auto u = static_cast<unsigned long long>(v);
  for (std::size_t i = 0; i < width; ++i) {
    bytes[i] = static_cast<unsigned char>(u & 0xFF);
    u >>= 8;
  }
  writeBytes(bytes, width);
}

template <typename T>
T CArchive::readLittle(std::size_t width) {
  unsigned char bytes[8];
  readExact(bytes, width);
  unsigned long long u = 0;
  for (std::size_t i = width; i-- > 0;) u = (u << 8) | bytes[i];
  // Sign-extend narrower signed values.
  if constexpr (std::is_signed_v<T>) {
    if (width < 8 && (u >> (width * 8 - 1)) & 1) u |= ~0ULL << (width * 8);
  }
  return static_cast<T>(u);
}

CArchive& CArchive::operator<<(BYTE v) { return writeLittle(v, 1), *this; }
CArchive& CArchive::operator<<(char v) { return writeLittle(static_cast<unsigned char>(v), 1), *this; }
CArchive& CArchive::operator<<(signed char v) { return writeLittle(static_cast<unsigned char>(v), 1), *this; }
CArchive& CArchive::operator<<(bool v) { return writeLittle(v ? 1 : 0, 1), *this; }
CArchive& CArchive::operator<<(short v) { return writeLittle(v, 2), *this; }
CArchive& CArchive::operator<<(WORD v) { return writeLittle(v, 2), *this; }
CArchive& CArchive::operator<<(wchar_t v) { return writeLittle(static_cast<unsigned>(v), 2), *this; }
CArchive& CArchive::operator<<(int v) { return writeLittle(v, 4), *this; }
CArchive& CArchive::operator<<(unsigned int v) { return writeLittle(v, 4), *this; }
CArchive& CArchive::operator<<(long v) { return writeLittle(v, 4), *this; }
CArchive& CArchive::operator<<(unsigned long v) { return writeLittle(v, 4), *this; }
CArchive& CArchive::operator<<(long long v) { return writeLittle(v, 8), *this; }
CArchive& CArchive::operator<<(unsigned long long v) { return writeLittle(v, 8), *this; }

CArchive& CArchive::operator<<(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return writeLittle(bits, 4), *this;
}

CArchive& CArchive::operator<<(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return writeLittle(bits, 8), *this;
}

CArchive& CArchive::operator>>(BYTE& v) { return v = readLittle<BYTE>(1), *this; }
CArchive& CArchive::operator>>(char& v) { return v = static_cast<char>(readLittle<unsigned char>(1)), *this; }
CArchive& CArchive::operator>>(signed char& v) { return v = readLittle<signed char>(1), *this; }
CArchive& CArchive::operator>>(bool& v) { return v = readLittle<unsigned char>(1) != 0, *this; }
CArchive& CArchive::operator>>(short& v) { return v = readLittle<short>(2), *this; }
CArchive& CArchive::operator>>(WORD& v) { return v = readLittle<WORD>(2), *this; }
CArchive& CArchive::operator>>(wchar_t& v) {
  return v = static_cast<wchar_t>(readLittle<unsigned short>(2)), *this;
}
CArchive& CArchive::operator>>(int& v) { return v = readLittle<int>(4), *this; }
CArchive& CArchive::operator>>(unsigned int& v) { return v = readLittle<unsigned int>(4), *this; }
CArchive& CArchive::operator>>(long& v) { return v = readLittle<int>(4), *this; }
CArchive& CArchive::operator>>(unsigned long& v) { return v = readLittle<unsigned int>(4), *this; }
CArchive& CArchive::operator>>(long long& v) { return v = readLittle<long long>(8), *this; }
CArchive& CArchive::operator>>(unsigned long long& v) { return v = readLittle<unsigned long long>(8), *this; }

CArchive& CArchive::operator>>(float& v) {
  const auto bits = readLittle<std::uint32_t>(4);
  std::memcpy(&v, &bits, sizeof v);
  return *this;
}

CArchive& CArchive::operator>>(double& v) {
  const auto bits = readLittle<std::uint64_t>(8);
  std::memcpy(&v, &bits, sizeof v);
  return *this;
}

DWORD_PTR CArchive::ReadCount() {
  const WORD count = readLittle<WORD>(2);
  if (count != 0xFFFF) return count;
  return readLittle<DWORD>(4);
}

void CArchive::WriteCount(DWORD_PTR count) {
  if (count < 0xFFFF) {
    writeLittle(static_cast<WORD>(count), 2);
    return;
  }
  writeLittle(static_cast<WORD>(0xFFFF), 2);
  writeLittle(static_cast<DWORD>(count), 4);
}

CArchive& CArchive::operator<<(const CString& v) {
  const std::u16string units = ov::utf8ToUtf16(v.str());
  const std::size_t n = units.size();
  writeLittle(0xFF, 1);
  writeLittle(0xFFFE, 2);
  if (n < 0xFF) {
    writeLittle(n, 1);
  } else if (n < 0xFFFE) {
    writeLittle(0xFF, 1);
    writeLittle(n, 2);
  } else {
    writeLittle(0xFF, 1);
    writeLittle(0xFFFF, 2);
    writeLittle(n, 4);
  }
  const std::string bytes = ov::utf16ToLeBytes(units);
  writeBytes(bytes.data(), bytes.size());
  return *this;
}

CArchive& CArchive::operator<<(const char* v) { return *this << CString(v); }

std::size_t CArchive::readStringLength(bool& wide) {
  wide = false;
  std::size_t length = readLittle<BYTE>(1);
  if (length < 0xFF) return length;
  length = readLittle<WORD>(2);
  if (length == 0xFFFE) {
    wide = true;
    length = readLittle<BYTE>(1);
    if (length < 0xFF) return length;
    length = readLittle<WORD>(2);
  }
  if (length < 0xFFFF) return length;
  return readLittle<DWORD>(4);
}

CArchive& CArchive::operator>>(CString& v) {
  bool wide = false;
  const std::size_t length = readStringLength(wide);
  const std::size_t bytes = wide ? length * 2 : length;
  // Never allocate more than the file can still hold: a damaged length
  // fails as the end of the file, not as an allocation of gigabytes.
  const ULONGLONG left = file_->GetLength() - file_->GetPosition();
  if (bytes > left) AfxThrowArchiveException(CArchiveException::endOfFile, file_->GetFilePath());
  std::string raw(bytes, '\0');
  readExact(raw.data(), bytes);
  v = CString(wide ? ov::utf16ToUtf8(ov::leBytesToUtf16(raw)) : ov::cp1252ToUtf8(raw));
  return *this;
}

namespace ov {

BOOL storeArchiveAtomically(const char* path, const std::function<void(CArchive&)>& store,
                            CFileException* error) {
  MemoryFile memory(path);
  try {
    CArchive ar(&memory, CArchive::store);
    store(ar);
    ar.Close();
  } catch (const CException&) {
    return FALSE;
  }
  if (writeFileAtomically(path ? path : "", memory.bytes())) {
    if (error) *error = CFileException();
    return TRUE;
  }
  const LONG osError = static_cast<LONG>(GetLastError());
  if (error) *error = CFileException(CFileException::OsErrorToException(osError), osError, path);
  return FALSE;
}

}  // namespace ov
