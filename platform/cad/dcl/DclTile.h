// The tiles of a dialog: a definition of a dialog file resolved against
// the prototypes it names (the file's own definitions, then the host's
// predefined ones) into a tree of tiles with their attributes, ready to be
// shown. A name that is defined nowhere, or a definition built on itself,
// makes the resolution fail.
//
// The host knows these tile types: dialog, row, text, list_box, button and
// the predefined retirement_button (a button that may end the dialog).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dcl/DclParser.h"

struct ads_callback_packet;

namespace ov::dcl {

enum class TileType { Dialog, Row, Text, ListBox, Button };

struct Tile {
  TileType type = TileType::Row;
  std::map<std::string, AttributeValue> attributes;
  std::vector<std::unique_ptr<Tile>> children;

  // The state of a shown tile.
  std::string value;               // list_box: the selected line's index, "" for none
  std::vector<std::string> lines;  // list_box
  void (*action)(ads_callback_packet*) = nullptr;

  const AttributeValue* attribute(std::string_view name) const;
  // The text of an attribute, "" when the tile has none.
  std::string text(std::string_view name) const;
  // True when the attribute is the value true.
  bool flag(std::string_view name) const;
  std::string key() const { return text("key"); }
};

// A tree larger than this is refused (a damaged file must not exhaust memory
// through definitions that refer to each other many times over).
inline constexpr std::size_t kMaxTiles = 10000;

// The tile tree of the definition. nullptr with "line N: ..." in error.
std::unique_ptr<Tile> resolveTile(const DclFile& file, const TileDef& def, std::string& error);

// The first tile of the tree (depth first, the root included) with that key.
Tile* findTile(Tile& root, std::string_view key);

const char* toString(TileType type);

}  // namespace ov::dcl
