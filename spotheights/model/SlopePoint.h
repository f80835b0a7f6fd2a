// A spot height: the in-memory record of one point (CSlopePoint), owned by
// the drawing's model, and the module-wide definition of the point blocks
// that show points in the drawing (a block reference with a "height" and a
// "name" attribute).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"
#include "spotheights/model/IndexedList.h"

class AcDbBlockReference;
class CSlopeConnection;
class CXDataGroupReader;

// One attribute of the point block and the style of its text.
struct PointAttributeStyle {
  std::string tag;
  std::int32_t index = 0;  // the annotation text it shows: even height, odd name
  std::string font;
  double textHeight = 0.0;
  std::string layer;
  double offsetX = 0.0;
  double offsetY = 0.0;
};

// The attribute styles of the variable block's two attributes, then those
// of the fixed block's (each block keeps its own offsets).
struct PointBlockDefinition {
  PointAttributeStyle styles[4];
  std::int32_t styleCount = 0;
  std::string variableBlockName;
  AcDbObjectId variableBlockId;
  std::string fixedBlockName;
  AcDbObjectId fixedBlockId;
};

extern PointBlockDefinition g_pointBlockDefinition;

// A point name as typed or shown, without the settings' name prefix at its
// start and suffix at its end: what a point record keeps as its number.
std::string nameWithoutAffixes(const std::string& name);
// The name text a point shows once it is given a typed name ("101" and
// "P101a" both give "P101a"): the name every uniqueness check compares.
std::string pointNameFor(const std::string& typed);

void setPointBlockDefinition(const std::string& variableName, const std::string& fixedName,
                             const PointAttributeStyle* styles, int count);
void clearPointBlockDefinition();
// Index of the first style of the variable block, or of the fixed block when
// its styles are defined, whose tag equals tag ignoring case; -1 when none.
int findAttributeStyle(const std::string& tag, bool fixedBlock = false);
// A block of a point and one attribute definition per style; the existing
// block's id when one of that name is there.
bool createPointBlock(const std::string& name, AcDbObjectId& blockId);

class CSlopePoint {
 public:
  CSlopePoint();
  // The copy constructor of the record (copyConstruct): the initial values,
  // then copyFrom; the point-block definition is not touched.
  CSlopePoint(const CSlopePoint& other);
  CSlopePoint& operator=(const CSlopePoint&) = delete;
  ~CSlopePoint() = default;

  void copyFrom(const CSlopePoint& other);

  bool hasBlockReference() const { return !m_blockId.isNull(); }
  AcGePoint3d position() const { return m_position; }
  void setPosition(const AcGePoint3d& p) {
    m_position = p;
    m_slot.moved();
  }
  AcDbObjectId blockId() const { return m_blockId; }
  void setBlockId(AcDbObjectId id) { m_blockId = id; }
  void clearBlockReference() { m_blockId = AcDbObjectId(); }
  void readFromBlockReference(AcDbObjectId id);
  AcDbObjectId projectionId() const { return m_projectionId; }
  void setProjectionId(AcDbObjectId id) { m_projectionId = id; }
  AcGePoint3d textPosition(int index) const;
  void setTextPosition(int index, const AcGePoint3d& p);
  void setTextRotation(int index, double angle);
  void setTextScale(double scale) { m_textScale = scale; }
  // The height a hand-placed text keeps (0: the style's).
  void setTextHeight(int index, double height) {
    if (index == 0 || index == 1) m_textHeights[index] = height;
  }
  bool isXYVariable() const { return m_xyVariable; }
  void setXYVariable(bool on) { m_xyVariable = on; }
  bool isZVariable() const { return m_zVariable; }
  void setZVariable(bool on) { m_zVariable = on; }

  // 0: the height text ("h=12.5000m"); 1: the name text ("P12a").
  std::string annotationText(int which, bool zeroHeight) const;
  void setAnnotationText(int which, const std::string& text);
  // Stores a text as read from the drawing, without the name rules.
  void setAnnotationTextStored(int which, const std::string& text) {
    if (which == 0 || which == 1) m_texts[which] = text;
  }

  // A reader over the block reference's extended-data groups; the caller
  // deletes it.
  CXDataGroupReader* newXDataAccess() const;

  void updateAttributes(AcDbBlockReference* reference);
  void updateBlockReference(AcDbBlockReference* reference);
  void createProjectionReference(AcDbObjectId blockId);
  // Moves the point: validates, merges, drops onto a connection and drags
  // the ends of its connections; true when it moved.
  bool applyPosition(const AcGePoint3d& newPosition);

  // Its place in the model's list and in the list's index by position.
  IndexSlot m_slot;
  bool m_updateInPlace = false;
  bool m_split = false;
  bool m_repicked = false;
  std::vector<CSlopePoint*> m_adjacent;
  std::vector<CSlopeConnection*> m_connections;
  std::string m_number;
  std::int32_t m_pickStep = -1;
  // Its place in the model's list as the model's writer last noted it (a
  // hint: the writer checks it against the list).
  std::uint32_t m_listPlace = 0;
  std::vector<std::int32_t> m_earlierSteps;
  bool m_keepNamePos = false;
  bool m_keepHeightPos = false;
  AcGeVector3d m_pendingDisplacement;
  bool m_userMove = false;

 private:
  // Takes over the links of another point at the same place and drops it.
  void mergePoint(CSlopePoint* other);
  // Asks whether this point may take over `other`, naming what goes.
  bool confirmMerge(const CSlopePoint& other) const;

  AcGePoint3d m_position;
  AcDbObjectId m_blockId;
  AcDbObjectId m_projectionId;
  std::string m_texts[2];
  AcGePoint3d m_textPositions[2];
  double m_textRotations[2] = {0.0, 0.0};
  double m_textHeights[2] = {0.0, 0.0};
  double m_textScale = 0.0;
  bool m_xyVariable = false;
  bool m_zVariable = false;

  friend class CSlopeModel;
};

// The box a point is filed by in the model's index: its place in plan.
inline PlanBox planBoxOf(const CSlopePoint& p) { return planBoxOf(p.position(), p.position()); }
