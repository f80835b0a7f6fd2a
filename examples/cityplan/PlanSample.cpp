/*
 * Draws test plans into the working database: symbol inserts, outlines, hatches, and inserts that
 * imitate hatches of the old kind. The drawing helpers build a result buffer list, append data
 * lines as extended data, make the entity and hand back its name. makeDemoPlan combines them into
 * a small plan and records handles and expected counts for a caller to compare with; makeLargePlan
 * repeats them in grids of any size. Outlines are drawn before the hatches that refer to them,
 * because the link is the outline's handle written into the hatch's data.
 */
#include "examples/cityplan/PlanSample.h"

#include <cmath>
#include <cstdio>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"

namespace ov::cityplan::sample {

namespace {

constexpr const char* kSource = "AGR_STADTBAU";

bool makeLast(ResBufPtr list, ads_name result) {
  // acdbEntLast must follow directly, since it names whatever entity was added last. If making
  // fails it is not called, and result keeps its old content.
  return acdbEntMake(list.get()) == RTNORM && acdbEntLast(result) == RTNORM;
}

// The data lines as extended data of one application.
resbuf* dataList(const char* application, const DataLines& lines) {
  // Extended data is accepted only under a registered application name, so this comes before the
  // list is used.
  acdbRegApp(application);
  // The lines become 1000 strings between a pair of 1002 braces. Nothing owns the returned chain
  // until the caller links it into a list of its own.
  resbuf* head = acutBuildList(-3, 1001, application, 1002, "{", 0);
  resbuf* tail = rbLast(head);
  for (const std::string& line : lines) {
    tail->rbnext = acutBuildList(1000, line.c_str(), 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(1002, "}", 0);
  return head;
}

// Takes over the raw list and returns it as an owner, so the appended data is released with it.
// Without data lines no -3 group is written at all. The data has to stand behind the entity's
// ordinary groups, hence the link at the tail.
ResBufPtr withData(resbuf* list, const DataLines& data) {
  if (!data.empty()) rbLast(list)->rbnext = dataList(kSource, data);
  return ResBufPtr(list);
}

// A new anonymous block of hatch lines; its name.
std::string hatchLinesBlock(double w, double h) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* record = new AcDbBlockTableRecord();
  // Flag 1 marks the block as anonymous.
  record->ovSetFlags70(1);
  const std::string name = db->ovNextAnonymousName("*X", db->blockTableId());
  record->setName(name.c_str());
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) {
    // Until the table has taken the record it belongs to this function and must be deleted here;
    // after add it may only be closed.
    delete record;
    return {};
  }
  AcDbObjectId id;
  table->add(id, record);
  table->close();
  // Five lines for a width of 10, at 0, 2.5, 5, 7.5 and 10. The width must be above 0, or the step
  // would be 0 and the loop would not end.
  for (double x = 0; x <= w; x += w / 4) record->appendAcDbEntity(new AcDbLine({x, 0, 0}, {x, h, 0}));
  record->close();
  return name;
}

}  // namespace

void defineSymbolBlock(const std::string& name) {
  // An existing block of that name is kept as it is, so repeated inserts can call this freely.
  if (ResBufPtr known{acdbTblSearch("BLOCK", name.c_str(), 0)}) return;
  const ads_point origin = {0, 0, 0};
  // BLOCK opens the definition, the circle made next goes into it, and ENDBLK completes it; the
  // three calls must stay in this order.
  acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "BLOCK", 2, name.c_str(), 70, 0, 10, origin, 0)).get());
  acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "CIRCLE", 10, origin, 40, 1.0, 0)).get());
  acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "ENDBLK", 0)).get());
}

bool insert(const std::string& block, const std::string& layer, double x, double y, const DataLines& data,
            ads_name result) {
  // The INSERT refers to the block by name, so the definition has to exist first.
  defineSymbolBlock(block);
  const ads_point at = {x, y, 0};
  return makeLast(withData(acutBuildList(RTDXF0, "INSERT", 8, layer.c_str(), 2, block.c_str(), 10, at, 41,
                                         1.0, 42, 1.0, 0),
                           data),
                  result);
}

