// Copying results into callers' character buffers the way the system's
// functions do: cut to the buffer, always NUL-terminated. Strings are UTF-8
// here, so a cut never ends inside a character (a cut text may therefore use
// one to three bytes less than the buffer could hold).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// The length of the longest prefix of text that has at most maxBytes bytes
// and does not end inside a UTF-8 sequence.
std::size_t utf8FitLength(std::string_view text, std::size_t maxBytes);

// Copies text into buffer (size bytes), cut to size-1 bytes, NUL-terminated.
// Returns the bytes copied (without the NUL); 0 when size is 0 or buffer null.
std::size_t copyToBuffer(std::string_view text, char* buffer, std::size_t size);

// Copies a list as consecutive NUL-terminated strings ending with one more NUL
// ("a\0b\0\0"). Returns the bytes written without the final NUL. When the list
// does not fit, it is cut inside the last string that fits partly, ends with
// two NULs and the result is size-2, as the system's list functions answer.
std::size_t copyListToBuffer(const std::vector<std::string>& items, char* buffer, std::size_t size);

}  // namespace ov
