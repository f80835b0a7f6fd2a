/*
 * Turns a few point tables into the plan view of a car, stores it as a block of plain lines and
 * lets the user insert one copy of it. The tables hold one half of the car; the other half is
 * mirrored when the line ends are built. InsertCar looks the block up by name, has CreateCarBlock
 * make it when the drawing lacks it, and then runs the host's insert command. The placed car is
 * known by carRef, which ShowCar and EraseCar act on, while its position and rotation are kept as
 * plain values.
 */
#include "traffic/sightareas/VisiCar.h"

#include <vector>

#include "framework/SysVarSave.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Output.h"
#include "traffic/DrawingToolkit.h"

namespace trf {

namespace {

using Point = std::array<double, 2>;

// The direction arrow in front of the car: the lines of its negative-y
// half; each has its mirror image.
constexpr Point kArrow[4][2] = {
    {{1.37412, 0}, {0.918435, -0.455685}},
    {{0.918435, -0.455685}, {3.02266, -0.455685}},
    {{3.02266, -0.455685}, {3.02266, -0.85269}},
    {{3.02266, -0.85269}, {3.87535, 0}},
};

// The body's outer contour from the base point through the positive-y side
// to the rear; the negative-y side repeats it mirrored.
constexpr Point kContour[15] = {
    {0, 0},
    {-0.000396061, 0.122849},
    {-0.128871, 0.675841},
    {-0.207661, 0.728336},
    {-0.33628, 0.755468},
    {-0.996132, 0.799283},
    {-1.3388, 0.800027},
    {-2.28074, 0.807739},
    {-3.13645, 0.813936},
    {-3.39937, 0.820052},
    {-3.7059, 0.806584},
    {-4.21798, 0.771847},
    {-4.27099, 0.71884},
    {-4.29437, 0.281923},
    {-4.29171, 0},
};

// The inner detail of the body's positive-y side as chains of points (a
// point repeated is a dot, a line of no length); the negative-y side is
// their mirror image. The rear window, the roof's rear and front parts and
// the windscreen meet their mirror image on the axis; the side lines and
// the small marks stay on their side.
const std::vector<std::vector<Point>>& innerChains() {
  static const std::vector<std::vector<Point>> chains = {
      {{-3.663, 0},
       {-3.68, 0.25},
       {-3.70, 0.45},
       {-3.85, 0.62},
       {-4.15755, 0.660921},
       {-4.15755, 0.660921},
       {-4.257, 0.45},
       {-4.257, 0}},
      {{-3.174, 0}, {-3.18, 0.3}, {-3.20, 0.55}, {-3.30, 0.631}, {-3.55, 0.631}, {-3.64, 0.4}, {-3.64, 0}},
      {{-1.724, 0},
       {-1.73, 0.3},
       {-1.76, 0.5},
       {-1.9, 0.551},
       {-2.3, 0.551},
       {-2.7, 0.545},
       {-3.0, 0.535},
       {-3.11856, 0.529384},
       {-3.11856, 0.529384},
       {-3.11856, 0.529384},
       {-3.13, 0.4},
       {-3.142, 0.2},
       {-3.142, 0}},
      {{-1.169, 0},
       {-1.17, 0.2},
       {-1.18, 0.4},
       {-1.2, 0.55},
       {-1.25, 0.65},
       {-1.35, 0.682},
       {-1.55, 0.682},
       {-1.68, 0.62},
       {-1.72, 0.4},
       {-1.735, 0}},
      {{-0.075, 0.108},
       {-0.2, 0.4},
       {-0.4, 0.65},
       {-0.6297, 0.713712},
       {-0.6297, 0.713712},
       {-1.0, 0.725},
       {-1.4, 0.732},
       {-1.8, 0.73},
       {-2.2, 0.728},
       {-2.6, 0.726},
       {-2.9, 0.72},
       {-3.1, 0.70},
       {-3.162, 0.65},
       {-3.16, 0.5},
       {-3.15, 0.3},
       {-3.14, 0.15},
       {-3.0, 0.108},
       {-2.8, 0.108}},
      {{-2.93, 0.60}, {-2.75, 0.60}},
      {{-2.70, 0.58}, {-2.55, 0.65}, {-2.45, 0.725}},
      {{-2.40, 0.58}, {-2.30, 0.65}, {-2.214, 0.70}},
      {{-2.2473, 0.597398}, {-2.2473, 0.597398}},
  };
  return chains;
}

// Pieces that cross the axis are drawn as one chain with their mirror half.
bool crossesAxis(const std::vector<Point>& chain) {
  // The exact comparison with 0.0 works because the axis points are written as literal zeros and
  // not computed. The first four chains pass; the long side line, whose ends lie at y 0.108, and
  // the small marks do not.
  return chain.front()[1] == 0.0 && chain.back()[1] == 0.0;
}

// Two consecutive points make one line, so the pairs start at even indices and the order must not
// be disturbed. The arrow gives 8 lines, the contour 28 and the inner chains 114, together 150
// lines or 300 points.
std::array<AcGePoint3d, 300> buildPoints() {
  std::vector<AcGePoint3d> points;
  const auto line = [&](Point a, Point b) {
    points.emplace_back(a[0], a[1], 0.0);
    points.emplace_back(b[0], b[1], 0.0);
  };
  const auto mirrored = [](Point p) { return Point{p[0], -p[1]}; };
  for (const auto& l : kArrow) line(l[0], l[1]);
  for (const auto& l : kArrow) line(mirrored(l[0]), mirrored(l[1]));
  for (int i = 0; i + 1 < 15; ++i) line(kContour[i], kContour[i + 1]);
  // The mirrored side is walked from the rear back to the base point, so both loops together trace
  // one closed outline. Index 14 ends the first side and starts the second; it lies on the axis,
  // where mirroring changes nothing.
  for (int i = 14; i > 0; --i) line(mirrored(kContour[i]), mirrored(kContour[i - 1]));
  for (const std::vector<Point>& chain : innerChains()) {
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) line(chain[i], chain[i + 1]);
    // A chain that ends on the axis runs on into its mirror half, backwards. The first chain has 8
    // points and so gives 7 lines here and 7 mirrored ones.
    if (crossesAxis(chain))
      for (std::size_t i = chain.size() - 1; i > 0; --i) line(mirrored(chain[i]), mirrored(chain[i - 1]));
  }
  for (const std::vector<Point>& chain : innerChains()) {
    if (crossesAxis(chain)) continue;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) line(mirrored(chain[i]), mirrored(chain[i + 1]));
  }
  // The tables fill the array exactly. One more point in a chain means a new line and its mirror
  // image, four more entries, which the bounded copy would cut off unless the size 300 grows
  // wherever it is written.
  std::array<AcGePoint3d, 300> out{};
  std::copy_n(points.begin(), std::min<std::size_t>(points.size(), out.size()), out.begin());
  return out;
}

}  // namespace

