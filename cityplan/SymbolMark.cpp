/*
 * Ties a legend key to a drawing entity through extended data. SymbolMark::store writes the key
 * onto the entity itself, except for an INSERT that passes as an old-style hatch, where
 * HatchBlockMarker looks for a matching marker reference and inserts one if none is found. The
 * marker depends on readHatchProperties running first, since its application name and its search
 * filter are built from the pattern, layer, scale and angle read there. Both ways need their
 * application registered before data is attached.
 */
#include "cityplan/SymbolMark.h"

#include "cityplan/AdsUtil.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"

namespace ov::cityplan {

namespace {

// Null gives "", so the result of a group search can be passed in unchecked.
const char* textOf(const resbuf* rb) { return rb && rb->resval.rstring ? rb->resval.rstring : ""; }

// The (-1) entity name in front of an extended-data list, for setEntityXData.
bool setXData(const ads_name entity, resbuf* xdata) {
  ResBufPtr list(acutNewRb(-1));
  list->resval.rlname[0] = entity[0];
  list->resval.rlname[1] = entity[1];
  list->rbnext = xdata;
  const bool done = setEntityXData(list.get());
  // The chain still belongs to the caller's pointer; left linked, it would be released twice.
  list->rbnext = nullptr;
  return done;
}

// The "ACAD" extended data of an entity, from its (1001 . "ACAD") on.
class AcadData {
 public:
  explicit AcadData(const ads_name entity) : list_(entity, "ACAD") {
    for (const resbuf* rb = list_.xdataPart(); rb; rb = rb->rbnext) {
      if (rb->restype == 1001 && utf8EqualNoCase(textOf(rb), "ACAD")) {
        start_ = rb->rbnext;
        break;
      }
    }
  }
  bool present() const { return start_ != nullptr; }
  // The first item with that code after from (inclusive), within this application's data.
  const resbuf* find(int code, const resbuf* from = nullptr) const {
    for (const resbuf* rb = from ? from : start_; rb && rb->restype != 1001; rb = rb->rbnext) {
      if (rb->restype == code) return rb;
    }
    return nullptr;
  }
  bool firstStringIsHatch() const {
    const resbuf* first = find(1000);
    return first && utf8EqualNoCase(textOf(first), "HATCH");
  }

