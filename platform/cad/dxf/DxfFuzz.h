// The fuzz harness of the DXF readers: one entry per layer, each taking any
// bytes and never throwing or crashing. The tests run it on the seed files
// and on mutated copies of them; a fuzzing engine can call it the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

// Reads every group of the bytes. Returns the number of groups read.
std::size_t dxfFuzzTags(const std::uint8_t* data, std::size_t size);

// Reads the bytes as a drawing; when that succeeds, writes the drawing and
// reads the result again, which must succeed without an error (a drawing
// this library wrote is always readable). Returns false only when that
// second read fails: a fault of this library, not of the input.
bool dxfFuzzDrawing(const std::uint8_t* data, std::size_t size);

}  // namespace ov
