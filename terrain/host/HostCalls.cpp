#include "terrain/host/HostCalls.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Printf.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ads/Units.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/XDataRefill.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Osnap.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileHandle.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/win/Window.h"

namespace ov::terrain {

namespace {

// Longest answer the text input asks the host for.
constexpr std::size_t kStringAnswerSize = 10000;
// Room for keyword answers (the host's keyword lists are short).
constexpr std::size_t kKeywordAnswerSize = 1000;

// Plain ASCII reads the same in both code pages; only other texts are
// converted (a TIN's million faces carry none).
bool is_ascii(const char* text) {
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) >= 0x80) return false;
  return true;
}

// A text argument that may be null in the host's form: a converted copy,
// or plain ASCII (most names) as it stands.
class WideArg {
 public:
  explicit WideArg(const char* ansi) : ansi_(ansi) {
    if (ansi && !is_ascii(ansi)) {
      text_ = ansi_to_wide(ansi);
      ansi_ = text_.c_str();
    }
  }
  const char* get() const { return ansi_; }

 private:
  const char* ansi_;
  std::string text_;
};

// A text the host answered in a buffer of the caller's (a system
// variable's value): the caller frees it, so it stays a C library block.
void replace_answered_text(resbuf* rb, const std::string& text) {
  std::free(rb->resval.rstring);
  rb->resval.rstring = acutNewString(text.c_str());
}

bool needs_conversion(const resbuf* rb) {
  return is_string_resbuf(rb) && rb->resval.rstring && !is_ascii(rb->resval.rstring);
}

// A chain as the host reads it, for one call: the caller's own chain when no
// text needs converting, otherwise a converted copy; the caller's chain stays
// as it is.
class WideList {
 public:
  explicit WideList(const resbuf* list) : list_(list) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (!needs_conversion(rb)) continue;
      copy_.reset(rbDuplicate(list));
      resbuf_list_to_wide(copy_.get());
      break;
    }
  }
  const resbuf* get() const { return copy_ ? copy_.get() : list_; }

 private:
  const resbuf* list_;
  ResBufPtr copy_;
};

WideList wide_copy(const resbuf* list) { return WideList(list); }

resbuf* answered_list(resbuf* list) {
  resbuf_list_to_ansi(list);
  return list;
}

// The same for extended data, whose texts stand only in groups 1000 to 1003
// (the application's name among them): the other groups of a chain read by
// the million, integers and reals, are passed over by their code alone.
resbuf* answered_xdata(resbuf* xdata) {
  for (resbuf* rb = xdata; rb; rb = rb->rbnext) {
    const int type = rb->restype;
    if (type > 1003 && type <= 1071) continue;
    if (type >= 1000) {
      // 1000 to 1003 always carry a text.
      const char* text = rb->resval.rstring;
      if (text && !is_ascii(text)) replace_chain_text(rb, wide_to_ansi(text));
      continue;
    }
    if (needs_conversion(rb)) replace_chain_text(rb, wide_to_ansi(rb->resval.rstring));
  }
  return xdata;
}

LispCallScope* g_innermost_call = nullptr;

}  // namespace

// ---- conversions -----------------------------------------------------------------------

std::string ansi_to_wide(std::string_view ansi) { return cp1252ToUtf8(ansi); }

std::string wide_to_ansi(std::string_view wide) { return utf8ToCp1252(wide); }

bool is_string_resbuf(const resbuf* rb) {
  if (!rb) return false;
  const int t = rb->restype;
  const bool listed = t == 0 || t == -4 || (t >= 1 && t <= 5) || (t >= 7 && t <= 9) || t == 100 || t == 102 ||
                      (t >= 300 && t <= 309) || t == 410 || (t >= 1000 && t <= 1003) || t == RTSTR ||
                      t == RTDXF0;
  if (!listed) return false;
  // Only a buffer whose value really is a text may be read as one.
  const RbValue kind = rbValueKind(t);
  return kind == RbValue::String || kind == RbValue::Handle;
}

