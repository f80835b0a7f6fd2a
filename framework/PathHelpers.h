// Parts of a file path, split the way the platform's path splitter splits
// them (drive, folder, name, extension; either separator).
#pragma once

#include <string>
#include <string_view>

// Drive, folder and file name without the extension.
std::string pathWithoutExt(std::string_view path);
// File name with extension.
std::string fileNameExt(std::string_view path);
// Extension without its dot.
std::string fileExt(std::string_view path);
// Drive and folder with the trailing separator; empty when the path has neither.
std::string driveDir(std::string_view path);
// The working directory joined with name; "C:\" and name when the working
// directory cannot be read.
std::string cwdPath(std::string_view name);
