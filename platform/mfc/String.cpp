#include "platform/mfc/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "platform/base/Printf.h"
#include "platform/mfc/Resources.h"
#include "platform/win/CodePage.h"
#include "platform/win/WhiteSpace.h"

namespace ov::mfc {

std::string formatPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = vformatPrintf(format, args);
  va_end(args);
  return out;
}

}  // namespace ov::mfc

namespace {

std::size_t clampIndex(int index, std::size_t size) {
  if (index < 0) return 0;
  return std::min(static_cast<std::size_t>(index), size);
}

}  // namespace

char CString::GetAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= s_.size()) return '\0';
  return s_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char c) {
  if (index >= 0 && static_cast<std::size_t>(index) < s_.size()) s_[static_cast<std::size_t>(index)] = c;
}

int CString::Compare(const char* other) const {
  const int c = s_.compare(other ? other : "");
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const { return ov::utf8CompareNoCase(s_, other ? other : ""); }

CString CString::Left(int count) const { return CString(s_.substr(0, clampIndex(count, s_.size()))); }

CString CString::Right(int count) const {
  const std::size_t n = clampIndex(count, s_.size());
  return CString(s_.substr(s_.size() - n));
}

CString CString::Mid(int first) const { return CString(s_.substr(clampIndex(first, s_.size()))); }

CString CString::Mid(int first, int count) const {
  const std::size_t start = clampIndex(first, s_.size());
  return CString(s_.substr(start, clampIndex(count, s_.size() - start)));
}

CString CString::SpanIncluding(const char* set) const {
  const std::size_t n = s_.find_first_not_of(set ? set : "");
  return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const char* set) const {
  const std::size_t n = s_.find_first_of(set ? set : "");
  return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::Tokenize(const char* delimiters, int& start) const {
  if (start < 0 || static_cast<std::size_t>(start) >= s_.size()) {
    start = -1;
    return CString();
  }
  const char* delims = delimiters ? delimiters : "";
  const std::size_t begin = s_.find_first_not_of(delims, static_cast<std::size_t>(start));
  if (begin == std::string::npos) {
    start = -1;
    return CString();
  }
  std::size_t end = s_.find_first_of(delims, begin);
  if (end == std::string::npos) end = s_.size();
  start = static_cast<int>(end + (end < s_.size() ? 1 : 0));
  return CString(s_.substr(begin, end - begin));
}

int CString::Find(char c, int start) const {
  if (start < 0 || static_cast<std::size_t>(start) > s_.size()) return -1;
  const std::size_t at = s_.find(c, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || static_cast<std::size_t>(start) > s_.size()) return -1;
  const std::size_t at = s_.find(sub, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
  const std::size_t at = s_.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const {
  const std::size_t at = s_.find_first_of(set ? set : "");
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  const std::string from(oldText), to(newText ? newText : "");
  int count = 0;
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at; (at = s_.find(from, pos)) != std::string::npos; pos = at + from.size()) {
    out.append(s_, pos, at - pos);
    out += to;
    ++count;
  }
  if (count == 0) return 0;
  out.append(s_, pos, std::string::npos);
  s_ = std::move(out);
  return count;
}

int CString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& c : s_)
    if (c == oldChar) c = newChar, ++count;
  return count;
}

int CString::Remove(char c) {
  const auto before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, const char* text) {
  s_.insert(clampIndex(index, s_.size()), text ? text : "");
  return GetLength();
}

int CString::Insert(int index, char c) {
  s_.insert(clampIndex(index, s_.size()), 1, c);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && count > 0 && static_cast<std::size_t>(index) < s_.size())
    s_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return GetLength();
}

CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < s_.size() && ov::isBlank(s_[i])) ++i;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  std::size_t n = s_.size();
  while (n > 0 && ov::isBlank(s_[n - 1])) --n;
  s_.resize(n);
  return *this;
}

CString& CString::TrimLeft(const char* targets) {
  const std::size_t i = s_.find_first_not_of(targets ? targets : "");
  s_.erase(0, i == std::string::npos ? s_.size() : i);
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  const std::size_t i = s_.find_last_not_of(targets ? targets : "");
  s_.resize(i == std::string::npos ? 0 : i + 1);
  return *this;
}

CString& CString::TrimLeft(char target) {
  const char t[2] = {target, '\0'};
  return TrimLeft(t);
}

CString& CString::TrimRight(char target) {
  const char t[2] = {target, '\0'};
  return TrimRight(t);
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::MakeUpper() {
  s_ = ov::utf8Upper(s_);
  return *this;
}

CString& CString::MakeLower() {
  s_ = ov::utf8Lower(s_);
  return *this;
}

CString& CString::MakeReverse() {
  // Reverse by code point so multi-byte characters stay whole.
  std::string out;
  out.reserve(s_.size());
  std::size_t pos = s_.size();
  while (pos > 0) {
    std::size_t start = pos - 1;
    while (start > 0 && (static_cast<unsigned char>(s_[start]) & 0xC0) == 0x80) --start;
    out.append(s_, start, pos - start);
    pos = start;
  }
  s_ = std::move(out);
  return *this;
}

void CString::Truncate(int length) {
  if (length >= 0 && static_cast<std::size_t>(length) < s_.size())
    s_.resize(static_cast<std::size_t>(length));
}

char* CString::GetBuffer(int minLength) {
  if (minLength > 0 && static_cast<std::size_t>(minLength) > s_.size()) {
    // Grow with terminators so ReleaseBuffer(-1) finds the end of the text.
    s_.resize(static_cast<std::size_t>(minLength), '\0');
  }
  return s_.data();
}

char* CString::GetBufferSetLength(int length) {
  s_.resize(static_cast<std::size_t>(std::max(length, 0)), '\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    s_.resize(std::strlen(s_.c_str()));
  } else if (static_cast<std::size_t>(newLength) <= s_.size()) {
    s_.resize(static_cast<std::size_t>(newLength));
  }
}

BOOL CString::LoadString(UINT id) {
  const std::string* text = ov::mfc::findString(id);
  s_ = text ? *text : std::string();
  return text ? TRUE : FALSE;
}
