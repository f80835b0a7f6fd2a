/*
 * Keeps map templates as Xrecord chains in a dictionary of the drawing and carries them between
 * drawings in a file. Writing and reading a chain both run through exchangeBody, with ChainWriter
 * or ChainReader plugged in, so the order of its calls is the stored format. The drawing functions
 * get the dictionary open from openMapDefs and must close it themselves; WriteMapDefXrecord is the
 * one that has it created. The file functions rely on the record's own Serialize instead, behind a
 * header and an inch flag. Values read on either path must pass isSound before they count as a
 * template.
 */
#include "frames/dialogs/MapTemplates.h"

#include <cstdlib>
#include <cstring>

#include "frames/core/FrameDocContext.h"
#include "frames/core/RecordChecks.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

// Both strings are part of stored data: with another dictionary name the templates already in
// drawings are not found, and with another header existing files answer kBadHeader.
constexpr const char* kMapDefDict = "OVAX_MAP_DEF";
constexpr const char* kMapFileHeader = "MapDef v.1.0";
// The item codes the writer sets and the reader compares. A changed code makes ChainReader stop at
// the first such item of a template stored before.
constexpr short kText = 1, kReal = 40, kBool = 290, kLong = 420;

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// Appends the chain items of one template, in the stored order.
class ChainWriter {
 public:
  void text(const std::string& v) {
    // The item gets its own copy, one byte longer than the text for the closing zero, so the chain
    // does not depend on the map it was built from.
    resbuf* rb = add(kText);
    rb->resval.rstring = static_cast<char*>(std::malloc(v.size() + 1));
    std::memcpy(rb->resval.rstring, v.c_str(), v.size() + 1);
  }
  void real(double v) { add(kReal)->resval.rreal = v; }
  // The members are 32 bits wide but the item holds a short, so a flag outside the short range
  // would not come back as it was.
  void flag(std::int32_t v) { add(kBool)->resval.rint = static_cast<short>(v); }
  // A colour takes four items (flag, long, text, text), in the order ChainReader::color takes them
  // off again.
  void color(const CColorData& c) {
    flag(c.byLayer);
    add(kLong)->resval.rlong = c.code;
    text(c.bookName);
    text(c.colorName);
  }
  resbuf* release() {
    resbuf* head = head_;
    head_ = tail_ = nullptr;
    return head;
  }
  // release() empties head_, so this frees just a chain nobody has taken over, such as one left
  // behind by an exception.
  ~ChainWriter() { acutRelRb(head_); }

 private:
  // The first item becomes the head, each later one is hung behind the tail. The new item is
  // returned for the caller to fill in its value.
  resbuf* add(short code) {
    resbuf* rb = acutNewRb(code);
    (tail_ ? tail_->rbnext : head_) = rb;
    tail_ = rb;
    return rb;
  }
  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
};

// Reads the items in order; the first missing or wrongly coded one stops
// every later read.
class ChainReader {
 public:
  explicit ChainReader(const resbuf* rb) : rb_(rb) {}
  bool ok() const { return ok_; }
  // When the item is missing or has another code, v keeps the value it had; the other readers do
  // the same. A null string reads as an empty one.
  void text(std::string& v) {
    if (const resbuf* rb = next(kText)) v = rb->resval.rstring ? rb->resval.rstring : "";
  }
  void real(double& v) {
    if (const resbuf* rb = next(kReal)) v = rb->resval.rreal;
  }
  void flag(std::int32_t& v) {
    if (const resbuf* rb = next(kBool)) v = rb->resval.rint;
  }
  void color(CColorData& c) {
    flag(c.byLayer);
    if (const resbuf* rb = next(kLong)) c.code = rb->resval.rlong;
    text(c.bookName);
    text(c.colorName);
  }
  bool atEnd() const { return rb_ == nullptr; }