void replace_chain_text(resbuf* rb, const std::string& text) {
  resbuf* spare = acutBuildList(RTSTR, text.c_str(), 0);
  if (!spare) return;
  std::swap(rb->resval.rstring, spare->resval.rstring);
  acutRelRb(spare);
}

void resbuf_list_to_wide(resbuf* list) {
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (needs_conversion(rb)) replace_chain_text(rb, ansi_to_wide(rb->resval.rstring));
  }
}

void resbuf_list_to_ansi(resbuf* list) {
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (needs_conversion(rb)) replace_chain_text(rb, wide_to_ansi(rb->resval.rstring));
  }
}

// ---- entities, tables, selections, variables, LISP ----------------------------------------

int ads_entmake(const resbuf* ent) { return acdbEntMake(wide_copy(ent).get()); }

int ads_entmod(const resbuf* ent) { return acdbEntMod(wide_copy(ent).get()); }

resbuf* ads_entget(const ads_name ent) { return answered_list(acdbEntGet(ent)); }

resbuf* ads_entgetx(const ads_name ent, const resbuf* apps) {
  return answered_list(acdbEntGetX(ent, wide_copy(apps).get()));
}

bool point_position_and_xdata(const ads_name ent, const char* app, ads_point position, ResBufPtr& xdata) {
  xdata.reset();
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return false;
  AcDbObjectPointer<AcDbPoint> point(id, AcDb::kForRead);
  if (point.openStatus() != Acad::eOk) return false;
  const AcGePoint3d at = point->position();
  position[0] = at.x;
  position[1] = at.y;
  position[2] = at.z;
  xdata.reset(answered_xdata(point->xData(WideArg(app).get())));
  return true;
}

bool face_corners_and_xdata(const ads_name ent, const char* app, ads_point corners[4], ResBufPtr& xdata) {
  xdata.reset();
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return false;
  AcDbObjectPointer<AcDbFace> face(id, AcDb::kForRead);
  if (face.openStatus() != Acad::eOk) return false;
  for (int k = 0; k < 4; ++k) {
    AcGePoint3d at;
    face->getVertexAt(k, at);
    corners[k][0] = at.x;
    corners[k][1] = at.y;
    corners[k][2] = at.z;
  }
  xdata.reset(answered_xdata(face->xData(WideArg(app).get())));
  return true;
}

namespace {

// The drawing's spaces in the order a whole-drawing selection takes them:
// model space, then the layouts in the block table's order.
AcDbObjectIdArray spaces_of(AcDbDatabase* db) {
  AcDbObjectIdArray spaces;
  if (!db) return spaces;
  const AcDbObjectId model = db->modelSpaceId();
  spaces.push_back(model);
  AcDbBlockTable* blocks = nullptr;
  if (db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return spaces;
  AcDbBlockTableIterator* it = nullptr;
  if (blocks->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      if (record->isLayout() && record->objectId() != model) spaces.push_back(record->objectId());
      record->close();
    }
    delete it;
  }
  blocks->close();
  return spaces;
}

// read(entity) with the object as the which-th of the classes.
template <class Entity, class... Others, class Read>
bool read_as(Read& read, const AcDbObject& object, std::size_t which) {
  if (which == 0) return read(static_cast<const Entity&>(object));
  if constexpr (sizeof...(Others) > 0)
    return read_as<Others...>(read, object, which - 1);
  else
    return true;
}

// Calls read(entity) for every entity of one of the classes Entities (not
// derived from them) of the drawing's spaces on the layer, open for read,
// with the entity as its class, until it answers false.
template <class... Entities, class Read>
void for_each_on_layer(const char* layer, Read read) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !layer) return;
  AcDbObjectId layer_id;
  {
    AcDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return;
    const Acad::ErrorStatus found = layers->getAt(ansi_to_wide(layer).c_str(), layer_id);
    layers->close();
    if (found != Acad::eOk) return;
  }
  const std::array<AcRxClass*, sizeof...(Entities)> wanted = {Entities::desc()...};
  for (AcDbObjectId space : spaces_of(db)) {
    AcDbObjectPointer<AcDbBlockTableRecord> record(space, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (record->newIterator(it) != Acad::eOk) continue;
    std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    for (; !it->done(); it->step()) {
      // An entity of another class is passed over by its id, unopened: a
      // surface's points and faces share the space with others.
      AcDbObjectId id;
      if (it->getEntityId(id) != Acad::eOk) continue;
      const AcRxClass* const found = id.objectClass();
      std::size_t which = 0;
      while (which < wanted.size() && wanted[which] != found) ++which;
      if (which == wanted.size()) continue;
      // The object opened is the one whose class was just told: not asked again.
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) continue;
      const bool go_on = static_cast<AcDbEntity*>(object)->layerId() != layer_id ||
                         read_as<Entities...>(read, *object, which);
      object->close();
      if (!go_on) return;
    }
  }
}

