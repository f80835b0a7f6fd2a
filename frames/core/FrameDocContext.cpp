#include "frames/core/FrameDocContext.h"

#include <cstdint>
#include <iterator>

#include "frames/core/FrameTexts.h"
#include "frames/core/RecordChecks.h"
#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "framework/RefusedSettings.h"
#include "framework/TextFormat.h"
#include "platform/win/MessageBox.h"

using ov::frames::allFrameLengths;
using ov::frames::isFrameFactor;
using ov::frames::isFrameLength;
using ov::frames::isSound;

namespace {

constexpr const char* kDrawingPrefix = "OVAX_VERODUDUVU";
constexpr const char* kDrawingName = "Veroduduvu";

// The settings keys of the grid flags, in the order of PlanGridFlag and
// MapGridFlag.
struct GridFlagKey {
  int flag;
  const char* key;
};
constexpr GridFlagKey kPlanGridKeys[] = {
    {kPl1, "m_bPl1"},         {kPl2, "m_bPl2"},     {kPl2_1, "m_bPl2_1"},     {kPl2_2, "m_bPl2_2"},
    {kPl2_2_1, "m_bPl2_2_1"}, {kPl3, "m_bPl3"},     {kPl3_1, "m_bPl3_1"},     {kPl3_1_1, "m_bPl3_1_1"},
    {kPl3_1_2, "m_bPl3_1_2"}, {kPl3_2, "m_bPl3_2"}, {kPl3_2_1, "m_bPl3_2_1"}, {kPl3_3, "m_bPl3_3"},
    {kPl3_3_1, "m_bPl3_3_1"}};
constexpr GridFlagKey kMapGridKeys[] = {{kMap1, "m_bMap_1"},         {kMap1_1, "m_bMap_1_1"},
                                        {kMap1_1_1, "m_bMap_1_1_1"}, {kMap2, "m_bMap_2"},
                                        {kMap2_1, "m_bMap_2_1"},     {kMap2_1_1, "m_bMap_2_1_1"},
                                        {kMap2_2, "m_bMap_2_2"},     {kMap2_3, "m_bMap_2_3"},
                                        {kMap2_3_1, "m_bMap_2_3_1"}, {kMap2_3_2, "m_bMap_2_3_2"}};

// Every flag has its key, in flag order (the settings are written in it).
constexpr bool inFlagOrder(const GridFlagKey* keys, int count) {
  for (int i = 0; i < count; ++i)
    if (keys[i].flag != i) return false;
  return true;
}
static_assert(std::size(kPlanGridKeys) == kPlanGridFlagCount &&
              inFlagOrder(kPlanGridKeys, kPlanGridFlagCount));
static_assert(std::size(kMapGridKeys) == kMapGridFlagCount && inFlagOrder(kMapGridKeys, kMapGridFlagCount));

}  // namespace

// One description of the settings serves reading and writing: each call
// names a key, its default and the member; the exchange either reads the
// member from the store or writes it there. Every number read has its
// range: a stored value outside it (inf, nan, a length too large to show or
// draw, a tab that is not there) is read as the key's default and named in the one
// message that ends the reading.
class cFrameDocCntx::Exchange {
 public:
  Exchange(cFrameDocCntx& store, bool writing) : store_(store), writing_(writing) {}
  bool Writing() const { return writing_; }

  // Opens a section ("_ZOLL" appended for an inch drawing when suffixed).
  void Section(const char* name, bool suffixed, bool useIni = true) {
    std::string section = name;
    if (suffixed && store_.inch != 0) section += "_ZOLL";
    store_.Open(store_.userIniPath, kDrawingPrefix, kDrawingName, section, true, useIni);
  }
  void End() { store_.Close(); }

