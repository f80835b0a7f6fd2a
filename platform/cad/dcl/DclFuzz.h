// The fuzz harness of the dialog-file reader: any bytes are read as a
// dialog file and, when they parse, every definition is resolved into its
// tiles. It never throws or crashes; the tests run it on good files and on
// damaged copies of them, and a fuzzing engine can call it the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ov::dcl {

// The number of definitions that resolved (0 when the bytes do not parse).
std::size_t dclFuzz(const std::uint8_t* data, std::size_t size);

}  // namespace ov::dcl