// The extended data of `app` of one entity of a walk, answered converted.
// The chain of the entity before is refilled in place while the data has
// its shape, instead of a chain made and released per entity.
const resbuf* walked_xdata(const AcDbObject& object, const char* wide_app, ResBufPtr& kept) {
  if (kept && ov::db::refillXData(object, wide_app, kept.get())) return kept.get();
  kept.reset(object.xData(wide_app));
  return kept ? answered_xdata(kept.get()) : nullptr;
}

// Calls visit(entity, xdata) for every entity of one of the classes
// Entities on the layer that has data of the application, with the entity
// as its class, until it answers false.
template <class... Entities, class Visit>
void for_each_with_xdata(const char* layer, const char* app, Visit visit) {
  const WideArg wide_app(app);
  // Every application's data (no name, or "*") always takes the chain.
  const bool one_app = app && *app && std::string_view(app) != "*";
  const std::string_view wide_name(one_app ? wide_app.get() : "");
  ResBufPtr kept;
  std::array<ov::db::PlainXDataItem, WalkedXData::kMaxNumbers> room;
  for_each_on_layer<Entities...>(layer, [&](const auto& entity) {
    ov::db::XDataItems items;
    const bool sole = one_app && ov::db::soleXData(entity, wide_name, items);
    const WalkedXData xdata(entity, wide_app.get(), kept, sole ? &items : nullptr, room);
    // The application held alone means data of it: only another entity is
    // asked for its chain to tell whether it has any.
    if (!sole && !xdata.chain()) return true;
    return visit(entity, xdata);
  });
}

bool visit_point(const PointVisit& visit, const AcDbPoint& point, const WalkedXData& xdata) {
  ads_name ent;
  acdbGetAdsName(ent, point.objectId());
  const AcGePoint3d at = point.position();
  const ads_point position = {at.x, at.y, at.z};
  return visit(ent, position, xdata);
}

bool visit_face(const FaceVisit& visit, const AcDbFace& face, const WalkedXData& xdata) {
  ads_name ent;
  acdbGetAdsName(ent, face.objectId());
  ads_point corners[4];
  for (int k = 0; k < 4; ++k) {
    AcGePoint3d at;
    face.getVertexAt(k, at);
    corners[k][0] = at.x;
    corners[k][1] = at.y;
    corners[k][2] = at.z;
  }
  return visit(ent, corners, xdata);
}

}  // namespace

std::span<const ov::db::PlainXDataItem> WalkedXData::numbers() const {
  if (!numbers_read_) {
    numbers_ = sole_ ? ov::db::plainItems(*sole_, room_) : 0;
    numbers_read_ = true;
  }
  return room_.first(numbers_);
}

const resbuf* WalkedXData::chain() const {
  if (!made_) {
    chain_ = walked_xdata(*object_, wide_app_, *kept_);
    made_ = true;
  }
  return chain_;
}

void for_each_point_with_xdata(const char* layer, const char* app, const PointVisit& visit) {
  for_each_with_xdata<AcDbPoint>(layer, app, [&](const AcDbPoint& point, const WalkedXData& xdata) {
    return visit_point(visit, point, xdata);
  });
}

