// The image module's small file-name functions. Paths of this module may
// separate folders with "\" (settings and drawings written elsewhere) or "/"
// (files here); both count as a separator.
#pragma once

#include <string>
#include <string_view>

namespace ov::images {

// The path up to and including its last separator; the whole path when it
// has none.
std::string folderOf(std::string_view path);
// The part after the last separator without the part from its last dot on.
std::string titleOf(std::string_view path);
// The part after the last dot; the whole path when it has no dot.
std::string extensionOf(std::string_view path);
// True when the file can be opened for reading, and also when opening fails
// for any reason other than a missing file or folder (a folder, a file
// without read permission): such a name is taken, so it must not be
// overwritten unasked.
bool fileExists(std::string_view path);
// The current document's file name without the part from its last dot on.
std::string drawingBaseName();

}  // namespace ov::images
