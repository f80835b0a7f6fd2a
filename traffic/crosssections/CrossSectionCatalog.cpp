/*
 * Holds the table of standard cross-sections in memory, with strip widths that can be changed and
 * put back, and turns a chosen road type into a slide path or a block in the working drawing. Fill
 * builds the tree of areas, roads and strips through the Add methods and has to run before lookups
 * can find anything. road() and strip() turn positions into pointers, do the bounds checks and
 * give null outside a list; the readers and setters for roads and strips build on them. Area and
 * file names also form the library paths, and PrepareBlock derives the block name from them.
 */
#include "traffic/crosssections/CrossSectionCatalog.h"

#include <memory>

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/FileSystem.h"
#include "traffic/TrafficTexts.h"

namespace trf {

// The strings come by value and are moved into place. Both strip lists start empty; Fill appends
// to them through the reference that AddRoad returns.
cCrSectRoad::cCrSectRoad(int id, std::string name, std::string slideFile, std::string blockFile)
    : id_(id), name_(std::move(name)), slideFile_(std::move(slideFile)), blockFile_(std::move(blockFile)) {}

// Appends at the end, so the order of the calls fixes the position by which the width and kind
// lookups find the strip. The first call for a side therefore has to be the half carriageway.
void cCrSectRoad::AddLeftStrip(int kind, double width, double defaultWidth) {
  left_.push_back({kind, width, defaultWidth});
}

// Positions on this side count separately from the left, and the lists may differ in length: HSS3
// in Dorfgebiet has four strips on the left and five on the right.
void cCrSectRoad::AddRightStrip(int kind, double width, double defaultWidth) {
  right_.push_back({kind, width, defaultWidth});
}

// Copies the default over the current width in place. The lists keep their size, so pointers from
// road() and strip() stay valid across a reset.
void cCrSectRoad::ResetWidths() {
  for (cCrSectStrip& s : left_) s.width = s.defaultWidth;
  for (cCrSectStrip& s : right_) s.width = s.defaultWidth;
}

// The reference points into roads_, and the next AddRoad on the same area may move that storage.
// Add the strips of this road through it and let it go before adding another road.
cCrSectRoad& cCrSectArea::AddRoad(int id, std::string name, std::string slideFile, std::string blockFile) {
  return roads_.emplace_back(id, std::move(name), std::move(slideFile), std::move(blockFile));
}

void cCrSectArea::ResetWidths() {
  for (cCrSectRoad& r : roads_) r.ResetWidths();
}

// The same rule one level up: a further AddArea may move the areas, so finish one area before
// starting the next. The nested blocks in Fill end each reference in time.
cCrSectArea& cCrSectCatalog::AddArea(int id, std::string name) {
  return areas_.emplace_back(id, std::move(name));
}

// Positions follow the order of the calls here, and the dialog keeps its selection by position, so
// an entry inserted in the middle shifts the meaning of positions already held. The ids match the
// positions, but the lookups do not use them. Width and default are equal in each row, so a fresh
// table equals a reset one. No side has more than five strips; the dialog offers one middle width
// field and four on either side of it.
void cCrSectCatalog::Fill() {
  // Without this a second Fill would append the areas again. It also drops changed widths and
  // invalidates pointers taken from the old tree.
  areas_.clear();
  {
    // The area name is also the library sub-folder and the first part of the block name, so a new
    // spelling needs the folder renamed as well. Dorfgebiet with AW1 leads to Dorfgebiet\AW1.SLD
    // and the block Dorfgebiet_AW1.
    cCrSectArea& area = AddArea(0, "Dorfgebiet");
    {
      cCrSectRoad& road = area.AddRoad(0, "Anliegerweg (AW1)", "AW1.SLD", "AW1.DWG");
      // Each side holds half the carriageway: 2.375 + 2.375 gives a full width of 4.75.
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddRightStrip(1, 2.375, 2.375);
    }
    {
      cCrSectRoad& road = area.AddRoad(1, "Anliegerweg (AW2)", "AW2.SLD", "AW2.DWG");
      road.AddLeftStrip(1, 1.5, 1.5);
      road.AddRightStrip(1, 1.5, 1.5);
    }
    {
      // The sides need not be equal: 2 + 2.5 = 4.5 on the left, 2 + 2.25 = 4.25 on the right. The
      // axis is the middle of the carriageway, not of the whole section.
      cCrSectRoad& road = area.AddRoad(2, "Anliegerstr. (AS3)", "AS3.SLD", "AS3.DWG");
      road.AddLeftStrip(1, 2, 2);
      road.AddLeftStrip(5, 2.5, 2.5);
      road.AddRightStrip(1, 2, 2);
      road.AddRightStrip(5, 2.25, 2.25);
    }
    {
      cCrSectRoad& road = area.AddRoad(3, "Sammelstr. (SS2)", "SS2.SLD", "SS2.DWG");
      road.AddLeftStrip(1, 2.75, 2.75);
      road.AddLeftStrip(2, 2, 2);
      road.AddRightStrip(1, 2.75, 2.75);
      road.AddRightStrip(2, 2.25, 2.25);
    }
    {
      // Different strip counts with equal totals: left 3.25 + 2.75 + 2 + 1.75 = 9.75, right 3.25 +
      // 2 + 0.75 + 2 + 1.75 = 9.75.
      cCrSectRoad& road = area.AddRoad(4, "Hauptsammelstr. (HSS3)", "HSS3.SLD", "HSS3.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.75, 2.75);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(3, 2, 2);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
  }
  {
    cCrSectArea& area = AddArea(1, "Freizeit");
    {
      cCrSectRoad& road = area.AddRoad(0, "Anliegerweg (AW1)", "AW1.SLD", "AW1.DWG");
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddRightStrip(1, 2.375, 2.375);
    }
    {
      cCrSectRoad& road = area.AddRoad(1, "Anliegerweg (AW2)", "AW2.SLD", "AW2.DWG");
      road.AddLeftStrip(1, 1.5, 1.5);
      road.AddRightStrip(1, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(2, "Anliegerstr. (AS3)", "AS3.SLD", "AS3.DWG");
      road.AddLeftStrip(1, 2, 2);
      road.AddLeftStrip(5, 2.5, 2.5);
      road.AddRightStrip(1, 2, 2);
      road.AddRightStrip(5, 2.25, 2.25);
    }
    {
      cCrSectRoad& road = area.AddRoad(3, "Anliegerstr. (AS4)", "AS4.SLD", "AS4.DWG");
      road.AddLeftStrip(1, 1.5, 1.5);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 1.5, 1.5);
      road.AddRightStrip(2, 1.75, 1.75);
      road.AddRightStrip(5, 1.5, 1.5);
    }
  }
  {
    cCrSectArea& area = AddArea(2, "Industrie_Gewerbe");
    {
      cCrSectRoad& road = area.AddRoad(0, "Anliegerstr. (AS1)", "AS1.SLD", "AS1.DWG");
      road.AddLeftStrip(1, 2.75, 2.75);
      road.AddLeftStrip(3, 2.5, 2.5);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.5, 1.5);
      // Parking comes last on this side but at position 1 on the right. Beyond strip 0 a kind has
      // no fixed position, so read the kind of a strip instead of deducing it from its index.
      road.AddLeftStrip(2, 5, 5);
      road.AddRightStrip(1, 2.75, 2.75);
      road.AddRightStrip(2, 2.5, 2.5);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(1, "Hauptsammelstr. (HSS1)", "HSS1.SLD", "HSS1.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.5, 2.5);
      road.AddLeftStrip(6, 0.75, 0.75);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.5, 1.5);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(2, 2.5, 2.5);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(2, "Hauptsammelstr. (HSS1_2)", "HSS1_2.SLD", "HSS1_2.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.5, 2.5);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.5, 1.5);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(3, 2.5, 2.5);
      road.AddRightStrip(5, 2.5, 2.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(3, "Sammelstr. (SS1)", "SS1.SLD", "SS1.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.5, 2.5);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.5, 1.5);
      road.AddLeftStrip(2, 5, 5);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(2, 2.5, 2.5);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.5, 1.5);
    }
  }
  {
    cCrSectArea& area = AddArea(3, "Stadtkern_Altbebauung");
    {
      // Underscores in area and file names are harmless to the block name, here
      // Stadtkern_Altbebauung_AW1_1, because it is only joined and compared, not split again.
      cCrSectRoad& road = area.AddRoad(0, "Anliegerweg (AW1_1)", "AW1_1.SLD", "AW1_1.DWG");
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddRightStrip(1, 2.375, 2.375);
    }
    {
      cCrSectRoad& road = area.AddRoad(1, "Anliegerweg (AW1_2)", "AW1_2.SLD", "AW1_2.DWG");
      road.AddLeftStrip(1, 1.5, 1.5);
      road.AddRightStrip(1, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(2, "Anliegerstr. (AS2)", "AS2.SLD", "AS2.DWG");
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddLeftStrip(2, 4.3, 4.3);
      road.AddLeftStrip(5, 2.25, 2.25);
      road.AddRightStrip(1, 2.375, 2.375);
      road.AddRightStrip(2, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
    {
      cCrSectRoad& road = area.AddRoad(3, "Anliegerstr. (AS3_1)", "AS3_1.SLD", "AS3_1.DWG");
      road.AddLeftStrip(1, 2, 2);
      road.AddLeftStrip(2, 4.3, 4.3);
      road.AddLeftStrip(5, 2.25, 2.25);
      road.AddRightStrip(1, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
    {
      cCrSectRoad& road = area.AddRoad(4, "Anliegerstr. (AS4)", "AS4.SLD", "AS4.DWG");
      road.AddLeftStrip(1, 1.5, 1.5);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 1.5, 1.5);
      road.AddRightStrip(2, 1.75, 1.75);
      road.AddRightStrip(5, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(5, "Sammelstr. (SS2)", "SS2.SLD", "SS2.DWG");
      road.AddLeftStrip(1, 2.75, 2.75);
      road.AddLeftStrip(2, 2, 2);
      road.AddRightStrip(1, 2.75, 2.75);
      road.AddRightStrip(2, 2.25, 2.25);
    }
    {
      cCrSectRoad& road = area.AddRoad(6, "Hauptsammelstr. (HSS3)", "HSS3.SLD", "HSS3.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.75, 2.75);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(3, 2, 2);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
  }
  {
    cCrSectArea& area = AddArea(4, "Stadtkern");
    {
      cCrSectRoad& road = area.AddRoad(0, "Anliegerstr. (AS2)", "AS2.SLD", "AS2.DWG");
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddLeftStrip(2, 4.3, 4.3);
      road.AddLeftStrip(5, 2.25, 2.25);
      road.AddRightStrip(1, 2.375, 2.375);
      road.AddRightStrip(2, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
    {
      // Shares its name and file names with AS3 in Dorfgebiet but has other strips: 2 + 1.5 on the
      // left, 2 + 2 on the right. The sub-folder keeps the files apart, the area prefix the
      // blocks: Dorfgebiet_AS3 and Stadtkern_AS3.
      cCrSectRoad& road = area.AddRoad(1, "Anliegerstr. (AS3)", "AS3.SLD", "AS3.DWG");
      road.AddLeftStrip(1, 2, 2);
      road.AddLeftStrip(5, 1.5, 1.5);
      road.AddRightStrip(1, 2, 2);
      road.AddRightStrip(2, 2, 2);
    }
    {
      cCrSectRoad& road = area.AddRoad(2, "Sammelstr. (SS2)", "SS2.SLD", "SS2.DWG");
      road.AddLeftStrip(1, 2.75, 2.75);
      road.AddLeftStrip(2, 2, 2);
      road.AddRightStrip(1, 2.75, 2.75);
      road.AddRightStrip(2, 2.25, 2.25);
    }
    {
      cCrSectRoad& road = area.AddRoad(3, "Hauptsammelstr. (HSS3)", "HSS3.SLD", "HSS3.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.75, 2.75);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(3, 2, 2);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
  }
  {
    cCrSectArea& area = AddArea(5, "Wohnrand");
    {
      // In this area the drawing names end in an extra "a" and the slide names do not, so neither
      // file name can be derived from the other. The block here becomes Wohnrand_AW1a.
      cCrSectRoad& road = area.AddRoad(0, "Anliegerweg (AW1)", "AW1.SLD", "AW1a.DWG");
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddRightStrip(1, 2.375, 2.375);
    }
    {
      cCrSectRoad& road = area.AddRoad(1, "Anliegerstr. (AS2)", "AS2.SLD", "AS2a.DWG");
      road.AddLeftStrip(1, 2.375, 2.375);
      road.AddLeftStrip(2, 4.3, 4.3);
      road.AddLeftStrip(5, 2.25, 2.25);
      road.AddRightStrip(1, 2.375, 2.375);
      road.AddRightStrip(2, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
    {
      cCrSectRoad& road = area.AddRoad(2, "Anliegerstr. (AS3)", "AS3.SLD", "AS3a.DWG");
      road.AddLeftStrip(1, 2, 2);
      road.AddLeftStrip(5, 2.5, 2.5);
      road.AddRightStrip(1, 2, 2);
      road.AddRightStrip(5, 2.25, 2.25);
    }
    {
      cCrSectRoad& road = area.AddRoad(3, "Anliegerstr. (AS4)", "AS4.SLD", "AS4a.DWG");
      road.AddLeftStrip(1, 1.5, 1.5);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 1.5, 1.5);
      road.AddRightStrip(2, 1.75, 1.75);
      road.AddRightStrip(5, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(4, "Sammelstr. (SS2_1)", "SS2_1.SLD", "SS2_1a.DWG");
      road.AddLeftStrip(1, 2, 2);
      road.AddLeftStrip(6, 1.25, 1.25);
      road.AddLeftStrip(3, 2.5, 2.5);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 2, 2);
      road.AddRightStrip(6, 1.25, 1.25);
      road.AddRightStrip(2, 2.5, 2.5);
      road.AddRightStrip(5, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(5, "Hauptsammelstr. (HSS1)", "HSS1.SLD", "HSS1a.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.5, 2.5);
      road.AddLeftStrip(6, 0.75, 0.75);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.5, 1.5);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(2, 2.5, 2.5);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.5, 1.5);
    }
    {
      cCrSectRoad& road = area.AddRoad(6, "Hauptsammelstr. (HSS3)", "HSS3.SLD", "HSS3a.DWG");
      road.AddLeftStrip(1, 3.25, 3.25);
      road.AddLeftStrip(3, 2.75, 2.75);
      road.AddLeftStrip(4, 2, 2);
      road.AddLeftStrip(5, 1.75, 1.75);
      road.AddRightStrip(1, 3.25, 3.25);
      road.AddRightStrip(3, 2, 2);
      road.AddRightStrip(6, 0.75, 0.75);
      road.AddRightStrip(4, 2, 2);
      road.AddRightStrip(5, 1.75, 1.75);
    }
  }
}

// The area is checked before it is indexed, and the road against that area's own list. A combo
// without a selection yields -1, which arrives as 4294967295 and fails the first test. The pointer
// holds until Fill, Clear or an Add call changes the lists.
const cCrSectRoad* cCrSectCatalog::road(std::uint32_t area, std::uint32_t road) const {
  if (area >= areas_.size()) return nullptr;
  const cCrSectArea& a = areas_[area];
  return road < a.Roads().size() ? &a.Roads()[road] : nullptr;
}

// Keeps the bounds checks in one place. The static_cast selects the const overload; without it
// this method would call itself without end.
cCrSectRoad* cCrSectCatalog::road(std::uint32_t area, std::uint32_t r) {
  return const_cast<cCrSectRoad*>(static_cast<const cCrSectCatalog*>(this)->road(area, r));
}

const cCrSectStrip* cCrSectCatalog::strip(std::uint32_t area, std::uint32_t r, std::uint32_t s,
                                          bool left) const {
  const cCrSectRoad* found = road(area, r);
  if (!found) return nullptr;
  const std::vector<cCrSectStrip>& strips = left ? found->Left() : found->Right();
  return s < strips.size() ? &strips[s] : nullptr;
}

// The name is written on success only, so the caller's text survives a false; GetRoadName works
// the same way.
bool cCrSectCatalog::GetAreaName(std::string& name, std::uint32_t area) const {
  if (area >= areas_.size()) return false;
  name = areas_[area].Name();
  return true;
}

// The 0 for an unknown area makes a loop over its roads, such as the one in fillRoadCombo, do
// nothing.
std::uint32_t cCrSectCatalog::GetRoadCount(std::uint32_t area) const {
  return area < areas_.size() ? static_cast<std::uint32_t>(areas_[area].Roads().size()) : 0;
}

bool cCrSectCatalog::GetRoadName(std::string& name, std::uint32_t area, std::uint32_t r) const {
  const cCrSectRoad* found = road(area, r);
  if (!found) return false;
  name = found->Name();
  return true;
}

// The count includes the carriageway strip: 4 for the left of HSS3 means three strips beside it.
std::uint32_t cCrSectCatalog::GetLeftStripCount(std::uint32_t area, std::uint32_t r) const {
  const cCrSectRoad* found = road(area, r);
  return found ? static_cast<std::uint32_t>(found->Left().size()) : 0;
}

std::uint32_t cCrSectCatalog::GetRightStripCount(std::uint32_t area, std::uint32_t r) const {
  const cCrSectRoad* found = road(area, r);
  return found ? static_cast<std::uint32_t>(found->Right().size()) : 0;
}

// A width of 0.0 can also be entered by the user, so it does not prove that the strip is missing.
// Compare the position with GetLeftStripCount for that.
double cCrSectCatalog::GetLeftStripWidth(std::uint32_t area, std::uint32_t r, std::uint32_t s) const {
  const cCrSectStrip* found = strip(area, r, s, true);
  return found ? found->width : 0.0;
}

double cCrSectCatalog::GetRightStripWidth(std::uint32_t area, std::uint32_t r, std::uint32_t s) const {
  const cCrSectStrip* found = strip(area, r, s, false);
  return found ? found->width : 0.0;
}

// No table row uses kind 0, so after Fill this answer does mean that there is no such strip.
int cCrSectCatalog::GetLeftStripKind(std::uint32_t area, std::uint32_t r, std::uint32_t s) const {
  const cCrSectStrip* found = strip(area, r, s, true);
  return found ? found->kind : 0;
}

int cCrSectCatalog::GetRightStripKind(std::uint32_t area, std::uint32_t r, std::uint32_t s) const {
  const cCrSectStrip* found = strip(area, r, s, false);
  return found ? found->kind : 0;
}

// Leaves defaultWidth alone, which is what lets ResetWidths undo the change. The value is stored
// as given, without a range check. The cast is allowed because this method runs on a non-const
// catalogue.
bool cCrSectCatalog::SetLeftStripWidth(std::uint32_t area, std::uint32_t r, std::uint32_t s, double width) {
  cCrSectStrip* found = const_cast<cCrSectStrip*>(strip(area, r, s, true));
  if (!found) return false;
  found->width = width;
  return true;
}

bool cCrSectCatalog::SetRightStripWidth(std::uint32_t area, std::uint32_t r, std::uint32_t s, double width) {
  cCrSectStrip* found = const_cast<cCrSectStrip*>(strip(area, r, s, false));
  if (!found) return false;
  found->width = width;
  return true;
}

void cCrSectCatalog::ResetWidths() {
  for (cCrSectArea& a : areas_) a.ResetWidths();
}

// The path is joined in a local first, so the caller's string changes only when the file is there.
// Indexing areas_ needs no further check once road() has found the road.
bool cCrSectCatalog::GetSlidePath(std::string& path, std::uint32_t area, std::uint32_t r,
                                  const std::string& folder) const {
  const cCrSectRoad* found = road(area, r);
  if (!found) return false;
  const std::string joined = folder + "\\" + areas_[area].Name() + "\\" + found->GetSlideFile();
  if (GetFileAttributes(joined.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  path = joined;
  return true;
}

// Unlike GetSlidePath this hands out the joined path even if the file is missing, so that
// PrepareBlock can show it in its message.
bool cCrSectCatalog::GetBlockPath(std::string& path, std::uint32_t area, std::uint32_t r,
                                  const std::string& folder) const {
  const cCrSectRoad* found = road(area, r);
  if (!found) return false;
  path = folder + "\\" + areas_[area].Name() + "\\" + found->GetBlockFile();
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Goes from cheap to costly: find the road, form the block name, look in the working drawing, and
// only then read the file. blockName is set on the two successful exits only. An unknown road, a
// file name without a dot or no working database gives false without a message; a missing file and
// a failed read or insert show a box.
bool cCrSectCatalog::PrepareBlock(std::string& blockName, std::uint32_t area, std::uint32_t r,
                                  const std::string& folder) const {
  const cCrSectRoad* found = road(area, r);
  if (!found) return false;
  const std::string file = found->GetBlockFile();
  // Cuts at the last dot, so only the extension goes: AS3_1.DWG becomes AS3_1.
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string name = areas_[area].Name() + "_" + file.substr(0, dot);

  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    const bool present = table->has(name.c_str());
    // Has to come before db->insert, which adds a record to this table and cannot open it for
    // writing while a reader holds it.
    table->close();
    // A block of this name is used as it stands and the file is not consulted, so a changed
    // library drawing does not reach drawings that already have the block.
    if (present) {
      blockName = name;
      return true;
    }
  }

  // The false leaves out the default contents, as readDwgFile requires of its database; the true
  // keeps it apart from any document.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  std::string path;
  if (!GetBlockPath(path, area, r, folder)) {
    msgBoxError(ov::fw::formatText("%s\n%s %s.", tx(key::MsgAbort).c_str(), tx(key::ErrAccessDenied).c_str(),
                                   path.c_str()));
    return false;
  }
  AcDbObjectId blockId;
  // The insert runs only after a successful read. Its last argument lets it use up the side
  // database, which nothing reads afterwards.
  if (side->readDwgFile(path.c_str()) == Acad::eOk &&
      db->insert(blockId, name.c_str(), side.get(), false) == Acad::eOk) {
    blockName = name;
    return true;
  }
  msgBoxError(ov::fw::formatText("%s '%s' %s", tx(key::ErrBlockInsertion1).c_str(), name.c_str(),
                                 tx(key::ErrBlockInsertion2).c_str()));
  return false;
}

}  // namespace trf