void for_each_face_with_xdata(const char* layer, const char* app, const FaceVisit& visit) {
  for_each_with_xdata<AcDbFace>(layer, app, [&](const AcDbFace& face, const WalkedXData& xdata) {
    return visit_face(visit, face, xdata);
  });
}

void for_each_point_and_face_with_xdata(const char* layer, const char* app, const PointVisit& point_visit,
                                        const FaceVisit& face_visit) {
  for_each_with_xdata<AcDbPoint, AcDbFace>(layer, app, [&](const auto& entity, const WalkedXData& xdata) {
    if constexpr (std::is_same_v<std::decay_t<decltype(entity)>, AcDbPoint>)
      return visit_point(point_visit, entity, xdata);
    else
      return visit_face(face_visit, entity, xdata);
  });
}

int ads_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  const WideArg wideMode(mode);
  return acedSSGet(wideMode.get(), pt1, pt2, wide_copy(filter).get(), ss);
}

int ads_setvar(const char* name, const resbuf* value) {
  if (!value) return acedSetVar(WideArg(name).get(), nullptr);
  resbuf one = *value;
  one.rbnext = nullptr;
  return acedSetVar(WideArg(name).get(), wide_copy(&one).get());
}

int ads_getvar(const char* name, resbuf* result) {
  const int rc = acedGetVar(WideArg(name).get(), result);
  if (rc == RTNORM && result && result->restype == RTSTR && result->resval.rstring) {
    replace_answered_text(result, wide_to_ansi(result->resval.rstring));
  }
  return rc;
}

resbuf* ads_tblsearch(const char* table, const char* name, int setnext) {
  return answered_list(acdbTblSearch(WideArg(table).get(), WideArg(name).get(), setnext));
}

resbuf* ads_tblnext(const char* table, int rewind) {
  return answered_list(acdbTblNext(WideArg(table).get(), rewind));
}

int ads_tblobjname(const char* table, const char* name, ads_name result) {
  return acdbTblObjName(WideArg(table).get(), WideArg(name).get(), result);
}

int ads_regapp(const char* app) { return acdbRegApp(WideArg(app).get()); }

LispCallScope::LispCallScope() : outer_(g_innermost_call) { g_innermost_call = this; }

LispCallScope::~LispCallScope() { g_innermost_call = outer_; }

resbuf* ads_getargs() {
  resbuf* args = acedGetArgs();
  LispCallScope* call = g_innermost_call;
  if (call && call->converted_ == args) return args;
  resbuf_list_to_ansi(args);
  if (call) call->converted_ = args;
  return args;
}

int ads_retstr(const char* text) { return acedRetStr(WideArg(text).get()); }

int ads_retpoint(const ads_point point) { return acedRetPoint(point); }

int ads_retlist(const resbuf* list) { return acedRetList(wide_copy(list).get()); }

int ads_retnil() { return acedRetNil(); }

int ads_retint(int value) { return acedRetInt(value); }

int ads_defun(const char* name, int code) { return acedDefun(WideArg(name).get(), code); }

int ads_invoke(const resbuf* args, resbuf** result) {
  const int rc = acedInvoke(wide_copy(args).get(), result);
  if (result) resbuf_list_to_ansi(*result);
  return rc;
}

std::string ads_getappname() { return wide_to_ansi(acedGetAppName()); }

int ads_angtos(double angle, int unit, int precision, std::string& text) {
  // The host writes at most a few dozen characters for any unit.
  char buffer[512] = {};
  const int rc = acdbAngToS(angle, unit, precision, buffer);
  text = rc == RTNORM ? wide_to_ansi(buffer) : std::string();
  return rc;
}

int ads_findfile(const char* name, std::string& path) {
  std::vector<char> buffer(2000);
  const int rc = acedFindFile(WideArg(name).get(), buffer.data(), buffer.size());
  path = rc == RTNORM ? wide_to_ansi(buffer.data()) : std::string();
  return rc;
}

