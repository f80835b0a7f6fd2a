// The fuzz entry of the description-file reader: any bytes, never a crash
// or a hang; every record it keeps has a valid name and topic.
#pragma once

#include <cstddef>
#include <cstdint>

bool descriptionFileFuzz(const std::uint8_t* data, std::size_t size);