  // Flags and counts: any int means something (a flag is on when not 0).
  void Int(const char* key, const char* def, std::int32_t& member, std::int32_t low = INT32_MIN,
           std::int32_t high = INT32_MAX) {
    if (writing_) {
      store_.WriteInt(key, member, true);
      return;
    }
    std::int32_t value = member;
    store_.GetInt(key, def, value);
    takeInt(key, def, member, value, low, high);
  }
  void Int2(const char* key, const char* def, std::int32_t& member, std::int32_t low = INT32_MIN,
            std::int32_t high = INT32_MAX) {
    if (writing_) {
      store_.WriteInt2(key, member, true);
      return;
    }
    std::int32_t value = member;
    store_.GetInt2(key, def, value);
    takeInt(key, def, member, value, low, high);
  }
  void Double(const char* key, const char* def, double& member, bool (*inRange)(double) = isFrameLength) {
    if (writing_) {
      store_.WriteDouble(key, member, true);
      return;
    }
    std::string text;
    store_.GetString(key, def, text);
    double value = member;
    // A stored text that is no finite number ("inf", "abc") is in no range.
    if (store_.ParseDouble(value, text) && inRange(value)) {
      member = value;
      return;
    }
    refuse(key, text);
    store_.ParseDouble(member, def);
  }
  void String(const char* key, const char* def, std::string& member) {
    if (writing_)
      store_.WriteString(key, member, true);
    else
      store_.GetString(key, def, member);
  }
  // A record field kept as text: its formatter writes, its parser reads;
  // numbers that fail the check leave the field as the default text reads.
  template <class Field, class Check>
  void Text(const char* key, const char* def, Field& field, Check inRange) {
    if (writing_) {
      store_.WriteString(key, field.Format(), true);
      return;
    }
    std::string text;
    store_.GetString(key, def, text);
    const Field before = field;
    field.Parse(text);
    if (inRange(field)) return;
    refuse(key, text);
    field = before;
    field.Parse(def);
  }

  // The one message for the values read as their defaults.
  void ReportRefused() const {
    if (refused_.empty()) return;
    msgBoxTitled(frameText("TiMsgBoxWarn"), refused_.message(), MB_OK | MB_ICONWARNING);
  }

 private:
  void takeInt(const char* key, const char* def, std::int32_t& member, std::int32_t value, std::int32_t low,
               std::int32_t high) {
    if (value >= low && value <= high) {
      member = value;
      return;
    }
    refuse(key, std::to_string(value));
    ov::fw::scanInt(def, member);
  }
  void refuse(const char* key, const std::string& text) { refused_.add(store_.Section(), key, text); }

  cFrameDocCntx& store_;
  bool writing_;
  ov::fw::RefusedSettings refused_;
};

cFrameDocCntx::cFrameDocCntx() { plan.scaleText = "1:1000"; }

void cFrameDocCntx::ReadUnitSettings() {
  Exchange io(*this, false);
  io.Section("LASTZOL", false, false);
  io.Int2("N_ZOLL", "-1", drawingInch, -1, 1);
  io.End();
  io.Section("SETTINGS", false);
  io.Int("ZOLL", "0", inch);
  io.End();
  io.ReportRefused();
}

void cFrameDocCntx::ReadFrameSettings() {
  Exchange io(*this, false);
  exchangeSettings(io);
  exchangeSections(io);
  io.ReportRefused();
}

void cFrameDocCntx::WriteFrameSettings() {
  lastFilterName = plan.name;
  lastMapName = map.designation;
  Exchange io(*this, true);
  io.Section("LASTZOL", false, false);
  io.Int2("N_ZOLL", "-1", inch);
  io.End();
  exchangeSettings(io);
  exchangeSections(io);
}

void cFrameDocCntx::exchangeSettings(Exchange& io) {
  io.Section("SETTINGS", false);
  if (io.Writing()) {
    io.Int("ZOLL", "0", inch);
    // In layout paper space the scale belongs to the layout, not the drawing.
    if (!cOvInvoce().IsPaperSpace()) io.String("SCALE", "1:1", plan.scaleText);
  } else {
    io.String("SCALE", "1:1", plan.scaleText);
  }
  io.Int("SCHALTERLEISTE", "0", toolBar);
  io.Int("AUTOM_SAVE", "0", autoSave);
  for (const GridFlagKey& k : kPlanGridKeys)
    io.Int(k.key, "1", planGridFlags[static_cast<std::size_t>(k.flag)]);
  for (const GridFlagKey& k : kMapGridKeys)
    io.Int(k.key, "1", mapGridFlags[static_cast<std::size_t>(k.flag)]);
  io.Int("EXPANDET_RIGTH", "1", rightPaneExpanded);
  io.Int2("RESIZE_RIGTH", "0", rightPaneSize);
  io.Int2("LASTTAB", "0", lastTab, 0, 1);
  io.End();
}

