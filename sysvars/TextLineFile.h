// The browser's text files line by line: Windows-1252 on disk, UTF-8 here;
// lines end with CR LF or LF alone. A line longer than the limit, and a
// read the system fails, end the reading with their own status so the
// readers can report them.
#pragma once

#include <cstdio>
#include <string>

class TextLineReader {
 public:
  enum class Status { Line, End, TooLong, Fatal };
  static constexpr std::size_t kMaxLineChars = 32766;

  TextLineReader() = default;
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // False when the file cannot be opened for reading.
  bool Open(const std::string& path);
  // The next line (without its end) or why there is none.
  Status Next(std::string& line);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  bool ended_ = false;
};

// Writes lines of text, each ended by CR LF, converted to Windows-1252.
class TextLineWriter {
 public:
  TextLineWriter() = default;
  ~TextLineWriter();
  TextLineWriter(const TextLineWriter&) = delete;
  TextLineWriter& operator=(const TextLineWriter&) = delete;

  // Creates or empties the file; false when it cannot be opened.
  bool Open(const std::string& path);
  // False when the system refused the bytes (a full disk, a size limit).
  bool WriteLine(const std::string& line);
  // False when the last bytes could not be written.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
};
