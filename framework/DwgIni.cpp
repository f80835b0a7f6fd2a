#include "framework/DwgIni.h"

#include <cstring>
#include <memory>

#include "framework/TextFormat.h"
#include "platform/base/HandOver.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"

using ov::fw::formatText;

DwgIniError::DwgIniError(int code)
    : std::runtime_error("DwgIni error " + std::to_string(code)), code_(code) {}

// ---- cRbChain ------------------------------------------------------------------

namespace {

// One element (code . value) built from a given buffer's value, or null.
resbuf* buildElement(int code, const resbuf* from) {
  resbuf* rb = acutNewRb(code);
  if (!rb) return nullptr;
  switch (code) {
    case 1:
      rb->resval.rstring = acutNewString(from->resval.rstring ? from->resval.rstring : "");
      if (!rb->resval.rstring) {
        acutRelRb(rb);
        return nullptr;
      }
      break;
    case 10:
      std::memcpy(rb->resval.rpoint, from->resval.rpoint, sizeof rb->resval.rpoint);
      break;
    case 40:
      rb->resval.rreal = from->resval.rreal;
      break;
    case 70:
      rb->resval.rint = from->resval.rint;
      break;
    case 90:
      rb->resval.rlong = from->resval.rlong;
      break;
  }
  return rb;
}

// The stored code of a value type the chain accepts, or 0.
int chainCode(int type) {
  switch (type) {
    case 1:
    case RTSTR:
      return 1;
    case 10:
    case RT3DPOINT:
      return 10;
    case 40:
    case RTREAL:
      return 40;
    case 70:
    case RTSHORT:
      return 70;
    case 90:
    case RTLONG:
      return 90;
    default:
      return 0;
  }
}

resbuf* convert(const resbuf* value) {
  if (!value) throw DwgIniError(kDwgIniNoValue);
  const int code = chainCode(value->restype);
  resbuf* rb = code ? buildElement(code, value) : nullptr;
  if (!rb) throw DwgIniError(kDwgIniNotStorable);
  return rb;
}

}  // namespace

cRbChain::cRbChain(const resbuf* value) : chain_(convert(value)) {
  if (!chain_) throw DwgIniError(kDwgIniEmptyChain);
}

cRbChain::cRbChain(const cRbChain& other) {
  if (!other.chain_) throw DwgIniError(kDwgIniEmptyCopy);
  chain_.reset(convert(other.chain_.get()));
}

cRbChain& cRbChain::operator=(const cRbChain& other) {
  if (this == &other) return *this;
  chain_.reset();
  if (!other.chain_) throw DwgIniError(kDwgIniEmptyCopy);
  chain_.reset(convert(other.chain_.get()));
  return *this;
}

// ---- COVAX_DwgIni --------------------------------------------------------------

