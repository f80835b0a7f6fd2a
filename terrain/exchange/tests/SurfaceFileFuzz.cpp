#include "terrain/exchange/tests/SurfaceFileFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "terrain/exchange/SurfaceFile.h"

namespace ov::terrain {
namespace {

// The bytes write_surface_stream gives for the surface.
std::string written(const DtmSurface& surface) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (!memory) return {};
  TinLog log;
  write_surface_stream(surface, memory, "01/02/03", log);
  std::fclose(memory);
  std::string bytes(data, size);
  std::free(data);
  return bytes;
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool surface_file_fuzz(const std::uint8_t* data, std::size_t size) {
  DtmSurface surface;
  TinLog log;
  if (!read_surface_bytes(surface, {data, size}, "fuzz", log)) return true;
  // What was read is a surface this code writes and reads back as it was.
  const std::string first = written(surface);
  DtmSurface again;
  if (!read_surface_bytes(again, as_bytes(first), "fuzz", log)) return false;
  surface_text(again, 3);
  return written(again) == first;
}

}  // namespace ov::terrain
