/*
 * Builds a tile tree by mutual recursion: a definition first gets a fresh tile from its prototype
 * or reference, then its own attributes and children are laid over it. The recursion ends at a
 * primitive type; other names lead to a further definition, sought in the file before the
 * predefined ones. One Resolver serves one resolution, because its tile count, open names and
 * error text carry through the whole descent. A failure travels up as nullptr and drops the partly
 * built tree.
 */
#include "platform/cad/dcl/DclTile.h"

#include <set>
#include <utility>

namespace ov::dcl {

namespace {

struct Primitive {
  const char* name;
  TileType type;
};

constexpr Primitive kPrimitives[] = {
    {"dialog", TileType::Dialog},    {"row", TileType::Row},       {"text", TileType::Text},
    {"list_box", TileType::ListBox}, {"button", TileType::Button},
};

// The host's predefined tiles, written as a dialog file of its own.
constexpr const char* kPredefined = R"(
retirement_button : button { fixed_width = true; width = 8; }
)";

const DclFile& predefined() {
  static const DclFile file = [] {
    DclFile f;
    std::string error;
    parseDcl(kPredefined, f, error);
    return f;
  }();
  return file;
}

const Primitive* primitive(std::string_view name) {
  for (const Primitive& p : kPrimitives)
    if (name == p.name) return &p;
  return nullptr;
}

class Resolver {
 public:
  explicit Resolver(const DclFile& file) : file_(file) {}

  std::unique_ptr<Tile> resolve(const TileDef& def, int depth) {
    // Depth grows by one for a nested tile and by one more when a name leads to another
    // definition, hence twice the parser's limit: 200 still passes, 201 fails.
    if (depth > 2 * kMaxNesting) return fail(def.line, "tiles nested too deeply");
    std::unique_ptr<Tile> tile = named(def.reference ? def.name : def.prototype, def.line, depth);
    if (!tile) return nullptr;
    // The tile already holds the prototype's attributes, so assigning by name lets the use
    // override them and leaves the others inherited.
    for (const Attribute& a : def.attributes) tile->attributes[a.name] = a.value;
    if (const AttributeValue* v = tile->attribute("value")) tile->value = v->text;
    for (const TileDef& child : def.children) {
      std::unique_ptr<Tile> c = resolve(child, depth + 1);
      if (!c) return nullptr;
      tile->children.push_back(std::move(c));
    }
    return tile;
  }

  std::string error;

 private:
  std::unique_ptr<Tile> fail(int line, const std::string& what) {
    if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
    return nullptr;
  }

  // A new tile of the type the name stands for.
  std::unique_ptr<Tile> named(const std::string& name, int line, int depth) {
    // Counts lookups, not finished tiles: a retirement_button takes two, one for its own name and
    // one for button.
    if (++count_ > kMaxTiles) return fail(line, "more than " + std::to_string(kMaxTiles) + " tiles");
    if (const Primitive* p = primitive(name)) {
      auto tile = std::make_unique<Tile>();
      tile->type = p->type;
      return tile;
    }
    // Primitives were tried first, so a file cannot redefine button, but its own retirement_button
    // would hide the predefined one.
    const TileDef* def = file_.find(name);
    if (!def) def = predefined().find(name);
    if (!def) return fail(line, "tile \"" + name + "\" is not defined");
    // A name stays open only while its definition is being resolved. Siblings may therefore share
    // a definition, while a name met again inside itself is refused.
    if (!open_.insert(name).second) return fail(line, "tile \"" + name + "\" is defined in terms of itself");
    std::unique_ptr<Tile> tile = resolve(*def, depth + 1);
    open_.erase(name);
    return tile;
  }

  const DclFile& file_;
  std::set<std::string> open_;  // definitions being resolved, to catch cycles
  std::size_t count_ = 0;
};

}  // namespace

const AttributeValue* Tile::attribute(std::string_view name) const {
  const auto it = attributes.find(std::string(name));
  return it == attributes.end() ? nullptr : &it->second;
}

std::string Tile::text(std::string_view name) const {
  const AttributeValue* v = attribute(name);
  return v ? v->text : std::string();
}

bool Tile::flag(std::string_view name) const {
  const AttributeValue* v = attribute(name);
  return v && v->kind == AttributeValue::Kind::Bool && v->text == "true";
}

std::unique_ptr<Tile> resolveTile(const DclFile& file, const TileDef& def, std::string& error) {
  Resolver resolver(file);
  std::unique_ptr<Tile> tile = resolver.resolve(def, 0);
  if (!tile) error = resolver.error;
  return tile;
}

Tile* findTile(Tile& root, std::string_view key) {
  if (key.empty()) return nullptr;
  if (root.key() == key) return &root;
  for (const auto& child : root.children)
    if (Tile* t = findTile(*child, key)) return t;
  return nullptr;
}

const char* toString(TileType type) {
  for (const Primitive& p : kPrimitives)
    if (p.type == type) return p.name;
  return "tile";
}

}  // namespace ov::dcl