// ---- user input ------------------------------------------------------------------------

int ads_getint(const char* prompt, int* result) { return acedGetInt(WideArg(prompt).get(), result); }

int ads_getreal(const char* prompt, double* result) { return acedGetReal(WideArg(prompt).get(), result); }

int ads_getstring(int cronly, const char* prompt, std::string& result) {
  std::vector<char> buffer(kStringAnswerSize + 1);
  const int rc = acedGetString(cronly, WideArg(prompt).get(), buffer.data(), buffer.size());
  result = wide_to_ansi(buffer.data());
  return rc;
}

int ads_getpoint(const ads_point base, const char* prompt, ads_point result) {
  return acedGetPoint(base, WideArg(prompt).get(), result);
}

int ads_getcorner(const ads_point base, const char* prompt, ads_point result) {
  return acedGetCorner(base, WideArg(prompt).get(), result);
}

int ads_getdist(const ads_point base, const char* prompt, double* result) {
  return acedGetDist(base, WideArg(prompt).get(), result);
}

int ads_getangle(const ads_point base, const char* prompt, double* result) {
  return acedGetAngle(base, WideArg(prompt).get(), result);
}

int ads_getkword(const char* prompt, std::string& result) {
  std::vector<char> buffer(kKeywordAnswerSize + 1);
  const int rc = acedGetKword(WideArg(prompt).get(), buffer.data(), buffer.size());
  result = wide_to_ansi(buffer.data());
  return rc;
}

int ads_getinput(std::string& result) {
  std::vector<char> buffer(kStringAnswerSize + 1);
  const int rc = acedGetInput(buffer.data(), buffer.size());
  result = wide_to_ansi(buffer.data());
  return rc;
}

int ads_initget(int flags, const char* keywords) { return acedInitGet(flags, WideArg(keywords).get()); }

int ads_osnap(const ads_point point, const char* mode, ads_point result) {
  return acedOsnap(point, WideArg(mode).get(), result);
}

int ads_entsel(const char* prompt, ads_name ent, ads_point point) {
  return acedEntSel(WideArg(prompt).get(), ent, point);
}

int ads_nentsel(const char* prompt, ads_name ent, ads_point point, ads_point xform[4], resbuf** containers) {
  return acedNEntSel(WideArg(prompt).get(), ent, point, xform, containers);
}

int ads_alert(const char* text) { return acedAlert(WideArg(text).get()); }

int ads_grtext(int box, const char* text, int highlight) {
  return acedGrText(box, WideArg(text).get(), highlight);
}

// ---- output, host commands, file dialog ------------------------------------------------------

int ads_printf(const char* format, ...) {
  if (!format) return 0;
  std::va_list args;
  va_start(args, format);
  const std::string text = ov::vformatPrintf(format, args);
  va_end(args);
  acedPrompt(ansi_to_wide(text).c_str());
  return static_cast<int>(text.size());
}

