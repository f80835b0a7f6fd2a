// Simulated outside programs. A program file is a peer when its first line
// is the peer marker:
//   OV-PEER NAME VERSION [SWITCH]...
// NAME names the simulation that runs it inside this process (registered by
// the peer's library), VERSION is its file version "a.b[.c[.d]]", and the
// switches change its behaviour (each peer documents its own). Only peer
// files carry version information here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ov {

inline constexpr std::string_view kPeerMarker = "OV-PEER";

struct PeerFile {
  std::string path;  // the file on disk
  std::string name;
  std::array<WORD, 4> version{};
  std::vector<std::string> switches;
  // Whether a switch is given (letter case ignored).
  bool has(std::string_view name) const;
};

// The marker line of the file at path (Windows or native form), or nothing
// when the file is missing or no peer file.
std::optional<PeerFile> readPeerFile(std::string_view path);

}  // namespace ov