const std::array<AcGePoint3d, 300>& carBlockPoints() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::array<AcGePoint3d, 300> points = buildPoints();
  return points;
}

bool cVisiCar::CreateCarBlock() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  auto* record = new AcDbBlockTableRecord;
  record->setName(kCarBlockName);
  AcDbObjectId id;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) == Acad::eOk) {
    table->add(id, record);
    table->close();
  }
  // The id stays null when the table could not be opened or did not take the record. The record
  // then still belongs to this function and is deleted; once added, it belongs to the database and
  // is closed instead.
  if (id.isNull()) {
    delete record;
    return false;
  }
  const std::array<AcGePoint3d, 300>& points = carBlockPoints();
  for (std::size_t i = 0; i < points.size(); i += 2) {
    auto* line = new AcDbLine(points[i], points[i + 1]);
    // Colour index 0 makes a line take the colour of its block reference, so the colour is chosen
    // at insertion and not stored in the block.
    line->setColorIndex(0, true);
    record->appendAcDbEntity(line);
    line->close();
  }
  // Blocks carry no insert units here: an insertion is never unit-scaled.
  record->close();
  return true;
}

void cVisiCar::GetCarBlockId(AcDbObjectId& id) {
  // Resetting the id first makes the early returns below report null instead of an id left over
  // from the caller.
  id = AcDbObjectId();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  table->getAt(kCarBlockName, id);
  table->close();
}

bool cVisiCar::InsertCar(const char* prompt) {
  if (!acdbHostApplicationServices()->workingDatabase()) return false;
  AcDbObjectId block;
  GetCarBlockId(block);
  // The insert command's own result is not read. Whether a car was placed is told by comparing the
  // drawing's last entity before and after the command.
  const AcDbObjectId before = lastEntity();
  if (block.isNull()) {
    if (!CreateCarBlock()) return false;
    GetCarBlockId(block);
    if (block.isNull()) return false;
  }
  // A car placed earlier is hidden, not erased, while the user picks a new place; a cancelled
  // command then still has it to show again.
  ShowCar(false);
  {
    cSysVarSave colour("CECOLOR", "1");
    acutPrintf("\n%s\n", prompt);
    // The two pauses take the insertion point and the rotation from the user; both scale factors
    // are fixed at 1.
    acedCommand(RTSTR, "_-insert", RTSTR, kCarBlockName, RTSTR, PAUSE, RTREAL, 1.0, RTREAL, 1.0, RTSTR, PAUSE,
                RTNONE);
  }
  const AcDbObjectId after = lastEntity();
  if (!after.isNull() && after != before) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, after, AcDb::kForWrite) == Acad::eOk) {
      const AcGePoint3d position = ref->position();
      const double rotation = ref->rotation();
      ref->close();
      // At this point carRef still names the earlier car, so it must be erased before the new id
      // is stored.
      EraseCar();
      carRef = after;
      carPosition = position;
      carRotation = rotation;
      carDefined = true;
    }
  }
  ShowCar(true);
  return carDefined;
}

void cVisiCar::ShowCar(bool show) {
  if (carRef.isNull()) return;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, carRef, AcDb::kForWrite) != Acad::eOk) return;
  ref->setVisibility(show ? AcDb::kVisible : AcDb::kInvisible, true);
  ref->draw();
  ref->close();
}

void cVisiCar::EraseCar() {
  if (carRef.isNull()) return;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, carRef, AcDb::kForWrite) == Acad::eOk) {
    ref->erase();
    ref->close();
  }
  // The id is dropped even when the reference could not be opened. carPosition, carRotation and
  // carDefined keep their values, so the placement outlives the reference.
  carRef = AcDbObjectId();
}

}  // namespace trf
