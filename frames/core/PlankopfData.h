// The title block and the north arrow of a plan frame: block drawings
// inserted near the lower right sheet corner at an offset (x leftwards from
// the right edge, y upwards from the bottom edge), with a block scale, layer
// key and colour. The pick flags ask the builder for an interactive move
// (offset) or turn (north-arrow angle); the dialog sets them around one call.
#pragma once

#include <cstdint>
#include <string>

#include "frames/core/FrameGeometry.h"

class CPlankopfData : public CObject {
 public:
  CPlankopfData() = default;
  CPlankopfData(const CPlankopfData& other) : CObject() { *this = other; }
  // Copies everything but the pick-offset request flag.
  CPlankopfData& operator=(const CPlankopfData& other);
  // Enable, colour, scale, offset (within 1e-9), block file and layer key.
  bool operator==(const CPlankopfData& other) const;
  bool operator!=(const CPlankopfData& other) const { return !(*this == other); }

  // Width and height from the extents of the block drawing (unchanged when
  // the file does not open).
  void ReadBlockExtents();
  // True when the block file opens as a side drawing.
  bool CanReadBlockFile() const;
  CPoint2D GetScaledSize() const { return {width * scale, height * scale}; }

  void Serialize(CArchive& ar) override;

  CPoint2D offset;
  std::string auxText;
  std::int32_t enable = 0;
  std::string blockFile;
  double width = 0;
  double height = 0;
  double scale = 1.0;
  std::string layerKey;
  CColorData color;
  std::int32_t pickOffset = 0;
};

class CNordPfeilData : public CPlankopfData {
 public:
  CNordPfeilData() = default;
  CNordPfeilData(const CNordPfeilData& other) : CPlankopfData(other) { *this = other; }
  CNordPfeilData& operator=(const CNordPfeilData& other);
  bool operator==(const CNordPfeilData& other) const;
  bool operator!=(const CNordPfeilData& other) const { return !(*this == other); }

  // The title-block part, then the angle; the pick-angle flag is 0 after.
  void Serialize(CArchive& ar) override;

  double angle = 0;
  std::int32_t pickAngle = 0;
};
