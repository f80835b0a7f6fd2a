// Drawing, layer and product-core helpers of the spot-height module: table
// look-ups in the working drawing, layer locks with a list that locks again
// what a run unlocked, entities and block references with attributes, the
// product core's LISP functions and the block chooser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

class AcDbDatabase;
class AcDbBlockReference;
class AcDbEntity;
class AcDbBlockTableRecord;

AcDbDatabase* workingDatabase();

bool getLayerId(const std::string& name, AcDbObjectId& id);
bool setLayerLocked(const std::string& name, bool lock);
bool setLayerLockedById(AcDbObjectId id, bool lock);
bool getCurrentLayerName(std::string& name);
// 1 no module layer locked, 0 one is, -1 the layer table cannot be read.
int areModuleLayersUnlocked();

class CLayerUnlockList {
 public:
  CLayerUnlockList() = default;
  ~CLayerUnlockList();
  CLayerUnlockList(const CLayerUnlockList&) = delete;
  CLayerUnlockList& operator=(const CLayerUnlockList&) = delete;
  bool unlockAndRemember(const std::string& name);
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

bool getTextStyleId(const std::string& name, AcDbObjectId& id);
bool listTextStyles(std::vector<std::string>& names);

bool getBlockId(const std::string& name, AcDbObjectId& id);
// Appends to the named block or (null) model space; the caller keeps a
// failed entity.
bool appendEntityToBlock(const char* blockName, AcDbEntity* entity, AcDbObjectId& id);
bool addBlockRecord(const std::string& name, AcDbBlockTableRecord* record, AcDbObjectId& id);
bool insertBlockWithAttributes(AcDbObjectId blockId, const AcGePoint3d& position, AcDbObjectId& referenceId);
bool getAttributeText(AcDbObjectId referenceId, const std::string& tag, std::string& text,
                      AcGePoint3d& position);
// Several attributes of an open block reference in one walk of its
// attributes: texts[i] and positions[i] from the first attribute whose tag
// equals tags[i] ignoring case, as getAttributeText gives them one by one;
// those of a tag no attribute has are left as they are; rotations[i] and
// heights[i] likewise when those are given. Answers how many tags were found.
std::size_t readAttributeTexts(const AcDbBlockReference* reference, std::span<const std::string_view> tags,
                               std::span<std::string> texts, std::span<AcGePoint3d> positions,
                               std::span<double> rotations = {}, std::span<double> heights = {});

// Opens an entity for write and erases it; false when it does not open.
bool eraseEntity(AcDbObjectId id);
// The entity is there and not erased.
bool isLiveEntity(AcDbObjectId id);
// Puts an entity on the layer of a descriptor's layer text when that layer exists.
void applyLayerRule(AcDbEntity* entity, const std::string& layerText);

bool lispGetUserIniFile(const char* file);
bool lispGetUserIniPath(std::string& path);
bool lispPathInfo(const char* file, std::string& path);
bool lispXLoad(const char* moduleKey);
// The product core's answer 2: the module is loaded.
bool lispXLoaded(const char* moduleKey);
// The text-height module's dialog on a height; true with the chosen height.
bool lispTextHeightIF(double& height, const char* file, const char* key, std::int32_t colour);
bool lispHighlight(const ads_name selection, const char* file, const char* section);
// The block chooser (detail module): `name` goes in as the current text;
// true with the chosen block file and its name.
bool lispRunZibo(const char* file, const char* text, const char* moduleKey, std::string& block,
                 std::string& name);
