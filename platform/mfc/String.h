// CString: the class library's string, here a UTF-8 std::string. Positions
// and lengths count bytes of the UTF-8 text (the same unit for every
// function, so lengths taken from one string cut another consistently).
// Case rules (MakeUpper, MakeLower, CompareNoCase) are the Windows-1252 ones
// of platform/win/CodePage.h. Format follows printf in the "C" locale; CString
// arguments may be passed to it directly.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/win/WinTypes.h"

class CString;

namespace ov::mfc {
// Turns a Format argument into what printf expects: strings become const char*.
template <typename T>
decltype(auto) formatArg(const T& value) {
  if constexpr (std::is_same_v<T, CString>)
    return value.GetString();
  else if constexpr (std::is_same_v<T, std::string>)
    return value.c_str();
  else
    return (value);
}
std::string formatPrintf(const char* format, ...);
}  // namespace ov::mfc

class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}
  CString(const char* text, int length)
      : s_(text ? std::string(text, static_cast<std::size_t>(std::max(length, 0))) : std::string()) {}
  CString(std::string text) : s_(std::move(text)) {}
  CString(std::string_view text) : s_(text) {}
  explicit CString(char c, int repeat = 1) : s_(static_cast<std::size_t>(std::max(repeat, 0)), c) {}

  // ---- access -------------------------------------------------------------
  operator LPCTSTR() const { return s_.c_str(); }
  LPCTSTR GetString() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // The byte at index, or '\0' outside the string.
  char GetAt(int index) const;
  void SetAt(int index, char c);
  char operator[](int index) const { return GetAt(index); }

  // ---- assignment and concatenation ------------------------------------------
  CString& operator=(const char* text) {
    s_ = text ? text : "";
    return *this;
  }
  CString& operator=(char c) {
    s_.assign(1, c);
    return *this;
  }
  CString& operator+=(const CString& o) {
    s_ += o.s_;
    return *this;
  }
  CString& operator+=(const char* text) {
    if (text) s_ += text;
    return *this;
  }
  CString& operator+=(char c) {
    s_ += c;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
  friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }

  // ---- comparison (byte order, like strcmp) ------------------------------------
  int Compare(const char* other) const;
  // Case-insensitive under the Windows-1252 rules.
  int CompareNoCase(const char* other) const;
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
  friend bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
  friend bool operator>(const CString& a, const CString& b) { return a.s_ > b.s_; }
  friend bool operator<=(const CString& a, const CString& b) { return a.s_ <= b.s_; }
  friend bool operator>=(const CString& a, const CString& b) { return a.s_ >= b.s_; }

  // ---- extraction (counts are clamped to the string) ---------------------------
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;
  // The next token after start, skipping leading delimiters; start becomes
  // the position after the token, or -1 when no token is left.
  CString Tokenize(const char* delimiters, int& start) const;

  // ---- searching (-1 when not found) ---------------------------------------------
  int Find(char c, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  // ---- changing ---------------------------------------------------------------
  // Replaces every occurrence; returns how many were replaced. An empty old
  // text replaces nothing.
  int Replace(const char* oldText, const char* newText);
  int Replace(char oldChar, char newChar);
  int Remove(char c);
  int Insert(int index, const char* text);
  int Insert(int index, char c);
  int Delete(int index, int count = 1);
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  void Truncate(int length);

  // ---- formatting ---------------------------------------------------------------
  template <typename... Args>
  void Format(const char* format, const Args&... args) {
    s_ = ov::mfc::formatPrintf(format, ov::mfc::formatArg(args)...);
  }
  // The format is the string-table entry of formatId.
  template <typename... Args>
  void Format(UINT formatId, const Args&... args) {
    CString f;
    f.LoadString(formatId);
    s_ = ov::mfc::formatPrintf(f.GetString(), ov::mfc::formatArg(args)...);
  }
  template <typename... Args>
  void AppendFormat(const char* format, const Args&... args) {
    s_ += ov::mfc::formatPrintf(format, ov::mfc::formatArg(args)...);
  }
  void Append(const char* text) { *this += text; }
  void AppendChar(char c) { s_ += c; }

  // ---- buffer access --------------------------------------------------------------
  // A writable buffer of at least minLength bytes plus the terminator; the
  // text keeps its content. ReleaseBuffer(-1) takes the length up to the
  // first '\0'.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // ---- resources ------------------------------------------------------------------
  // Loads the entry of the string table (see Resources.h); false and empty
  // when there is none.
  BOOL LoadString(UINT id);

 private:
  std::string s_;
};
