#include "platform/win/MappedFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace ov {

namespace {

// The mapped ranges a bus error may come from. A touch of a page past the
// end of a file that shrank after it was mapped raises SIGBUS; the handler
// puts a zero page in its place and marks the mapping, so the reader runs on
// to its end and the file is reported instead of the host being killed.
struct GuardedRange {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut{false};
};
constexpr int kGuardSlots = 16;
GuardedRange guarded[kGuardSlots];
struct sigaction previousAction;

void restorePrevious(int signo, siginfo_t* info, void* context) {
  if (previousAction.sa_flags & SA_SIGINFO) {
    if (previousAction.sa_sigaction) previousAction.sa_sigaction(signo, info, context);
    return;
  }
  if (previousAction.sa_handler == SIG_IGN) return;
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler) {
    previousAction.sa_handler(signo);
    return;
  }
  // Default: let the fault happen again without us, as it would have.
  ::signal(signo, SIG_DFL);
}

void onBusError(int signo, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardedRange& range : guarded) {
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= range.end.load(std::memory_order_acquire)) continue;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void* at = reinterpret_cast<void*>(address / page * page);
    if (::mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
    range.cut.store(true, std::memory_order_release);
    return;
  }
  restorePrevious(signo, info, context);
}

int guard(const void* data, std::size_t size) {
  static std::mutex slots;
  const std::lock_guard<std::mutex> lock(slots);
  static bool installed = false;
  if (!installed) {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed = ::sigaction(SIGBUS, &action, &previousAction) == 0;
    if (!installed) return -1;
  }
  // The end is in place before the begin makes the slot visible to the
  // handler; a slot is given up by clearing its begin before the unmapping.
  for (int i = 0; i < kGuardSlots; ++i) {
    if (guarded[i].begin.load(std::memory_order_acquire) != 0) continue;
    guarded[i].cut.store(false, std::memory_order_relaxed);
    guarded[i].end.store(reinterpret_cast<std::uintptr_t>(data) + size, std::memory_order_relaxed);
    guarded[i].begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
    return i;
  }
  return -1;  // more mappings at once than slots: this one is read unguarded
}

}  // namespace

MappedFile::~MappedFile() {
  if (guardSlot_ >= 0) guarded[guardSlot_].begin.store(0, std::memory_order_release);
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
  guardSlot_ = guard(mapping_, size_);
  return true;
}

void MappedFile::drop(std::size_t from, std::size_t to) const {
  if (!mapping_) return;
  static const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t begin = (from + kPage - 1) / kPage * kPage;
  const std::size_t end = std::min(to, size_) / kPage * kPage;
  if (begin < end) ::madvise(static_cast<char*>(mapping_) + begin, end - begin, MADV_DONTNEED);
}

void MappedFile::mapAhead(std::size_t from, std::size_t to) const {
#if defined(MADV_POPULATE_READ)
  if (!mapping_) return;
  static const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t begin = from / kPage * kPage;
  const std::size_t end = std::min(to, size_);
  // A kernel without it, or a file cut short meanwhile, answers an error:
  // the pages then come one fault at a time, as without the hint.
  if (begin < end) ::madvise(static_cast<char*>(mapping_) + begin, end - begin, MADV_POPULATE_READ);
#else
  (void)from;
  (void)to;
#endif
}

bool MappedFile::cutShort() const {
  return guardSlot_ >= 0 && guarded[guardSlot_].cut.load(std::memory_order_acquire);
}

}  // namespace ov
