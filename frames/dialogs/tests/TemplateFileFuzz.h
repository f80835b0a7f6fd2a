// The fuzz entries of the template-file readers (.pvd plan templates, .mvd
// map templates): each takes any bytes and never throws, crashes or hangs.
// What a reader takes from the bytes is written again and must read back
// the same. The tests run them on seed files and damaged copies; a fuzzing
// engine can call them the same way.
#pragma once

#include <cstddef>
#include <cstdint>

// False only when records that were read do not survive being written and
// read again: a fault of this code, not of the input.
bool planTemplateFileFuzz(const std::uint8_t* data, std::size_t size);
bool mapTemplateFileFuzz(const std::uint8_t* data, std::size_t size);