bool outline(const std::string& layer, double x, double y, double w, double h, const DataLines& data,
             ads_name result) {
  const ads_point p1 = {x, y, 0}, p2 = {x + w, y, 0}, p3 = {x + w, y + h, 0}, p4 = {x, y + h, 0};
  // Group 90 gives the four vertices and 70 = 1 closes the polyline, so the first corner is not
  // repeated.
  return makeLast(withData(acutBuildList(RTDXF0, "LWPOLYLINE", 8, layer.c_str(), 90, 4, 70, 1, 10, p1, 10, p2,
                                         10, p3, 10, p4, 0),
                           data),
                  result);
}

bool hatch(const std::string& pattern, const std::string& layer, double x, double y, double w, double h,
           const DataLines& data, ads_name result) {
  const bool solid = pattern == "SOLID";
  const ads_point origin = {0, 0, 0}, normal = {0, 0, 1};
  const ads_point p1 = {x, y, 0}, p2 = {x + w, y, 0}, p3 = {x + w, y + h, 0}, p4 = {x, y + h, 0};
  // One closed polyline path of four corners, written as not associative (71 = 0) and without
  // source objects (97 = 0). The drawing itself therefore does not tie the hatch to its outline;
  // only the HANDLE data lines do.
  resbuf* list = acutBuildList(RTDXF0, "HATCH", 8, layer.c_str(), 10, origin, 210, normal, 2, pattern.c_str(),
                               70, solid ? 1 : 0, 71, 0, 91, 1, 92, 2, 72, 0, 73, 1, 93, 4, 10, p1, 10, p2,
                               10, p3, 10, p4, 97, 0, 75, 0, 76, 1, 0);
  resbuf* tail = rbLast(list);
  // A pattern fill needs angle, scale, double flag and line count before the seed points, a solid
  // fill none of them. In both calls the first 0 after 98 is the number of seed points and the
  // last 0 ends the argument list.
  tail->rbnext = solid ? acutBuildList(98, 0, 0) : acutBuildList(52, 0.0, 41, 1.0, 77, 0, 78, 0, 98, 0, 0);
  return makeLast(withData(list, data), result);
}

bool oldStyleHatch(const std::string& pattern, const std::string& layer, double scale, double angle, double x,
                   double y, ads_name result) {
  // Every call builds a block of its own, so two equal hatches agree in their extended data and
  // not through a shared block.
  const std::string block = hatchLinesBlock(10.0, 6.0);
  if (block.empty()) return false;
  const ads_point at = {x, y, 0};
  acdbRegApp("ACAD");
  const std::string patternField = pattern + ",O";
  // Pattern, scale and angle exist only in the extended data under ACAD; the lines in the block do
  // not depend on them.
  resbuf* list = acutBuildList(RTDXF0, "INSERT", 8, layer.c_str(), 2, block.c_str(), 10, at, -3, 1001, "ACAD",
                               1000, "HATCH", 1002, "{", 1070, 16, 1000, patternField.c_str(), 1040, scale,
                               1040, angle, 1002, "}", 0);
  return makeLast(ResBufPtr(list), result);
}

bool setData(const ads_name entity, const char* application, const DataLines& lines) {
  ResBufPtr list(acdbEntGet(entity));
  if (!list) return false;
  // dataList brings its own -3 group, so the lines go to the end of the list read from the entity,
  // and acdbEntMod writes the whole back.
  rbLast(list.get())->rbnext = dataList(application, lines);
  return acdbEntMod(list.get()) == RTNORM;
}

std::string handleOf(const ads_name entity) {
  ResBufPtr list(acdbEntGet(entity));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    // Group 5 holds the handle. The text is copied out because the list is released on return; an
    // entity that cannot be read gives an empty string.
    if (rb->restype == 5 && rb->resval.rstring) return rb->resval.rstring;
  }
  return {};
}

// ---- the demonstration plan -------------------------------------------------------------

