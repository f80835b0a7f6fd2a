#include "platform/win/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ov {

MappedFile::~MappedFile() {
  if (mapping_) ::munmap(mapping_, size_);
}

bool MappedFile::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int saved = errno ? errno : EISDIR;
    ::close(fd);
    errno = saved;
    return false;
  }
  size_ = static_cast<std::size_t>(st.st_size);
  if (size_ == 0) {
    ::close(fd);
    return true;
  }
  void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
  const int saved = errno;
  ::close(fd);
  if (mapped == MAP_FAILED) {
    size_ = 0;
    errno = saved;
    return false;
  }
  ::madvise(mapped, size_, MADV_SEQUENTIAL);
  mapping_ = mapped;
  data_ = static_cast<const char*>(mapped);
  return true;
}

void MappedFile::drop(std::size_t from, std::size_t to) const {
  if (!mapping_) return;
  static const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t begin = (from + kPage - 1) / kPage * kPage;
  const std::size_t end = std::min(to, size_) / kPage * kPage;
  if (begin < end) ::madvise(static_cast<char*>(mapping_) + begin, end - begin, MADV_DONTNEED);
}

}  // namespace ov