int ads_command(int type, ...) {
  std::va_list args;
  va_start(args, type);
  ResBufPtr head;
  resbuf* tail = nullptr;
  bool known = true;
  for (int t = type; t != 0 && known; t = va_arg(args, int)) {
    resbuf* rb = nullptr;
    switch (t) {
      case RTREAL:
      case RTANG:
      case RTORINT:
        rb = acutNewRb(t);
        rb->resval.rreal = va_arg(args, double);
        break;
      case RTPOINT: {
        const double* p = va_arg(args, const double*);
        rb = acutNewRb(RT3DPOINT);
        rb->resval.rpoint[0] = p ? p[0] : 0.0;
        rb->resval.rpoint[1] = p ? p[1] : 0.0;
        rb->resval.rpoint[2] = 0.0;
        break;
      }
      case RT3DPOINT: {
        const double* p = va_arg(args, const double*);
        rb = acutNewRb(RT3DPOINT);
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p ? p[i] : 0.0;
        break;
      }
      case RTSHORT:
        rb = acutNewRb(RTSHORT);
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case RTLONG:
        rb = acutNewRb(RTLONG);
        rb->resval.rlong = va_arg(args, int);
        break;
      case RTSTR: {
        const char* text = va_arg(args, const char*);
        rb = acutNewRb(RTSTR);
        rb->resval.rstring = text ? acutNewString(ansi_to_wide(text).c_str()) : nullptr;
        break;
      }
      case RTENAME:
      case RTPICKS: {
        const std::int64_t* name = va_arg(args, const std::int64_t*);
        rb = acutNewRb(t);
        rb->resval.rlname[0] = name ? name[0] : 0;
        rb->resval.rlname[1] = name ? name[1] : 0;
        break;
      }
      case RTLB:
      case RTLE:
      case RTNIL:
      case RTT:
      case RTVOID:
      case RTDOTE:
      case RTDXF0:
        rb = acutNewRb(t);
        break;
      default:
        known = false;
        break;
    }
    if (!rb) break;
    if (tail)
      tail->rbnext = rb;
    else
      head.reset(rb);
    tail = rb;
  }
  va_end(args);
  if (!known) return RTERROR;
  return acedCmd(head.get());
}

int ads_cmd(const resbuf* list) { return acedCmd(wide_copy(list).get()); }

int ads_getfiled(const char* title, const char* default_name, const char* extension, int flags,
                 resbuf* result) {
  if (!result) return RTERROR;
  std::string start = default_name ? default_name : "";
  if ((flags & 8) && !start.empty()) {
    std::string found;
    if (ads_findfile(start.c_str(), found) == RTNORM) start = found;
  }
  // The first flag bit that is set chooses the dialog's option.
  DWORD options = 0;
  if (flags & 1)
    options = OFN_CREATEPROMPT;
  else if (flags & 2)
    options = OFN_FILEMUSTEXIST;
  else if (flags & (4 | 8 | 16))
    options = OFN_CREATEPROMPT;
  else if (flags & 32)
    options = OFN_OVERWRITEPROMPT;
  const std::string ext = extension && *extension ? extension : "*";
  char filter[600];
  std::snprintf(filter, sizeof filter, "Dateityp (*.%.200s)|*.%.200s| Alle Dateien (*.*)|*.*||", ext.c_str(),
                ext.c_str());
  const std::string wideFilter = ansi_to_wide(filter);
  const std::string wideStart = ansi_to_wide(start);
  const std::string wideExt = ext == "*" ? std::string() : ansi_to_wide(ext);
  const std::string wideTitle = ansi_to_wide(title ? title : "");
  CFileDialog dialog(TRUE, wideExt.empty() ? nullptr : wideExt.c_str(), wideStart.c_str(), options,
                     wideFilter.c_str(), acad_main_wnd());
  dialog.m_ofn.lpstrTitle = wideTitle.c_str();
  if (dialog.DoModal() != IDOK) return 0;
  result->restype = RTSTR;
  result->resval.rstring = acutNewString(wide_to_ansi(dialog.GetPathName().GetString()).c_str());
  return RTNORM;
}

CWnd* acad_main_wnd() { return CWnd::FromHandle(adsw_acadMainWnd()); }

AcDbDatabase* working_database() { return acdbHostApplicationServices()->workingDatabase(); }

// ---- programmable dialogs -------------------------------------------------------------------

namespace {

// The module's actions, by dialog and key (in the host's form; "" for the
// dialog's default action). The host calls action_thunk, which finds the
// module's action and hands it the packet with the value in ANSI.
std::map<std::pair<ads_hdlg, std::string>, CLIENTFUNC> g_dialog_actions;

void forget_actions(ads_hdlg hdlg) {
  std::erase_if(g_dialog_actions, [&](const auto& entry) { return entry.first.first == hdlg; });
}

void action_thunk(ads_callback_packet* packet) {
  std::vector<char> key(2000);
  if (acedGetAttrString(packet->tile, "key", key.data(), static_cast<int>(key.size())) != RTNORM)
    key[0] = '\0';
  auto it = g_dialog_actions.find({packet->dialog, key.data()});
  if (it == g_dialog_actions.end()) it = g_dialog_actions.find({packet->dialog, std::string()});
  if (it == g_dialog_actions.end()) return;
  std::string value = wide_to_ansi(packet->value ? packet->value : "");
  ads_callback_packet ansi = *packet;
  ansi.value = value.data();
  it->second(&ansi);
}

}  // namespace