void cFrameDocCntx::exchangeSections(Exchange& io) {
  CFaltMarkenData& fold = plan.faltMarken;
  io.Section("FALTMARK", true);
  io.Int("AKTIV", "0", fold.enable);
  io.Text("FORMAT", "0;0", fold, [](const CFaltMarkenData& f) {
    return allFrameDistances({f.foldedWidth, f.foldedHeight, f.bindingMargin, f.minBindingMargin,
                              f.minRestWidth, f.minRestHeight, f.strokeLength});
  });
  io.End();

  CPaperSize& sheet = plan.paperSize;
  io.Section("PAPERSIZE", true);
  io.Text("SIZE", "", sheet, [](const CPaperSize& p) { return allFrameDistances({p.width, p.height}); });
  io.String("LAYER", "", sheet.layerKey);
  io.End();

  COffsetInnen& border = plan.offsetInnen;
  // The distances are in the unit of the section they are kept in.
  border.inch = inch;
  io.Section("INSIDEBORDER", true);
  io.Int("ENABLE", "0", border.enable);
  io.Text("SIZE", "", border, [](const COffsetInnen& b) {
    return allFrameDistances({b.left, b.top, b.right, b.bottom});
  });
  io.String("LAYER", "", border.layerKey);
  io.End();

  const auto block = [&](const char* section, CPlankopfData& data, const char* scaleDef,
                         const char* offsetXDef) {
    io.Section(section, true);
    io.Int("ENABLE", "0", data.enable);
    io.Double("SCALE", scaleDef, data.scale, isBlockScale);
    io.Double("WIDTH", "0", data.width);
    io.Double("HEIGHT", "0", data.height);
    io.String("LAYER", "", data.layerKey);
    io.Double("OFFSET_X", offsetXDef, data.offset.x);
    io.Double("OFFSET_Y", "0", data.offset.y);
    io.String("BLOCK", "", data.blockFile);
    io.End();
  };
  block("TITLE_BLOCK", plan.plankopf, "1", "0");
  block("NORTH_ARROW", plan.nordPfeil, "1.0", "0.0");

  io.Section("LAYOUT", false);
  io.String("NAME", "Layout1", plan.layoutName);
  io.End();

  CMapCornerData& area = map.mapArea;
  const auto point = [&](const char* key, CPoint2D& p) {
    io.Text(key, "", p, [](const CPoint2D& q) { return isSound(q); });
  };
  io.Section("MAP", true);
  io.String("SCALE", "", map.viewport.scaleText);
  io.Double("SCALED", "1", map.viewport.factor, isFrameFactor);
  point("AREA_LB", area.lowerLeft);
  point("AREA_LT", area.upperLeft);
  point("AREA_RT", area.upperRight);
  point("AREA_RB", area.lowerRight);
  io.String("LAYOUT", "Layout1", map.layoutName);
  io.End();

  io.Section("MAP_RASTER", true);
  io.Int("AKTIV", "0", map.raster.enable);
  point("RASTER_SIZE", map.raster.rasterSize);
  io.Double("CROSS_SIZE", "1", map.raster.crossSize, isFrameDistance);
  io.Int("LINE_IN_BORDER", "0", map.raster.bandStrokes);
  io.End();

  io.Section("MAP_EXTBORDER", true);
  io.Int("AKTIV", "0", map.externBorder.enable);
  io.Double("OFFSET", "0", map.externBorder.distance, isFrameDistance);
  io.End();

  CMapTextData& texts = map.texts;
  io.Section("MAP_KOORDDRAW", true);
  io.Int("AKTIV", "0", texts.enable);
  io.Double("TEXTHEIGHT", "1", texts.textHeight);
  io.String("TEXTSTIL", "", texts.textStyle);
  io.Int("XLEFT", "0", texts.xLeft);
  io.Int("XTOP", "0", texts.xTop);
  io.Int("XRIGHT", "0", texts.xRight);
  io.Int("XBOTTOM", "0", texts.xBottom);
  io.Int("YLEFT", "0", texts.yLeft);
  io.Int("YTOP", "0", texts.yTop);
  io.Int("YRIGHT", "0", texts.yRight);
  io.Int("YBOTTOM", "0", texts.yBottom);
  io.Int("CORNERDRAW", "0", texts.cornerTexts);
  io.End();

  io.Section("PLAN_VORLAGEN", true);
  io.String("LAST_FILENAME", "", lastFileName);
  io.String("LAST_FILTERNAME", "", lastFilterName);
  io.String("LAST_MAPNAME", "", lastMapName);
  io.End();
}

std::string cFrameDocCntx::UserIniFolder() const {
  return userIniPath.substr(0, userIniPath.find_last_of("\\/") + 1);
}

std::string cFrameDocCntx::NewMapKey() { return ov::fw::formatText("MAP§%d", ++mapKeyCounter); }

int cFrameDocCntx::MapKeyNumber(const std::string& key) {
  const std::size_t at = key.find("§");
  if (at == std::string::npos || at == 0) return 0;
  std::int32_t number = 0;
  ov::fw::scanInt(key.substr(at + std::string("§").size()), number);
  return number;
}
