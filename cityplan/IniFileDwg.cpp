/*
 * Reads and writes the INI text of the base class in an entity's extended data. Entity and
 * application name together take the place of the path: both must be set before ReadXData can fill
 * the sections, and WriteXData turns the sections back into a result-buffer list. That list is
 * cached and built anew after a change. The base's protected constructor switches write-on-close
 * off, so changes stay in memory until a save is called or the switch is set.
 */
#include "cityplan/IniFileDwg.h"

#include "cityplan/AdsUtil.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/win/CodePage.h"

namespace ov::cityplan {

namespace {

// An entity name with both halves zero stands for no entity.
bool hasEntity(const ads_name e) { return e[0] != 0 || e[1] != 0; }

// tail is passed by reference and moves on to the new element, so consecutive calls build the
// chain in order.
void append(resbuf*& tail, resbuf* rb) {
  tail->rbnext = rb;
  tail = rb;
}

resbuf* stringRb(int code, const std::string& text) {
  resbuf* rb = acutNewRb(code);
  rb->resval.rstring = acutNewString(text.c_str());
  return rb;
}

}  // namespace

COVAX_IniFileDwg::COVAX_IniFileDwg(const std::string& handle, const std::string& application) {
  ads_name entity = {0, 0};
  // When the handle is not found, init is skipped: the object keeps a zero entity, has no sections
  // and reports not ok.
  ok_ = acdbHandEnt(handle.c_str(), entity) == RTNORM;
  if (ok_) init(entity, application);
}

COVAX_IniFileDwg::COVAX_IniFileDwg(const ads_name entity, const std::string& application) {
  init(entity, application);
}

COVAX_IniFileDwg::~COVAX_IniFileDwg() {
  // Has to happen here, because the base destructor sees an empty path_ and can no longer reach
  // this class's functions.
  if (dirty_ && writeOnClose_) WriteXData();
}

void COVAX_IniFileDwg::init(const ads_name entity, const std::string& application) {
  entity_[0] = entity_[1] = 0;
  backup_ = false;
  ok_ = setApplication(application);
  SetEntity(entity);
  ReadXData();
}

bool COVAX_IniFileDwg::setApplication(const std::string& application) {
  // The cached list carries the application name in its 1001 element, so it is useless for another
  // application.
  if (!utf8EqualNoCase(application, application_)) cachedList_.reset();
  application_ = application;
  // The host accepts extended data only under a registered application name.
  return ensureRegApp(application);
}

void COVAX_IniFileDwg::SetEntity(const ads_name entity) {
  entity_[0] = entity[0];
  entity_[1] = entity[1];
}

bool COVAX_IniFileDwg::GetEntity(ads_name entity) const {
  entity[0] = entity_[0];
  entity[1] = entity_[1];
  return hasEntity(entity_);
}

bool COVAX_IniFileDwg::Open(const std::string& application) {
  ok_ = setApplication(application);
  return ReadXData();
}

bool COVAX_IniFileDwg::Open(const ads_name entity, const std::string& application) {
  ok_ = setApplication(application);
  SetEntity(entity);
  return ReadXData();
}

bool COVAX_IniFileDwg::SaveAs(const std::string& application) {
  ok_ = setApplication(application);
  dirty_ = true;  // the list is for another application now
  return WriteXData();
}

bool COVAX_IniFileDwg::SaveAs(const ads_name entity, const std::string& application) {
  ok_ = setApplication(application);
  SetEntity(entity);
  dirty_ = true;
  return WriteXData();
}

bool COVAX_IniFileDwg::ReadXData() {
  clearSections();
  cachedList_.reset();
  // ok_ is cleared here but not set by a successful read; it then still holds the result of the
  // registration. An entity without data of this application therefore reads as ok with no
  // sections, which SBDaten uses as its test.
  if (!hasEntity(entity_) || application_.empty() || !entityExists(entity_)) {
    ok_ = false;
    return false;
  }
  const EntityListX list(entity_, application_);
  // The lines of this application's group only, though the name is a pattern.
  bool inGroup = false;
  for (const resbuf* rb = list.xdataPart(); rb; rb = rb->rbnext) {
    if (rb->restype == 1001) {
      inGroup = rb->resval.rstring && utf8EqualNoCase(rb->resval.rstring, application_);
      if (inGroup && sections_.empty()) beginText();
      continue;
    }
    if (inGroup && rb->restype == 1000) addLine(rb->resval.rstring ? rb->resval.rstring : "");
  }
  return ok_;
}

ResBufPtr COVAX_IniFileDwg::buildList() const {
  ResBufPtr head(acutNewRb(-3));
  resbuf* tail = head.get();
  append(tail, stringRb(1001, application_));
  append(tail, stringRb(1002, "{"));
  for (const IniSectionRecord& s : sections_) {
    if (!s.name.empty()) append(tail, stringRb(1000, "[" + s.name + "]"));
    for (const IniEntry& e : s.entries)
      append(tail, stringRb(1000, e.key.empty() ? "" : e.key + "=" + e.value));
  }
  append(tail, stringRb(1002, "}"));
  return head;
}

bool COVAX_IniFileDwg::WriteXData() {
  if (!ok_) return false;
  // Without sections nothing is written, so the entity's existing data stays as it is.
  if (sections_.empty()) return false;
  if (!cachedList_ || dirty_) cachedList_ = buildList();
  // setEntityXData finds the entity by its (-1) group in front of the data.
  ResBufPtr list(acutNewRb(-1));
  list->resval.rlname[0] = entity_[0];
  list->resval.rlname[1] = entity_[1];
  list->rbnext = cachedList_.get();
  ok_ = setEntityXData(list.get());
  // The cached chain was lent to list for the call and has its own owner. It must be unhooked
  // before list is released, or it would be freed twice.
  list->rbnext = nullptr;
  if (ok_) dirty_ = false;
  return ok_;
}

}  // namespace ov::cityplan