int ads_load_dialog(const char* dclfile, int* dcl_id) {
  return acedLoadDialog(WideArg(dclfile).get(), dcl_id);
}

int ads_unload_dialog(int dcl_id) { return acedUnloadDialog(dcl_id); }

int ads_new_dialog(const char* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg) {
  const int rc = acedNewDialog(WideArg(dlgname).get(), dcl_id, def_callback ? action_thunk : NULLCB, hdlg);
  if (rc != RTNORM) return rc;
  // A handle may come again after its dialog has gone: drop what it had.
  forget_actions(*hdlg);
  if (def_callback) g_dialog_actions[{*hdlg, std::string()}] = def_callback;
  return rc;
}

int ads_start_dialog(ads_hdlg hdlg, int* status) {
  struct Forget {
    ads_hdlg hdlg;
    ~Forget() { forget_actions(hdlg); }
  } forget{hdlg};
  return acedStartDialog(hdlg, status);
}

int ads_done_dialog(ads_hdlg hdlg, int status) { return acedDoneDialog(hdlg, status); }

int ads_set_tile(ads_hdlg hdlg, const char* key, const char* value) {
  return acedSetTile(hdlg, WideArg(key).get(), WideArg(value).get());
}

int ads_get_tile(ads_hdlg hdlg, const char* key, std::string& value) {
  const WideArg wideKey(key);
  // The host cuts at its buffer's end, never within a character: room for
  // more than a character past the text means nothing was cut.
  for (std::size_t size = 256;; size *= 4) {
    std::vector<char> buffer(size);
    const int rc = acedGetTile(hdlg, wideKey.get(), buffer.data(), static_cast<int>(size));
    if (rc != RTNORM) {
      value.clear();
      return rc;
    }
    if (std::strlen(buffer.data()) + 4 < size) {
      value = wide_to_ansi(buffer.data());
      return rc;
    }
  }
}

int ads_action_tile(ads_hdlg hdlg, const char* key, CLIENTFUNC tilefunc) {
  const std::string wideKey = ansi_to_wide(key ? key : "");
  const int rc = acedActionTile(hdlg, key ? wideKey.c_str() : nullptr, tilefunc ? action_thunk : NULLCB);
  if (rc != RTNORM) return rc;
  if (tilefunc)
    g_dialog_actions[{hdlg, wideKey}] = tilefunc;
  else
    g_dialog_actions.erase({hdlg, wideKey});
  return rc;
}

int ads_start_list(ads_hdlg hdlg, const char* key, short operation, short index) {
  return acedStartList(hdlg, WideArg(key).get(), operation, index);
}

int ads_add_list(const char* item) { return acedAddList(WideArg(item).get()); }

int ads_end_list() { return acedEndList(); }

bool send_string_to_execute(const char* text) {
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc || !text) return false;
  return acDocManager->sendStringToExecute(doc, ansi_to_wide(text).c_str(), false, true, true) == Acad::eOk;
}

// ---- operating-system calls with ANSI texts ---------------------------------------------------

HANDLE ansi_create_file(const char* path, DWORD access, DWORD share, DWORD disposition) {
  if (!path) return INVALID_HANDLE_VALUE;
  return CreateFile(ansi_to_wide(path).c_str(), access, share, nullptr, disposition, 0, nullptr);
}

UniqueFile ansi_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  std::string bytesMode;
  for (const char* m = mode; *m; ++m) {
    if (*m != 't' && *m != 'b') bytesMode += *m;
  }
  bytesMode += 'b';
  return UniqueFile(std::fopen(resolvePath(ansi_to_wide(path)).c_str(), bytesMode.c_str()));
}

