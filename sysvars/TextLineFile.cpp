/*
 * Reads and writes text files as bytes in binary mode, so line ends are handled here and not by
 * the C runtime. Conversion between Windows-1252 and UTF-8 happens a whole line at a time.
 */
#include "sysvars/TextLineFile.h"

#include "platform/win/CodePage.h"

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  ended_ = false;
  return file_ != nullptr;
}

TextLineReader::Status TextLineReader::Next(std::string& line) {
  line.clear();
  if (!file_ || ended_) return Status::End;
  std::string bytes;
  for (;;) {
    const int c = std::getc(file_);
    if (c == EOF) {
      ended_ = true;
      if (std::ferror(file_)) return Status::Fatal;
      // A last line without a line end is still delivered; the next call then reports End.
      if (bytes.empty()) return Status::End;
      break;
    }
    if (c == '\n') break;
    // Lets one byte more than the limit through, as it may be the CR of a line of exactly 32766
    // characters. The test after the CR is removed applies the exact limit.
    if (bytes.size() > kMaxLineChars) {
      ended_ = true;
      return Status::TooLong;
    }
    bytes.push_back(static_cast<char>(c));
  }
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  if (bytes.size() > kMaxLineChars) {
    ended_ = true;
    return Status::TooLong;
  }
  line = ov::cp1252ToUtf8(bytes);
  return Status::Line;
}

void TextLineReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

TextLineWriter::~TextLineWriter() { Close(); }

bool TextLineWriter::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

bool TextLineWriter::WriteLine(const std::string& line) {
  if (!file_) return false;
  const std::string bytes = ov::utf8ToCp1252(line) + "\r\n";
  // Flushing each line makes a full disk show up at the line concerned.
  return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
}

bool TextLineWriter::Close() {
  if (!file_) return true;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}
