// The built-in catalogue of standard road cross-sections: area types, each
// with road types, each made of strips on both sides of the axis (strip 0
// of each side is half the carriageway). Slides and section drawings are
// files in the user's library folder, one sub-folder per area type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trf {

struct cCrSectStrip {
  int kind = 0;  // 1 carriageway, 2 parking, 3 verge/green, 4 paved, 5 cycle path, 6 footway
  double width = 0.0;
  double defaultWidth = 0.0;
};

class cCrSectRoad {
 public:
  cCrSectRoad(int id, std::string name, std::string slideFile, std::string blockFile);
  void AddLeftStrip(int kind, double width, double defaultWidth);
  void AddRightStrip(int kind, double width, double defaultWidth);
  void ResetWidths();

  int Id() const { return id_; }
  const std::string& Name() const { return name_; }
  std::string GetSlideFile() const { return slideFile_; }
  std::string GetBlockFile() const { return blockFile_; }
  std::vector<cCrSectStrip>& Left() { return left_; }
  std::vector<cCrSectStrip>& Right() { return right_; }
  const std::vector<cCrSectStrip>& Left() const { return left_; }
  const std::vector<cCrSectStrip>& Right() const { return right_; }

 private:
  int id_;
  std::string name_;
  std::string slideFile_;
  std::string blockFile_;
  std::vector<cCrSectStrip> left_;
  std::vector<cCrSectStrip> right_;
};

class cCrSectArea {
 public:
  cCrSectArea(int id, std::string name) : id_(id), name_(std::move(name)) {}
  cCrSectRoad& AddRoad(int id, std::string name, std::string slideFile, std::string blockFile);
  void ResetWidths();

  int Id() const { return id_; }
  const std::string& Name() const { return name_; }
  std::vector<cCrSectRoad>& Roads() { return roads_; }
  const std::vector<cCrSectRoad>& Roads() const { return roads_; }

 private:
  int id_;
  std::string name_;
  std::vector<cCrSectRoad> roads_;
};

// Positions are unsigned and count from 0; a position outside its list (a
// negative number passed as unsigned too) gives the neutral answer and
// changes nothing.
class cCrSectCatalog {
 public:
  void Fill();
  void Clear() { areas_.clear(); }

  std::uint32_t GetAreaCount() const { return static_cast<std::uint32_t>(areas_.size()); }
  bool GetAreaName(std::string& name, std::uint32_t area) const;
  std::uint32_t GetRoadCount(std::uint32_t area) const;
  bool GetRoadName(std::string& name, std::uint32_t area, std::uint32_t road) const;
  std::uint32_t GetLeftStripCount(std::uint32_t area, std::uint32_t road) const;
  std::uint32_t GetRightStripCount(std::uint32_t area, std::uint32_t road) const;
  double GetLeftStripWidth(std::uint32_t area, std::uint32_t road, std::uint32_t strip) const;
  double GetRightStripWidth(std::uint32_t area, std::uint32_t road, std::uint32_t strip) const;
  int GetLeftStripKind(std::uint32_t area, std::uint32_t road, std::uint32_t strip) const;
  int GetRightStripKind(std::uint32_t area, std::uint32_t road, std::uint32_t strip) const;
  bool SetLeftStripWidth(std::uint32_t area, std::uint32_t road, std::uint32_t strip, double width);
  bool SetRightStripWidth(std::uint32_t area, std::uint32_t road, std::uint32_t strip, double width);
  void ResetWidths();

  // <folder>\<area>\<slide file>, only when that file exists.
  bool GetSlidePath(std::string& path, std::uint32_t area, std::uint32_t road,
                    const std::string& folder) const;
  // <folder>\<area>\<block file> whenever area and road exist; whether the file exists.
  bool GetBlockPath(std::string& path, std::uint32_t area, std::uint32_t road,
                    const std::string& folder) const;
  // The name of the road type's section block, defined in the working drawing
  // (read from its drawing file when the drawing lacks it). Failures are
  // reported in an error box.
  bool PrepareBlock(std::string& blockName, std::uint32_t area, std::uint32_t road,
                    const std::string& folder) const;

  cCrSectArea& AddArea(int id, std::string name);

 private:
  const cCrSectRoad* road(std::uint32_t area, std::uint32_t road) const;
  cCrSectRoad* road(std::uint32_t area, std::uint32_t road);
  const cCrSectStrip* strip(std::uint32_t area, std::uint32_t road, std::uint32_t strip, bool left) const;

  std::vector<cCrSectArea> areas_;
};

}  // namespace trf
