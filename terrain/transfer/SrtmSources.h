// Where an SRTM tile comes from: the local tile folder, the FTP server
// (downloaded into that folder, kept only when whole), and the reading of a
// plain or zipped tile file into memory.
#pragma once

#include <functional>
#include <string>

#include "platform/mfc/File.h"
#include "terrain/exchange/srtm/SrtmTile.h"

class CProgressCtrl;

namespace ov::terrain {

// The local tile of that name: "<folder>\<name>.hgt.zip" when it is there,
// else "<folder>\<name>.hgt" (each '/' of the folder setting made '\');
// false when neither is.
bool srtm_find_local_tile(const std::string& name, std::string& path);

// Downloads "<name>.hgt.zip" from the FTP folder into the local folder
// ("%s/%s"), with a message box for each failure and "Download
// fehlgeschlagen" after it. The file is stored only when all announced
// bytes came and its first entry is a whole tile. 1 when stored (path set),
// 0 otherwise.
int srtm_ftp_download(const std::string& name, std::string& path, ULONGLONG* size = nullptr,
                      CProgressCtrl* progress = nullptr);

// Finds the tile of lat, lon locally or downloads it; status receives the
// texts the user sees meanwhile. The path of the tile, or empty (after
// "Datei konnte nicht gefunden werden.").
std::string srtm_obtain_tile(int lat, int lon, const std::function<void(const std::string&)>& status,
                             CProgressCtrl* progress);

// Reads a tile file (a path containing ".zip" as a zip archive's first
// entry) into the tile: 1 with the heights in memory, 0 when the file
// cannot be opened (status 1) or holds no whole tile.
int srtm_read_tile(SrtmTile& tile, const std::string& path);

}  // namespace ov::terrain