 private:
  const resbuf* next(short code) {
    // ok_ never goes back to true. With items coded 1, 40 and two text reads, the second read
    // fails at the 40, and a real read after it fails too, although the 40 is still there:
    // otherwise values would slide into the wrong members.
    if (!ok_ || !rb_ || rb_->restype != code) {
      ok_ = false;
      return nullptr;
    }
    const resbuf* rb = rb_;
    rb_ = rb_->rbnext;
    return rb;
  }
  const resbuf* rb_;
  bool ok_ = true;
};

// Items 2–48 after the designation, in both directions.
template <typename Io>
void exchangeBody(Io& io, CKartenRahmenData& map) {
  // These 47 items have no names in the chain, just their place and code. Swapping two neighbours
  // of the same kind, such as xBottom and xLeft, would pass the code check and silently exchange
  // the values of stored templates. A new member in between would shift all that follow.
  io.text(map.information);
  CMapCornerData& area = map.mapArea;
  io.real(area.lowerLeft.x);
  io.real(area.lowerLeft.y);
  io.real(area.width);
  io.real(area.height);
  io.real(area.angle);
  io.text(map.viewport.scaleText);
  io.real(map.viewport.factor);
  io.text(map.viewport.sheet.layerKey);
  io.color(map.viewport.color);
  CMapExternBorderData& border = map.externBorder;
  io.flag(border.enable);
  io.color(border.color);
  io.real(border.distance);
  io.text(border.layerKey);
  CMapRasterData& raster = map.raster;
  io.flag(raster.enable);
  io.flag(raster.bandStrokes);
  io.color(raster.color);
  io.real(raster.crossSize);
  io.real(raster.rasterSize.x);
  io.real(raster.rasterSize.y);
  io.text(raster.layerKey);
  CMapTextData& texts = map.texts;
  io.flag(texts.enable);
  io.flag(texts.cornerTexts);
  io.flag(texts.xBottom);
  io.flag(texts.xLeft);
  io.flag(texts.xRight);
  io.flag(texts.xTop);
  io.flag(texts.yBottom);
  io.flag(texts.yLeft);
  io.flag(texts.yRight);
  io.flag(texts.yTop);
  io.color(texts.color);
  io.real(texts.textHeight);
  io.text(texts.layerKey);
  io.text(texts.textStyle);
}