 private:
  EntityListX list_;
  // Points into list_, which owns the chain, so it is valid only as long as this object.
  const resbuf* start_ = nullptr;
};

bool isHatch(const ads_name entity) { return groupHoldsText(entity, "HATCH", 0, false); }

bool blockStartsWithLine(const std::string& blockName) {
  ResBufPtr block{acdbTblSearch("BLOCK", blockName.c_str(), 0)};
  for (const resbuf* rb = block.get(); rb; rb = rb->rbnext) {
    // Group -2 of a block table entry names the first entity of the definition, so only that one
    // is tested.
    if (rb->restype == -2) return groupText(rb->resval.rlname, 0) == "LINE";
  }
  return false;
}

std::string currentLayer() {
  ResBufPtr value(acutNewRb(RTNONE));
  if (acedGetVar("CLAYER", value.get()) != RTNORM || value->restype != RTSTR) return "0";
  return textOf(value.get());
}

}  // namespace

// ---- marks -------------------------------------------------------------------------

SymbolMark::SymbolMark(int kind, const ads_name entity, const std::string& legendKey,
                       const std::string& extra)
    : kind_(kind < 1 || kind > 8 ? 8 : kind), legendKey_(legendKey), extra_(extra) {
  entity_[0] = entity[0];
  entity_[1] = entity[1];
  ok_ = ensureRegApp(kMarkApplication);
}

bool SymbolMark::store() const {
  if (!ok_) return false;
  // isOldStyleHatch is true for a real HATCH as well, so the second test leaves just the anonymous
  // blocks. Their marker carries kMarkerKind; kind_ and extra_ are not passed on.
  if (isOldStyleHatch(entity_) && !isHatch(entity_)) {
    HatchBlockMarker marker(entity_, legendKey_);
    return marker.place();
  }
  ResBufPtr xdata{acutBuildList(-3, 1001, kMarkApplication, 1002, "{", 1000, legendKey_.c_str(), 0)};
  // The list grows at its tail: key "K1", extra "E" and kind 2 give 1001, "{", 1000 "K1", 1000
  // "E", 1070 2, "}". With no extra the second 1000 is left out.
  resbuf* tail = rbLast(xdata.get());
  if (!extra_.empty()) {
    tail->rbnext = acutBuildList(1000, extra_.c_str(), 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(1070, kind_, 1002, "}", 0);
  return setXData(entity_, xdata.get());
}

bool markSymbol(int kind, const ads_name entity, const std::string& legendKey, const std::string& extra) {
  const SymbolMark mark(kind, entity, legendKey, extra);
  return mark.store();
}

bool isOldStyleHatch(const ads_name entity) {
  if (isHatch(entity)) return true;
  if (!groupHoldsText(entity, "INSERT", 0, false)) return false;
  const std::string block = groupText(entity, 2);
  if (block.empty() || block[0] != '*' || !blockStartsWithLine(block)) return false;
  return AcadData(entity).firstStringIsHatch();
}

bool readHatchProperties(const ads_name entity, HatchProperties& properties) {
  // Clears what an earlier call left, so pattern, scale and angle fall back to SOLID, 1.0 and 0.0
  // when they are not found.
  properties = HatchProperties{};
  if (isHatch(entity)) {
    const EntityListX list(entity, "");
    properties.layer = textOf(list.group(8));
    std::string pattern = textOf(list.group(2));
    // Cuts at the last comma: "ANSI31,_O" becomes "ANSI31".
    if (const std::size_t comma = pattern.rfind(','); comma != std::string::npos) pattern.erase(comma);
    properties.pattern = pattern;
    // A solid fill has no pattern scale or angle, so the defaults stand and the missing groups are
    // no failure.
    if (utf8EqualNoCase(pattern, "SOLID")) return true;
    const resbuf* scale = list.group(41);
    const resbuf* angle = list.group(52);
    if (!scale || !angle) return false;
    properties.scale = scale->resval.rreal;
    properties.angle = angle->resval.rreal;
    return true;
  }
  properties.layer = groupText(entity, 8);
  const AcadData acad(entity);
  if (!acad.present()) return false;
  // The string before the brace is the "HATCH" tag, so the pattern name is looked for from the
  // brace on.
  const resbuf* open = acad.find(1002);
  const resbuf* name = open ? acad.find(1000, open) : nullptr;
  if (name) properties.pattern = cutAt(textOf(name), ',');
  const resbuf* scale = acad.find(1040);
  if (scale) properties.scale = scale->resval.rreal;
  const resbuf* angle = scale ? acad.find(1040, scale->rbnext) : nullptr;
  if (!angle) return false;
  properties.angle = angle->resval.rreal;
  return true;
}

// ---- the marker of an old-style hatch -------------------------------------------------

HatchBlockMarker::HatchBlockMarker(const ads_name entity, const std::string& legendKey)
    : legendKey_(legendKey) {
  valid_ = isHatch(entity) || AcadData(entity).firstStringIsHatch();
  if (valid_) valid_ = readHatchProperties(entity, properties_);
  // The pattern becomes part of the application name, as in "OVAX_LTXANSI31", which lets exists()
  // select markers by pattern.
  application_ = std::string(kMarkApplication) + properties_.pattern;
}

bool HatchBlockMarker::exists() const {
  ResBufPtr filter{acutBuildList(RTDXF0, "INSERT", 2, kMarkerBlock, 8, properties_.layer.c_str(), 41,
                                 properties_.scale, 50, properties_.angle, -3, 1001, application_.c_str(),
                                 0)};
  SelectionSet markers;
  if (!markers.selectAll(filter.get())) return false;
  ads_name marker;
  for (std::int32_t i = 0, n = markers.length(); i < n; ++i) {
    if (!markers.name(i, marker)) continue;
    // The filter can only ask for the application name, not for its values, so key and kind are
    // compared here.
    const EntityListX list(marker, application_);
    const resbuf* key = nullptr;
    const resbuf* kind = nullptr;
    for (const resbuf* rb = list.xdataPart(); rb; rb = rb->rbnext) {
      if (rb->restype == 1000 && !key) key = rb;
      if (rb->restype == 1070 && !kind) kind = rb;
    }
    if (key && kind && textOf(key) == legendKey_ && kind->resval.rint == kMarkerKind) return true;
  }
  return false;
}

bool HatchBlockMarker::ensureBlock() const {
  if (ResBufPtr block{acdbTblSearch("BLOCK", kMarkerBlock, 0)}) return true;
  const std::string layer = currentLayer();
  const ads_point origin = {0.0, 0.0, 0.0};
  ResBufPtr header{acutBuildList(RTDXF0, "BLOCK", 2, kMarkerBlock, 8, layer.c_str(), 70, 2, 10, origin, 0)};
  if (acdbEntMake(header.get()) != RTNORM) {
    acedAlert("Error acdbEntMake: BLOCK");
    return false;
  }
  ResBufPtr attdef{acutBuildList(RTDXF0, "ATTDEF", 8, layer.c_str(), 10, origin, 40, 1.0, 1, "", 3, "", 2,
                                 kMarkerAttribute, 70, 1, 0)};
  if (acdbEntMake(attdef.get()) != RTNORM) {
    acedAlert("Error acdbEntMake: ATTDEF");
    // BLOCK has opened a definition that only ENDBLK completes; it has to be dropped, or later
    // acdbEntMake calls would land in it.
    discardEntityMakeSequence();
    return false;
  }
  ResBufPtr end{acutBuildList(RTDXF0, "ENDBLK", 0)};
  // acdbEntMake reports a finished block definition with RTKWORD, not RTNORM.
  if (acdbEntMake(end.get()) != RTKWORD) {
    acedAlert("Error acdbEntMake: ENDBLK");
    return false;
  }
  return true;
}

bool HatchBlockMarker::place() {
  if (!valid_) return false;
  if (!ensureRegApp(application_)) return false;
  if (exists()) return valid_;
  if (!ensureBlock()) return false;
  const ads_point origin = {0.0, 0.0, 0.0};
  ResBufPtr insert{acutBuildList(RTDXF0, "INSERT", 2, kMarkerBlock, 10, origin, 0)};
  if (acdbEntMake(insert.get()) != RTNORM) return false;
  ads_name marker;
  // Nothing may be added to the drawing between the insert and this call, or another entity would
  // be taken for the marker.
  if (acdbEntLast(marker) != RTNORM) return false;
  ResBufPtr list{acdbEntGet(marker)};
  // Layer, scale and rotation must be the ones exists() filters by; otherwise the next call would
  // miss this marker and add another.
  for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 8) rbSetString(rb, properties_.layer);
    if (rb->restype == 41) rb->resval.rreal = properties_.scale;
    if (rb->restype == 50) rb->resval.rreal = properties_.angle;
  }
  if (acdbEntMod(list.get()) != RTNORM) return false;
  ResBufPtr xdata{acutBuildList(-3, 1001, application_.c_str(), 1002, "{", 1000, legendKey_.c_str(), 1070,
                                kMarkerKind, 1002, "}", 0)};
  return setXData(marker, xdata.get());
}

}  // namespace ov::cityplan
