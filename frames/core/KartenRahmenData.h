// The map-frame template: designation, information text, viewport, map
// area, raster, outer border, coordinate texts and layout name.
#pragma once

#include <string>

#include "frames/core/MapCornerData.h"
#include "frames/core/MapParts.h"

class CKartenRahmenData : public CObject {
 public:
  CKartenRahmenData() = default;
  CKartenRahmenData(const CKartenRahmenData&) = default;
  CKartenRahmenData& operator=(const CKartenRahmenData&) = default;
  bool operator==(const CKartenRahmenData& other) const;
  bool operator!=(const CKartenRahmenData& other) const { return !(*this == other); }

  // Designation, information text, layout name (older files: "Layout1"),
  // map area, outer border, raster, coordinate texts, viewport.
  void Serialize(CArchive& ar) override;

  std::string designation;
  std::string information;
  CViewPortData viewport;
  CMapCornerData mapArea;
  CMapRasterData raster;
  CMapExternBorderData externBorder;
  CMapTextData texts;
  std::string layoutName;
};
