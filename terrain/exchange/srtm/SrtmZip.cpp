/*
 * Reads the first entry of a zip archive through minizip, with callbacks that serve minizip from a
 * memory buffer instead of a file. FirstEntry opens archive and entry in its constructor, and its
 * open state tells the two public functions whether a read may follow. The declared size is
 * checked before anything is inflated, and bytes are returned only after the end of the entry and
 * its CRC are confirmed.
 */
#include "terrain/exchange/srtm/SrtmZip.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

#include "terrain/exchange/srtm/SrtmTile.h"

namespace ov::terrain {
namespace {

// minizip's file functions over a buffer in memory.
struct MemoryArchive {
  // A view, not a copy: the caller's buffer must outlive the FirstEntry built on it.
  std::string_view bytes;
  std::size_t position = 0;
};

// Hands the opaque pointer back as the stream, so each later callback gets the MemoryArchive; the
// file name is ignored.
voidpf ZCALLBACK memory_open(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK memory_read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* archive = static_cast<MemoryArchive*>(stream);
  // Cannot wrap below zero, because memory_seek and this function keep position at or below the
  // size. At the end the count is 0.
  const std::size_t left = archive->bytes.size() - archive->position;
  const std::size_t count = std::min<std::size_t>(size, left);
  std::memcpy(buffer, archive->bytes.data() + archive->position, count);
  archive->position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK memory_write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK memory_tell(voidpf, voidpf stream) {
  return static_cast<MemoryArchive*>(stream)->position;
}

long ZCALLBACK memory_seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* archive = static_cast<MemoryArchive*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = archive->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = archive->bytes.size();
      break;
    default:
      return -1;
  }
  // The offset is unsigned and compared with the room left after base, so base + offset cannot
  // overflow. With 100 bytes and position 90, a SEEK_CUR of 10 lands on 100 and 11 is refused.
  if (offset > archive->bytes.size() - std::min<ZPOS64_T>(base, archive->bytes.size())) return -1;
  archive->position = static_cast<std::size_t>(base + offset);
  return 0;
}

int ZCALLBACK memory_close(voidpf, voidpf) { return 0; }
int ZCALLBACK memory_error(voidpf, voidpf) { return 0; }

// Opens the archive and its first entry; closes both with the object.
class FirstEntry {
 public:
  explicit FirstEntry(std::string_view bytes) : archive_{bytes, 0} {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memory_open;
    functions.zread_file = memory_read;
    functions.zwrite_file = memory_write;
    functions.ztell64_file = memory_tell;
    functions.zseek64_file = memory_seek;
    functions.zclose_file = memory_close;
    functions.zerror_file = memory_error;
    // minizip keeps this address, which is why the class cannot be copied.
    functions.opaque = &archive_;
    zip_ = unzOpen2_64("memory", &functions);
    if (!zip_) return;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK || global.number_entry == 0) return;
    char name[256];
    if (unzGetCurrentFileInfo64(zip_, &info_, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return;
    open_ = unzOpenCurrentFilePassword(zip_, nullptr) == UNZ_OK;
  }
  ~FirstEntry() {
    // The entry is closed before the archive that it belongs to.
    if (open_) unzCloseCurrentFile(zip_);
    if (zip_) unzClose(zip_);
  }
  FirstEntry(const FirstEntry&) = delete;
  FirstEntry& operator=(const FirstEntry&) = delete;

  bool open() const { return open_; }
  ZPOS64_T declared_size() const { return info_.uncompressed_size; }

  // Reads the whole entry, at most limit bytes: none when it holds more or
  // fewer bytes than declared or its CRC fails.
  std::optional<std::string> read(std::size_t limit) {
    const ZPOS64_T declared = declared_size();
    // Checked before the allocation, so a huge declared size costs no memory.
    if (declared == 0 || declared > limit) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(declared), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - got, 1u << 20));
      const int count = unzReadCurrentFile(zip_, bytes.data() + got, chunk);
      // Zero means the data ended before the declared size, a negative count that reading or
      // inflating failed.
      if (count <= 0) return std::nullopt;
      got += static_cast<std::size_t>(count);
    }
    char probe = 0;
    if (unzReadCurrentFile(zip_, &probe, 1) != 0) return std::nullopt;
    // Cleared first, so the destructor does not close the entry again, even when the CRC fails.
    open_ = false;
    if (unzCloseCurrentFile(zip_) != UNZ_OK) return std::nullopt;  // the CRC is checked here
    return bytes;
  }

 private:
  MemoryArchive archive_;
  unzFile zip_ = nullptr;
  unz_file_info64 info_{};
  bool open_ = false;
};

}  // namespace

std::optional<std::string> zip_read_first_entry(std::string_view archive, std::size_t limit) {
  FirstEntry entry(archive);
  if (!entry.open()) return std::nullopt;
  return entry.read(limit);
}

bool zip_holds_tile(std::string_view archive) {
  FirstEntry entry(archive);
  // A wrong declared size is refused without inflating anything.
  if (!entry.open() || entry.declared_size() != kSrtmTileBytes) return false;
  return entry.read(kSrtmTileBytes).has_value();
}

}  // namespace ov::terrain
