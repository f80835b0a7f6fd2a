// Surface files on disk: writing a surface's file and its text listing,
// reading a file into a surface (a referenced surface's data, an import),
// and reading a file's header for the import dialog. The format itself is
// in terrain/exchange; here the files are opened and the messages shown.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Tells the user that the surface file the surface refers to is not there
// ("Dateibezug %s nicht gefunden").
void report_missing_surface_file(const char* path);

// Writes the surface's file (its parts as loaded) dated today; the surface
// does not change. False, with a message, when the file cannot be created
// or a write fails (the broken file is removed).
bool write_surface_file(DtmSurface& surface, const char* path);

// Reads the file into the surface (null: a message, no read). On failure
// the surface is unchanged. With `header`, that holds the 1000 header bytes
// and 1000 zeros.
bool read_surface_file(DtmSurface* surface, const char* path, std::vector<std::uint8_t>* header = nullptr);

// The first 892 bytes of the file; false when it cannot be opened (with a
// message box) or is shorter.
bool read_surface_file_header(const char* path, std::vector<std::uint8_t>& buffer);

// Loads the current surface's points, lines and triangles and writes their
// listing with LUPREC decimals in text mode; false when the file cannot be
// created (nothing is written).
bool write_surface_text(const char* path);

}  // namespace ov::terrain