// OVAX_MAP_DEF opened as asked; nullptr when it is not there (or, for
// writing, cannot be made).
AcDbDictionary* openMapDefs(AcDb::OpenMode mode, bool create) {
  AcDbDatabase* db = workingDb();
  AcDbDictionary* nod = nullptr;
  // The named objects dictionary is opened for writing just when OVAX_MAP_DEF may have to be added
  // to it; the mode argument applies to OVAX_MAP_DEF alone.
  if (!db || db->getNamedObjectsDictionary(nod, create ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
    return nullptr;
  AcDbObject* found = nullptr;
  AcDbDictionary* dict = nullptr;
  const Acad::ErrorStatus es = nod->getAt(kMapDefDict, found, mode);
  if (es == Acad::eOk) {
    dict = AcDbDictionary::cast(found);
    // An object of another class under the name is closed here, since the caller gets nullptr and
    // could not close it.
    if (!dict && found) found->close();
  } else if (create && es == Acad::eKeyNotFound) {
    dict = new AcDbDictionary;
    AcDbObjectId id;
    if (nod->setAt(kMapDefDict, dict, id) != Acad::eOk) {
      // The drawing did not take the new dictionary over, so it still belongs to this function.
      delete dict;
      dict = nullptr;
    }
  }
  nod->close();
  return dict;
}

}  // namespace

resbuf* BuildMapDefChain(const CKartenRahmenData& map) {
  // exchangeBody takes a changeable map because the reader fills it; the copy lets a const map
  // pass through the same code.
  CKartenRahmenData copy = map;
  ChainWriter out;
  out.text(copy.designation);
  exchangeBody(out, copy);
  out.text(copy.layoutName);
  return out.release();
}

bool WriteMapDefXrecord(const CKartenRahmenData& map, const std::string& key) {
  AcDbDictionary* dict = openMapDefs(AcDb::kForWrite, true);
  if (!dict) return false;
  AcDbXrecord* record = nullptr;
  AcDbObject* found = nullptr;
  if (dict->getAt(key.c_str(), found, AcDb::kForWrite) == Acad::eOk) {
    record = AcDbXrecord::cast(found);
    if (!record) {
      // Something else under the key: the template replaces it.
      found->erase();
      found->close();
      dict->remove(key.c_str());
    }
  }
  if (!record) {
    // A new record goes into the dictionary first and is filled afterwards, still open. If the
    // dictionary refuses it, it is not owned by the drawing and is deleted here.
    record = new AcDbXrecord;
    AcDbObjectId id;
    if (dict->setAt(key.c_str(), record, id) != Acad::eOk) {
      delete record;
      dict->close();
      return false;
    }
  }
  dict->close();
  ov::ResBufPtr chain(BuildMapDefChain(map));
  const bool written = record->setFromRbChain(chain.get()) == Acad::eOk;
  record->close();
  // The chain itself has no item for the unit, so drawingInch follows the context's inch once a
  // template is stored; a failed write leaves it alone.
  if (written)
    if (cFrameDocCntx* context = currentFrameContext()) context->drawingInch = context->inch;
  return written;
}

bool ReadMapDefXrecord(const std::string& key, CKartenRahmenData& map) {
  AcDbDictionary* dict = openMapDefs(AcDb::kForRead, false);
  if (!dict) return false;
  AcDbObject* found = nullptr;
  const Acad::ErrorStatus es = dict->getAt(key.c_str(), found, AcDb::kForRead);
  dict->close();
  if (es != Acad::eOk) return false;
  AcDbXrecord* record = AcDbXrecord::cast(found);
  resbuf* raw = nullptr;
  if (record) record->rbChain(&raw);
  found->close();
  ov::ResBufPtr chain(raw);
  ChainReader in(chain.get());
  in.text(map.designation);
  // This is also the way out for an entry that is no Xrecord or has no items: raw stays null and
  // the first read fails.
  if (!in.ok()) return false;
  exchangeBody(in, map);
  if (!in.ok()) return false;
  // The chain holds the lower left corner, width, height and angle; Recalc brings the rest of the
  // area in line with them.
  map.mapArea.Recalc();
  // The last item may be missing, so its failure gives the default name and not a failed read.
  // That is why ok() is tested before it and not after all 49 items.
  in.text(map.layoutName);
  if (!in.ok()) map.layoutName = "Layout1";
  // On false the map is filled all the same, so callers must go by the result and not by the map's
  // contents.
  return ov::frames::isSound(map);
}

bool DeleteMapDefXrecord(const std::string& key) {
  if (key.empty()) return false;
  AcDbDatabase* db = workingDb();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
  // Opened just to learn whether the drawing can be reached: without it the answer is false, while
  // a missing OVAX_MAP_DEF below counts as already deleted.
  nod->close();
  AcDbDictionary* dict = openMapDefs(AcDb::kForWrite, false);
  if (!dict) return true;
  AcDbObject* found = nullptr;
  if (dict->getAt(key.c_str(), found, AcDb::kForWrite) == Acad::eOk) {
    found->erase();
    found->close();
    dict->remove(key.c_str());
  }
  dict->close();
  return true;
}

bool DeleteAllMapDefs() {
  AcDbDictionary* dict = openMapDefs(AcDb::kForWrite, false);
  if (!dict) return false;
  dict->erase();
  dict->close();
  return true;
}

std::vector<StoredMapTemplate> ListMapDefs(int& counter) {
  std::vector<StoredMapTemplate> out;
  AcDbDictionary* dict = openMapDefs(AcDb::kForRead, false);
  if (!dict) {
    counter = 0;
    return out;
  }
  AcDbDictionaryIterator* it = dict->newIterator();
  for (; it && !it->done(); it->next()) {
    // The key counts before the entry is opened, so an unreadable entry still reserves its number.
    // With counter at 5 and keys numbered 3 and 7, counter ends at 7; with 3 and 4 it stays 5.
    const int number = cFrameDocCntx::MapKeyNumber(it->name());
    if (number > counter) counter = number;
    AcDbObject* object = nullptr;
    if (it->getObject(object, AcDb::kForRead) != Acad::eOk) continue;
    resbuf* raw = nullptr;
    if (AcDbXrecord* record = AcDbXrecord::cast(object)) record->rbChain(&raw);
    object->close();
    ov::ResBufPtr chain(raw);
    // The designation is the first item of the chain, so the rest need not be read or checked for
    // the list.
    if (chain && chain->restype == kText && chain->resval.rstring)
      out.push_back({chain->resval.rstring, number});
  }
  delete it;
  dict->close();
  return out;
}

// ---- the map template file -----------------------------------------------------------

namespace {

MapFileRead readFile(const std::string& path, int documentInch, bool records, CFileException* openError) {
  MapFileRead r;
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, openError)) {
    r.status = MapFileStatus::kCannotOpen;
    return r;
  }
  CArchive ar(&file, CArchive::load);
  CString header;
  try {
    ar >> header >> r.inch;
  } catch (const CException&) {
    // A file too short for the header and the inch flag ends here, as the archive throws at its
    // end.
    r.status = MapFileStatus::kBadHeader;
    return r;
  }
  if (header.str() != kMapFileHeader) {
    r.status = MapFileStatus::kBadHeader;
    return r;
  }
  // The quick check stops before the unit is compared, so its caller gets the file's inch flag and
  // decides.
  if (!records) return r;
  if (r.inch != documentInch) {
    r.status = MapFileStatus::kUnitMismatch;
    return r;
  }
  // The records run back to back to the end of the file, with no count:
  // the archive's end-of-file answer before anything of a record was taken
  // ends the list. The file ending inside a record, or any other fault of
  // the archive, marks it damaged; the records before stay.
  // The archive reads the file unbuffered: its position is what was taken.
  ULONGLONG afterLast = file.GetPosition();
  for (;;) {
    // A new record in each round, because the end-of-file test below compares it with a default
    // one to see whether anything was read into it.
    CKartenRahmenData record;
    try {
      record.Serialize(ar);
    } catch (const CArchiveException& e) {
      const bool nothingTaken = record == CKartenRahmenData();
      if (e.m_cause != CArchiveException::endOfFile || !nothingTaken) r.status = MapFileStatus::kBadRecord;
      break;
    } catch (const CException&) {
      r.status = MapFileStatus::kBadRecord;
      break;
    }
    // Bytes that happen to read as a record (a name with control
    // characters, extents of 1e299) are no template: never stored, counted.
    if (ov::frames::isSound(record))
      r.templates.push_back(record);
    else
      ++r.rejectedTemplates;
    afterLast = file.GetPosition();
  }
  // A rejected record still moves afterLast on, so its bytes are not counted as ignored. If the
  // last whole record ends at byte 380 of a file of 450 bytes, 70 are ignored; after a clean end
  // the result is 0.
  const ULONGLONG length = file.GetLength();
  r.ignoredBytes = length > afterLast ? length - afterLast : 0;
  return r;
}

}  // namespace

MapFileRead checkMapTemplateFile(const std::string& path, CFileException* openError) {
  // The 0 is never compared, since readFile returns before the unit check when no records are
  // asked for.
  return readFile(path, 0, false, openError);
}

MapFileRead readMapTemplateFile(const std::string& path, int documentInch, CFileException* openError) {
  return readFile(path, documentInch, true, openError);
}

bool writeMapTemplateFile(const std::string& path, int inch, std::vector<CKartenRahmenData>& templates,
                          CFileException* openError) {
  return ov::storeArchiveAtomically(
             path.c_str(),
             [&](CArchive& ar) {
               // Header, flag and records must follow in the order readFile takes them; no count
               // is written, as the end of the file ends the list.
               ar << CString(kMapFileHeader) << inch;
               for (CKartenRahmenData& t : templates) t.Serialize(ar);
             },
             openError) != FALSE;
}
