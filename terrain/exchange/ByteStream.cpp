/*
 * Moves bytes between callers and a C file in blocks of up to 1 MiB. A writer collects bytes and
 * passes them on when its buffer is full, so the last part reaches the file only through a call of
 * flush, whose result also covers the writes before it. A reader copies from its block, or
 * straight from the caller's memory, and fills the block again when it runs empty.
 */
#include "terrain/exchange/ByteStream.h"

#include <sys/types.h>
#include <algorithm>

namespace ov::terrain {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

ByteWriter::ByteWriter(std::FILE* file) : file_(file), buffer_(kBufferSize) {}

void ByteWriter::write(const void* bytes, std::size_t size) {
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  while (size > 0) {
    if (used_ == buffer_.size() && !flush()) return;
    const std::size_t part = std::min(size, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, from, part);
    used_ += part;
    from += part;
    size -= part;
  }
}

bool ByteWriter::flush() {
  if (!failed_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return !failed_;
}

// A file that cannot be measured or wound back keeps left_ at 0, so reads from it give nothing.
ByteReader::ByteReader(std::FILE* file) : file_(file), buffer_(kBufferSize) {
  const off_t start = ftello(file);
  if (start < 0 || fseeko(file, 0, SEEK_END) != 0) return;
  const off_t end = ftello(file);
  if (end < start || fseeko(file, start, SEEK_SET) != 0) return;
  left_ = static_cast<std::uint64_t>(end - start);
  data_ = buffer_.data();
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes)
    : data_(bytes.data()), end_(bytes.size()), left_(bytes.size()) {}

bool ByteReader::refill() {
  if (!file_ || left_ == 0) return false;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  at_ = 0;
  if (end_ == 0) left_ = 0;  // the file shrank under us
  return end_ > 0;
}

std::size_t ByteReader::read_some(void* bytes, std::size_t size) {
  auto* to = static_cast<std::uint8_t*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    if (at_ == end_ && !refill()) break;
    const std::size_t part = std::min(size - done, end_ - at_);
    std::memcpy(to + done, data_ + at_, part);
    at_ += part;
    done += part;
    // The file may have grown since it was measured; the minimum keeps left_ from wrapping below
    // 0.
    left_ -= std::min<std::uint64_t>(left_, part);
  }
  return done;
}

bool ByteReader::read(void* bytes, std::size_t size) { return read_some(bytes, size) == size; }

}  // namespace ov::terrain
