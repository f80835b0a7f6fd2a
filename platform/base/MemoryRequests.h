// What a program asked for when memory ran out. A std::bad_alloc says only
// that a request failed; a user told "not enough memory" wants to know how
// much was asked, to tell a slightly too small machine from a request no
// machine could meet. The program's operator new and the large-block
// allocators note the size of every request they cannot meet here.
#pragma once

#include <cstddef>
#include <string>

namespace ov {

// The size in bytes of this thread's last memory request that could not be
// met since the last clear, or 0 when none failed (or when the program's
// operator new is the sanitizer's, which ends the program instead).
std::size_t refusedMemoryRequest();
void noteRefusedMemoryRequest(std::size_t bytes);
void clearRefusedMemoryRequest();

// True where the program's operator new notes what it refuses (it is the
// sanitizer's own allocator in a sanitizer build, which does not).
bool operatorNewNotesRefusals();

// A size in the units a user reads: "512 Byte", "3,5 KB", "640 MB",
// "12 GB" (units of 1024; one decimal below 10, with a decimal comma).
std::string memorySizeText(std::size_t bytes);

}  // namespace ov