bool ansi_remove(const char* path) { return path && DeleteFile(ansi_to_wide(path).c_str()); }

bool ansi_rename(const char* from, const char* to) {
  return from && to && MoveFile(ansi_to_wide(from).c_str(), ansi_to_wide(to).c_str());
}

bool ansi_file_exists(const char* path) { return path && isRegularFile(resolvePath(ansi_to_wide(path))); }

std::optional<std::string> ansi_read_file(const char* path) {
  if (!path) return std::nullopt;
  return readWholeFile(ansi_to_wide(path));
}

namespace {

// Where a write of the path lands: through every symbolic link to the file
// it leads to, so that replacing the file keeps the link (and a file the
// link leads to elsewhere gets the new content, not a copy beside the link).
std::string written_path(const char* path) {
  const std::string resolved = resolvePath(ansi_to_wide(path));
  return realPathOnDisk(resolved).value_or(resolved);
}

}  // namespace

bool ansi_write_file(const char* path, std::string_view bytes) {
  return path && writeFileAtomically(written_path(path), bytes);
}

bool ansi_write_text(const char* path, std::string_view text) {
  return ansi_write_file(path, to_text_mode(text));
}

namespace {

// A C stream whose bytes go to the sink of an atomic write; the first
// failure's error number is kept for the reason.
struct SinkStream {
  const ByteSink* sink = nullptr;
  int error = 0;
};

ssize_t write_to_sink(void* cookie, const char* data, std::size_t size) {
  SinkStream& stream = *static_cast<SinkStream*>(cookie);
  if (stream.error == 0 && (*stream.sink)(std::string_view(data, size))) return static_cast<ssize_t>(size);
  if (stream.error == 0) stream.error = errno != 0 ? errno : EIO;
  errno = stream.error;
  return -1;
}

}  // namespace

bool ansi_replace_file(const char* path, const std::function<bool(std::FILE*)>& write) {
  if (!path) return false;
  return streamFileAtomically(written_path(path), [&](const ByteSink& sink) {
    SinkStream stream{&sink};
    std::FILE* file =
        fopencookie(&stream, "w", cookie_io_functions_t{nullptr, write_to_sink, nullptr, nullptr});
    if (!file) return false;
    bool ok = write(file);
    ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (stream.error != 0) errno = stream.error;
    return ok;
  });
}

std::string ansi_write_failure(const char* path) {
  const DWORD error = GetLastError();
  return wide_to_ansi(writeFailureText(resolvePath(ansi_to_wide(path ? path : "")), error));
}

bool ansi_copy_file(const char* from, const char* to) {
  return from && to && CopyFile(ansi_to_wide(from).c_str(), ansi_to_wide(to).c_str(), FALSE);
}

std::string to_text_mode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string from_text_mode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

std::optional<std::string> reg_query_text(HKEY key, const char* value) {
  const WideArg name(value);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, name.get(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  std::vector<BYTE> data(size + 1, 0);
  DWORD got = size;
  if (RegQueryValueEx(key, name.get(), nullptr, &type, data.data(), &got) != ERROR_SUCCESS)
    return std::nullopt;
  return wide_to_ansi(reinterpret_cast<const char*>(data.data()));
}

bool reg_set_text(HKEY key, const char* value, const char* text) {
  const std::string wide = ansi_to_wide(text ? text : "");
  return RegSetValueEx(key, WideArg(value).get(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>(wide.size() + 1)) == ERROR_SUCCESS;
}

int message_box(const char* text, const char* caption, unsigned flags) {
  return MessageBox(nullptr, WideArg(text).get(), WideArg(caption).get(), flags);
}

void tell(const std::string& text) { AfxMessageBox(ansi_to_wide(text).c_str(), MB_OK); }

void tell(const std::string& text, const char* caption) { message_box(text.c_str(), caption, MB_OK); }

void shell_open(const char* target) {
  ShellExecute(nullptr, "open", WideArg(target).get(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ov::terrain
