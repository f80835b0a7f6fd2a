// Files mapped into memory for reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ov {

// A file's bytes mapped read-only, for readers that pass over a large file
// once or twice from front to back. The pages passed can be given back
// (drop): read again they come back from the file, so a reader of a
// file of hundreds of megabytes never holds it whole. The path is taken as
// it is (no search in other letter cases). Empty files map to no bytes.
// A file another program cuts short while it is mapped does not stop the
// process: the pages past its new end read as zero bytes and cutShort()
// says so, and the reader reports the file as damaged.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False (errno set) when the file cannot be opened or mapped.
  bool open(const std::string& path);
  std::string_view bytes() const { return {data_, size_}; }
  // Gives back the whole pages inside bytes [from, to).
  void drop(std::size_t from, std::size_t to) const;
  // Maps the pages of bytes [from, to) in one call, ahead of a reader that
  // is about to pass them: touched one by one, each few pages cost a fault
  // of their own. Only a hint; pages past the file's end are left alone.
  void mapAhead(std::size_t from, std::size_t to) const;
  // True once a page was found past the file's end since it was mapped.
  bool cutShort() const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  int guardSlot_ = -1;
};

}  // namespace ov