DemoPlan makeDemoPlan() {
  DemoPlan plan;
  ads_name e;
  // Symbols: trees, trees to keep, two play areas (one name pattern), a
  // church, and a fountain the mapping does not know. Two trees carry an
  // identifier of the other application.
  const struct {
    const char* block;
    double x, y;
    const char* kennung;
  } symbols[] = {
      {"SB_BAUM", 12, 58, nullptr},        {"SB_BAUM", 22, 58, nullptr},
      {"SB_BAUM", 32, 58, nullptr},        {"SB_BAUM", 42, 58, nullptr},
      {"SB_BAUM", 52, 58, "B17"},          {"SB_BAUM", 62, 58, "B18"},
      {"SB_BAUM_ERHALT", 12, 68, nullptr}, {"SB_BAUM_ERHALT", 22, 68, nullptr},
      {"SB_SPIELPLATZ", 90, 20, nullptr},  {"SB_SPIELWIESE", 90, 35, nullptr},
      {"SB_KIRCHE", 120, 20, nullptr},     {"SB_BRUNNEN", 120, 40, nullptr},
  };
  for (const auto& s : symbols) {
    DataLines data = {std::string("Objekt=") + s.block};
    if (s.kennung) data.push_back(std::string("Kennung=") + s.kennung);
    insert(s.block, "SB_SYMBOLE", s.x, s.y, data, e);
    // The fountain is drawn but goes into neither list, so it does not enter the expected count.
    if (std::string(s.block) == "SB_BRUNNEN") continue;
    (s.kennung ? plan.kennungSymbols : plan.mappedSymbols).push_back(handleOf(e));
  }

  // The residential area: its outline, its parcel and a note, then the hatch
  // that names all three.
  outline("SB_GRENZEN", 0, 0, 40, 30, {}, e);
  plan.residentialOutline = handleOf(e);
  outline("SB_GRENZEN", 0, 0, 20, 30, {}, e);
  plan.residentialParcel = handleOf(e);
  outline("SB_GRENZEN", 20, 0, 20, 30, {}, e);
  plan.residentialNote = handleOf(e);
  ads_name wa;
  // The links need the handles of all three outlines, which is why the hatch is drawn after them.
  const DataLines areaLinks = {"HANDLE=" + plan.residentialOutline, "HANDLE1=" + plan.residentialParcel,
                               "HANDLE2=" + plan.residentialNote};
  DataLines waData = {"Kennung=WA"};
  waData.insert(waData.end(), areaLinks.begin(), areaLinks.end());
  hatch("ANSI31", "SB_FLAECHEN", 0, 0, 40, 30, waData, wa);
  // What the other application knows of the area and its parcel.
  acdbHandEnt(plan.residentialOutline.c_str(), e);
  // The figures fit the outline of 40 by 30: area 1200, perimeter 2 * (40 + 30) = 140. The links
  // appended below include the outline's own handle.
  DataLines outlineData = {"Ebene=Bebauungsplan Nordstadt",
                           "Flurstueck=123/4",
                           "Gemarkung=Nordstadt",
                           "Flurkarte=17",
                           "#Flaeche=1200.00",
                           "#Umfang=140.00"};
  outlineData.insert(outlineData.end(), areaLinks.begin(), areaLinks.end());
  setData(e, kSource, outlineData);
  acdbHandEnt(plan.residentialParcel.c_str(), e);
  setData(e, kSource,
          {"Nutzung=Wohnbaufläche", "Bestand=bebaut", "Name=Müller", "Vorname=Anna", "Strasse=Lindenweg 3",
           "PLZ=12345", "Ort=Nordstadt"});
  acdbHandEnt(plan.residentialNote.c_str(), e);
  setData(e, kSource, {"Bemerkung1=Spielstraße geplant", "Bemerkung2=Lärmschutz prüfen"});

  // A mixed area, a green area painted solid, a road whose outline was
  // erased, and an area whose identifier the mapping does not know.
  outline("SB_GRENZEN", 50, 0, 30, 30, {}, e);
  // handleOf(e) is evaluated before hatch runs, so it still gives the outline's handle although
  // the same e then receives the hatch.
  hatch("ANSI31", "SB_FLAECHEN", 50, 0, 30, 30, {"Kennung=MI", "HANDLE=" + handleOf(e)}, e);
  outline("SB_GRENZEN", 0, 80, 60, 20, {}, e);
  hatch("SOLID", "SB_GRUEN", 0, 80, 60, 20, {"Kennung=GR", "HANDLE=" + handleOf(e)}, e);
  plan.solidHatch = handleOf(e);
  outline("SB_GRENZEN", 0, 35, 80, 8, {}, e);
  // The handle has to be read before the erase, as the entity can no longer be read afterwards.
  // The same rectangle is then drawn again under a new handle, and the road hatch names both.
  plan.erasedHandle = handleOf(e);
  acdbEntDel(e);
  outline("SB_GRENZEN", 0, 35, 80, 8, {}, e);
  plan.roadParcel = handleOf(e);
  hatch("ANSI37", "SB_FLAECHEN", 0, 35, 80, 8,
        {"Kennung=VF", "HANDLE=" + plan.erasedHandle, "HANDLE1=" + plan.roadParcel}, e);
  outline("SB_GRENZEN", 140, 0, 20, 20, {}, e);
  plan.unconvertedOutline = handleOf(e);
  hatch("ANSI31", "SB_FLAECHEN", 140, 0, 20, 20, {"Kennung=XX", "HANDLE=" + plan.unconvertedOutline}, e);

  // Two identical hatches of the old kind.
  for (double x : {100.0, 115.0}) {
    // Same pattern, scale and angle; only the position differs, 15 apart for blocks 10 wide.
    oldStyleHatch("ANSI31", "SB_ALT", 2.0, 0.5, x, 60, e);
    plan.oldStyleHatches.push_back(handleOf(e));
  }

  // Nine symbols have no identifier and are mapped: four trees, two to keep, two play areas and
  // the church. That makes 9 + 3 + 2 = 14, and 15 with the solid green area.
  plan.expectedMarks = static_cast<int>(plan.mappedSymbols.size()) + 3 + 2;  // WA, MI, VF; two old ones
  plan.expectedMarksSolid = plan.expectedMarks + 1;
  return plan;
}

