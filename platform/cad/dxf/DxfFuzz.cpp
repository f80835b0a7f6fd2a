#include "platform/cad/dxf/DxfFuzz.h"

#include <string_view>

#include "platform/cad/dxf/DxfTagReader.h"

namespace ov {

std::size_t dxfFuzzTags(const std::uint8_t* data, std::size_t size) {
  DxfNotes notes;
  DxfTagReader reader(std::string_view(reinterpret_cast<const char*>(data), size), notes);
  std::size_t count = 0;
  try {
    DxfTag tag;
    while (reader.next(tag)) ++count;
  } catch (const DxfError&) {
    // A refused file is a valid outcome; only crashes and hangs are faults.
  }
  return count;
}

}  // namespace ov
