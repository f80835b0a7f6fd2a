// Planning-symbol marks: a source entity tied to one of the product's legend
// keys in its "OVAX_LTX" extended data, or, for a hatch of the old kind (an
// anonymous block with the host's "HATCH" data), a marker block reference
// "OVAX_SSCHRAFF" that carries the key.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"

namespace ov::cityplan {

inline constexpr const char* kMarkApplication = "OVAX_LTX";
inline constexpr const char* kMarkerBlock = "OVAX_SSCHRAFF";
inline constexpr const char* kMarkerAttribute = "OVAX_SATT";
inline constexpr int kMarkerKind = 5;

class SymbolMark {
 public:
  // Kinds outside 1 to 8 are stored as 8; registers the mark's application.
  SymbolMark(int kind, const ads_name entity, const std::string& legendKey, const std::string& extra);
  bool ok() const { return ok_; }
  int kind() const { return kind_; }
  // Stores the mark on the entity, or places a marker for an old-style hatch block.
  bool store() const;

 private:
  int kind_;
  std::string legendKey_;
  std::string extra_;
  ads_name entity_ = {0, 0};
  bool ok_ = false;
};

// Marks the entity; true when the mark was stored.
bool markSymbol(int kind, const ads_name entity, const std::string& legendKey, const std::string& extra);

// A HATCH, or an INSERT of an anonymous block that starts with a LINE and
// carries "ACAD" data whose first string is "HATCH".
bool isOldStyleHatch(const ads_name entity);

struct HatchProperties {
  std::string layer;
  std::string pattern = "SOLID";
  double scale = 1.0;
  double angle = 0.0;
};
// Layer, pattern, scale and angle of a hatch or an old-style hatch block;
// false when they could not be read.
bool readHatchProperties(const ads_name entity, HatchProperties& properties);

// The marker of an old-style hatch: one "OVAX_SSCHRAFF" reference per layer,
// pattern, scale, angle and legend key.
class HatchBlockMarker {
 public:
  HatchBlockMarker(const ads_name entity, const std::string& legendKey);
  bool valid() const { return valid_; }
  // Places the marker unless one exists; the marker's validity.
  bool place();
  const std::string& application() const { return application_; }

 private:
  bool exists() const;
  bool ensureBlock() const;

  HatchProperties properties_;
  std::string application_;
  std::string legendKey_;
  bool valid_ = false;
};

}  // namespace ov::cityplan