// ---- the plans for measuring ------------------------------------------------------------

void makeLargePlan(int symbols, int hatches, int oldStyleHatches) {
  ads_name e;
  const char* const blocks[] = {"SB_BAUM", "SB_BAUM_ERHALT", "SB_SPIELPLATZ", "SB_KIRCHE", "SB_BRUNNEN"};
  for (int i = 0; i < symbols; ++i) {
    DataLines data = {"Objekt=Symbol"};
    // Gives symbols 3, 10, 17 and so on an identifier, S3, S10, S17.
    if (i % 7 == 3) data.push_back("Kennung=S" + std::to_string(i));
    // A hundred symbols per row, 5 apart. i / 100 is an integer division and yields the row:
    // symbol 207 lands at (35, 10).
    insert(blocks[i % 5], "SB_SYMBOLE", (i % 100) * 5.0, (i / 100) * 5.0, data, e);
  }
  const char* const kennungen[] = {"WA", "MI", "VF", "GR"};
  for (int i = 0; i < hatches; ++i) {
    // The rows start at y = 1000, above the symbols as long as those fill fewer than 200 rows. A
    // step of 12 leaves a gap of 2 between the squares.
    const double x = (i % 100) * 12.0, y = 1000.0 + (i / 100) * 12.0;
    outline("SB_GRENZEN", x, y, 10, 10, {}, e);
    const std::string handle = handleOf(e);
    // Every fourth hatch is solid, and the same remainder 3 picks GR, so solid fill and GR go
    // together as in the small plan.
    hatch(i % 4 == 3 ? "SOLID" : "ANSI31", "SB_FLAECHEN", x, y, 10, 10,
          {std::string("Kennung=") + kennungen[i % 4], "HANDLE=" + handle}, e);
  }
  // Groups of four identical ones: a marker per group.
  for (int i = 0; i < oldStyleHatches; ++i) {
    // The scale separates the groups: 1.0 for hatches 0 to 3, 1.125 for 4 to 7. Steps of 0.125 are
    // exact in binary, so members of a group have equal values.
    oldStyleHatch("ANSI31", "SB_ALT", 1.0 + (i / 4) * 0.125, 0.0, (i % 100) * 12.0, 3000.0 + (i / 100) * 12.0,
                  e);
  }
}

}  // namespace ov::cityplan::sample
