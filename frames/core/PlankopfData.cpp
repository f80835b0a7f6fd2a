/*
 * Finds the size of a block drawing and whether it opens by loading it into a second database in
 * memory, and copies, compares and archives the two block records. Both file readers go through
 * openSideDrawing and set the working database again once the second one is gone. The north
 * arrow's methods run the title-block part first and then add their own fields.
 */
#include "frames/core/PlankopfData.h"

#include <cmath>
#include <memory>

#include "frames/core/FrameArchive.h"
#include "platform/cad/db/Database.h"

using namespace ov::frames;

namespace {

// The C runtime's share flag "deny write".
constexpr int kShareDenyWrite = 0x20;

// Opens the block file as a side drawing, sharing deny-write; the working
// drawing stays the one that was current.
std::unique_ptr<AcDbDatabase> openSideDrawing(const std::string& path) {
  if (path.empty()) return nullptr;
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // Created without default contents, which readDwgFile requires of its target, and without a tie
  // to a document.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  const Acad::ErrorStatus es = side->readDwgFile(path.c_str(), kShareDenyWrite);
  acdbHostApplicationServices()->setWorkingDatabase(working);
  if (es != Acad::eOk) return nullptr;
  return side;
}

}  // namespace

CPlankopfData& CPlankopfData::operator=(const CPlankopfData& o) {
  offset = o.offset;
  auxText = o.auxText;
  enable = o.enable;
  blockFile = o.blockFile;
  height = o.height;
  width = o.width;
  scale = o.scale;
  layerKey = o.layerKey;
  color = o.color;
  return *this;
}

// Width, height, auxText and the pick flag do not count, so measuring the block again does not
// make a record differ.
bool CPlankopfData::operator==(const CPlankopfData& o) const {
  return enable == o.enable && color == o.color && scale == o.scale && offset == o.offset &&
         blockFile == o.blockFile && layerKey == o.layerKey;
}

void CPlankopfData::ReadBlockExtents() {
  std::unique_ptr<AcDbDatabase> side = openSideDrawing(blockFile);
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (!side) return;
  const AcGePoint3d low = side->extmin(), high = side->extmax();
  width = std::fabs(high.x - low.x);
  height = std::fabs(high.y - low.y);
  // Freed before the working database is set, so that the setting is the last step.
  side.reset();
  acdbHostApplicationServices()->setWorkingDatabase(working);
}

bool CPlankopfData::CanReadBlockFile() const {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // The temporary database is destroyed at the end of this statement, before the next line sets
  // the working one.
  const bool readable = openSideDrawing(blockFile) != nullptr;
  acdbHostApplicationServices()->setWorkingDatabase(working);
  return readable;
}

void CPlankopfData::Serialize(CArchive& ar) {
  archiveInt(ar, enable);
  archiveInt(ar, pickOffset);
  archiveDouble(ar, scale);
  archiveDouble(ar, height);
  archiveDouble(ar, width);
  archiveString(ar, blockFile);
  archiveString(ar, layerKey);
  color.Serialize(ar);
  offset.Serialize(ar);
}

CNordPfeilData& CNordPfeilData::operator=(const CNordPfeilData& o) {
  CPlankopfData::operator=(o);
  angle = o.angle;
  pickAngle = o.pickAngle;
  return *this;
}

bool CNordPfeilData::operator==(const CNordPfeilData& o) const {
  return CPlankopfData::operator==(o) && pickAngle == o.pickAngle && angle == o.angle;
}

void CNordPfeilData::Serialize(CArchive& ar) {
  CPlankopfData::Serialize(ar);
  archiveDouble(ar, angle);
  // The flag is not archived. It is cleared on storing as well as on loading, so a pending request
  // does not outlive this call.
  pickAngle = 0;
}