namespace {

std::string upper(std::string_view text) { return ov::utf8Upper(text); }

bool isText(const resbuf* rb) { return rb->restype == RTSTR || rb->restype == 1; }

// The document lock of a write-back, released on every way out.
class WriteLock {
 public:
  explicit WriteLock(AcDbDatabase* db) {
    AcApDocument* doc = acDocManager->document(db);
    if (doc && acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk) {
      doc_ = doc;
      return;
    }
    acutPrintf("Die Zeichnung kann nicht gesperrt werden.\n");
  }
  ~WriteLock() {
    if (doc_) acDocManager->unlockDocument(doc_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  AcApDocument* doc_ = nullptr;
};

}  // namespace

COVAX_DwgIni::~COVAX_DwgIni() {
  try {
    WriteBack();
  } catch (const DwgIniError& e) {
    acutPrintf("DwgIni Ausnahmefehler %d\n", e.code());
  }
}

std::string COVAX_DwgIni::Normalize(std::string_view text) {
  std::string out = upper(text);
  for (char& c : out) {
    if (c == '.' || c == ':' || c == '\\' || c == ' ') c = '_';
  }
  return out;
}

int COVAX_DwgIni::StorageCode(int code) {
  if (code < 0) return -1;
  if (code <= 9) return 1;
  if (code <= 37) return 10;
  if (code <= 59) return 40;
  if (code <= 79) return 70;
  if (code <= 99) return 90;
  if (code <= 105) return 1;
  if (code <= 147) return 40;
  if (code <= 289) return 70;
  if (code <= 319) return 1;
  if (code <= 369) return -1;
  if (code <= 998) return 10;
  switch (code) {
    case RTREAL:
      return 40;
    case RTSHORT:
      return 70;
    case RTSTR:
      return 1;
    case RT3DPOINT:
      return 10;
    case RTLONG:
      return 90;
    default:
      return -1;
  }
}

int COVAX_DwgIni::SetPrefix(std::string_view prefix) { return switchPart(prefix_, upper(prefix)); }
int COVAX_DwgIni::SetName(std::string_view name) { return switchPart(name_, Normalize(name)); }
int COVAX_DwgIni::SetSection(std::string_view section) { return switchPart(section_, Normalize(section)); }

int COVAX_DwgIni::switchPart(std::string& part, std::string value) {
  if (part == value) return status_;
  // The old section is saved before the name changes; when it cannot be,
  // the store stays where it is so nothing is lost.
  if (!WriteBack()) return 0;
  part = std::move(value);
  reload();
  return status_;
}

void COVAX_DwgIni::reload() {
  if (!WriteBack()) return;
  if (!isComplete()) return;
  cache_.clear();
  load();
}

AcDbDatabase* COVAX_DwgIni::targetDatabase() const {
  if (database_ != 0) return ov::db::databaseBySerial(database_);
  return acdbHostApplicationServices()->workingDatabase();
}

void COVAX_DwgIni::load() {
  dirty_ = false;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  database_ = db ? db->ovSerial() : 0;
  if (!db) return;
  const std::string entryName = prefix_ + name_;

  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId entryId;
  const Acad::ErrorStatus es = nod->getAt(entryName.c_str(), entryId);
  nod->close();
  if (es != Acad::eOk) return;

  AcDbDictionary* entry = nullptr;
  if (acdbOpenObject(entry, entryId, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId recordId;
  const Acad::ErrorStatus found = entry->getAt(section_.c_str(), recordId);
  entry->close();
  if (found != Acad::eOk) return;

  AcDbXrecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return;
  resbuf* data = nullptr;
  record->rbChain(&data);
  record->close();
  const ov::ResBufPtr chain(data);

  // Pairs of (key text, value). A pair of another shape is skipped and the
  // section rewritten cleanly at the next write-back. A value that cannot be
  // stored is skipped too, the rest of the section still read, and its code
  // thrown at the end.
  int failure = 0;
  for (const resbuf* rb = chain.get(); rb;) {
    const resbuf* key = rb;
    const resbuf* value = rb->rbnext;
    rb = value ? value->rbnext : nullptr;
    if (!value || !isText(key)) {
      dirty_ = true;
      continue;
    }
    try {
      cache_.insert_or_assign(key->resval.rstring ? key->resval.rstring : "", cRbChain(value));
    } catch (const DwgIniError& e) {
      if (!failure) failure = e.code();
    }
  }
  if (failure) throw DwgIniError(failure);
}

bool COVAX_DwgIni::WriteBack() {
  if (!dirty_ || !writeBackEnabled_) return true;
  AcDbDatabase* db = targetDatabase();
  if (!db) throw DwgIniError(kDwgIniNoDatabase);
  const std::string entryName = prefix_ + name_;

  // The chain is built before the drawing is touched, so a failure leaves
  // nothing open.
  ov::ResBufPtr chain;
  resbuf* tail = nullptr;
  const auto append = [&](resbuf* element) {
    if (tail) {
      tail->rbnext = element;
    } else {
      chain.reset(element);
    }
    tail = element;
  };
  for (const auto& [key, value] : cache_) {
    ov::ResBufPtr keyElement(acutNewRb(1));
    if (!keyElement || !(keyElement->resval.rstring = acutNewString(key.c_str()))) {
      throw DwgIniError(kDwgIniKeyElement);
    }
    append(keyElement.release());
    const cRbChain copy(value);  // throws 3702
    resbuf* valueElement = ov::rbDuplicate(copy.Chain());
    if (!valueElement) throw DwgIniError(kDwgIniEmptyCopy);
    append(valueElement);
  }

  const WriteLock lock(db);
  AcDbDictionary* nod = nullptr;
  const Acad::ErrorStatus nodStatus = db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
  if (nodStatus != Acad::eOk) {
    acutPrintf("Das Dictionary kann nicht geöffnet werden.\n");
    acutPrintf("\nCOVAX_DwgIni: Could not open NamedObjectsDictionary!° Error-Status: %ld\n",
               static_cast<long>(nodStatus));
    return false;
  }
  AcDbDictionary* entry = nullptr;
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus es = nod->getAt(entryName.c_str(), object, AcDb::kForWrite);
  if (es == Acad::eKeyNotFound) {
    AcDbObjectId id;
    entry = ov::handOver(std::make_unique<AcDbDictionary>(), [&](AcDbDictionary* made) {
      return nod->setAt(entryName.c_str(), made, id) == Acad::eOk;
    });
  } else if (es == Acad::eOk) {
    entry = AcDbDictionary::cast(object);
    if (!entry) object->close();
  }
  nod->close();
  if (!entry) return false;

  bool written = true;
  if (cache_.empty()) {
    AcDbObjectId recordId;
    if (entry->remove(section_.c_str(), recordId) == Acad::eOk) {
      AcDbObject* record = nullptr;
      if (acdbOpenObject(record, recordId, AcDb::kForWrite) == Acad::eOk) {
        record->erase();
        record->close();
      }
    }
  } else {
    AcDbObjectId id;
    AcDbXrecord* record = ov::handOver(std::make_unique<AcDbXrecord>(), [&](AcDbXrecord* made) {
      return entry->setAt(section_.c_str(), made, id) == Acad::eOk;
    });
    written = record && record->setFromRbChain(chain.get()) == Acad::eOk;
    if (record) record->close();
  }
  entry->close();
  if (written) dirty_ = false;
  return written;
}

int COVAX_DwgIni::putValue(std::string_view key, const resbuf* value) {
  cRbChain chain(value);
  cache_.insert_or_assign(upper(key), std::move(chain));
  dirty_ = true;
  return status_;
}

int COVAX_DwgIni::SetText(std::string_view key, std::string_view value, int code) {
  if (!isComplete()) return 0;
  const std::string text(value);
  resbuf rb{};
  switch (StorageCode(code)) {
    case 1:
      rb.restype = 1;
      rb.resval.rstring = const_cast<char*>(text.c_str());
      return putValue(key, &rb);
    case 40: {
      double real = 0;
      ov::fw::scanDouble(text, real);
      return SetReal(key, real);
    }
    case 70:
    case 90: {
      std::int32_t integer = 0;
      ov::fw::scanInt(text, integer);
      return SetInt(key, integer);
    }
    default:
      return 0;
  }
}

int COVAX_DwgIni::SetInt(std::string_view key, std::int32_t value) {
  if (!isComplete()) return 0;
  resbuf rb{};
  rb.restype = 90;
  rb.resval.rlong = value;
  return putValue(key, &rb);
}

int COVAX_DwgIni::SetReal(std::string_view key, double value) {
  if (!isComplete()) return 0;
  resbuf rb{};
  rb.restype = 40;
  rb.resval.rreal = value;
  return putValue(key, &rb);
}

int COVAX_DwgIni::SetValue(std::string_view key, const resbuf* value) {
  if (!isComplete()) return 0;
  if (!value) {
    if (cache_.erase(upper(key)) > 0) dirty_ = true;
    return status_;
  }
  const RbValue kind = rbValueKind(value->restype);
  resbuf rb = *value;
  rb.rbnext = nullptr;
  switch (StorageCode(value->restype)) {
    case 1:
      if (kind != RbValue::String) return 0;
      rb.restype = 1;
      return putValue(key, &rb);
    case 10:
      if (kind != RbValue::Point) return 0;
      rb.restype = 10;
      return putValue(key, &rb);
    case 40:
      if (kind != RbValue::Real) return 0;
      rb.restype = 40;
      return putValue(key, &rb);
    case 70:
    case 90:
      if (kind == RbValue::Short) return SetInt(key, value->resval.rint);
      if (kind == RbValue::Long) return SetInt(key, value->resval.rlong);
      if (kind == RbValue::Int64) return SetInt(key, static_cast<std::int32_t>(value->resval.mnLong));
      return 0;
    default:
      return 0;
  }
}

const cRbChain* COVAX_DwgIni::cachedValue(std::string_view key) {
  if (cache_.empty()) reload();
  if (cache_.empty()) return nullptr;
  const auto it = cache_.find(upper(key));
  return it == cache_.end() ? nullptr : &it->second;
}

int COVAX_DwgIni::GetText(std::string_view key, std::string& text) {
  if (!isComplete()) return 0;
  const cRbChain* cached = cachedValue(key);
  if (!cached) return 0;
  const cRbChain value(*cached);
  const resbuf* rb = value.Chain();
  switch (value.Code()) {
    case 1:
      text = rb->resval.rstring ? rb->resval.rstring : "";
      return 1;
    case 70:
      text = formatText("%d", rb->resval.rint);
      return 1;
    case 90:
      text = formatText("%d", static_cast<int>(rb->resval.rlong));
      return 1;
    case 40:
      text = formatText("%.12f", rb->resval.rreal);
      return 1;
    case 10:
      text =
          formatText("%.12f,%.12f,%.12f", rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
      return 0;
    default:
      return 0;
  }
}

int COVAX_DwgIni::GetInt(std::string_view key, std::int32_t& out) {
  if (!isComplete()) return 0;
  const cRbChain* cached = cachedValue(key);
  if (!cached) return 0;
  const cRbChain value(*cached);
  if (value.Code() == 70) {
    out = value.Chain()->resval.rint;
    return 1;
  }
  if (value.Code() == 90) {
    out = value.Chain()->resval.rlong;
    return 1;
  }
  return 0;
}

int COVAX_DwgIni::GetReal(std::string_view key, double values[3]) {
  if (!isComplete()) return 0;
  const cRbChain* cached = cachedValue(key);
  if (!cached) return 0;
  const cRbChain value(*cached);
  if (value.Code() == 40) {
    values[0] = value.Chain()->resval.rreal;
    return 1;
  }
  if (value.Code() == 10) {
    for (int i = 0; i < 3; ++i) values[i] = value.Chain()->resval.rpoint[i];
  }
  return 0;
}

int COVAX_DwgIni::GetValue(std::string_view key, cRbChain& out) {
  if (!isComplete()) return 0;
  const cRbChain* cached = cachedValue(key);
  if (!cached) return 0;
  out = *cached;
  return out.HasValue() ? 1 : 0;
}

// ---- combined forms -------------------------------------------------------------

int COVAX_DwgIni::SetText(std::string_view name, std::string_view section, std::string_view key,
                          std::string_view value, int code) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return SetText(key, value, code);
}

int COVAX_DwgIni::SetInt(std::string_view name, std::string_view section, std::string_view key,
                         std::int32_t value) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return SetInt(key, value);
}

int COVAX_DwgIni::SetReal(std::string_view name, std::string_view section, std::string_view key,
                          double value) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return SetReal(key, value);
}

int COVAX_DwgIni::SetValue(std::string_view name, std::string_view section, std::string_view key,
                           const resbuf* value) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return SetValue(key, value);
}

int COVAX_DwgIni::GetText(std::string_view name, std::string_view section, std::string_view key,
                          std::string& text) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return GetText(key, text);
}

int COVAX_DwgIni::GetInt(std::string_view name, std::string_view section, std::string_view key,
                         std::int32_t& value) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return GetInt(key, value);
}

int COVAX_DwgIni::GetReal(std::string_view name, std::string_view section, std::string_view key,
                          double values[3]) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return GetReal(key, values);
}

int COVAX_DwgIni::GetValue(std::string_view name, std::string_view section, std::string_view key,
                           cRbChain& value) {
  if (!SetName(name) || !SetSection(section)) return 0;
  return GetValue(key, value);
}
