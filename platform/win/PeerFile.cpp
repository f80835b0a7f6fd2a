/*
 * Parses the first line of a program file into a PeerFile. The path is first resolved to a regular
 * file on disk, then marker, name and version are read, and the remaining words become switches. A
 * failed step returns nothing, so no half-filled result gets out.
 */
#include "platform/win/PeerFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

namespace ov {

bool PeerFile::has(std::string_view name) const {
  for (const std::string& s : switches)
    if (utf8EqualNoCase(s, name)) return true;
  return false;
}

std::optional<PeerFile> readPeerFile(std::string_view path) {
  const auto real = findPathNoCase(nativePath(path));
  if (!real || !isRegularFile(*real)) return std::nullopt;
  std::ifstream in(*real, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  // Binary mode can leave the '\r' of a CRLF line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream words(line);
  std::string marker, version;
  PeerFile peer;
  if (!(words >> marker >> peer.name >> version) || marker != kPeerMarker) return std::nullopt;
  std::size_t part = 0;
  // Parts not given stay 0, so "1.2" gives 1, 2, 0, 0.
  for (std::string_view rest = version; !rest.empty() && part < 4; ++part) {
    const std::size_t dot = rest.find('.');
    const std::string_view number = rest.substr(0, dot);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The end check refuses "3b", which from_chars alone reads as 3.
    if (ec != std::errc() || end != number.data() + number.size() || value > 0xFFFF) return std::nullopt;
    peer.version[part] = static_cast<WORD>(value);
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  for (std::string word; words >> word;) peer.switches.push_back(word);
  peer.path = *real;
  return peer;
}

}  // namespace ov
