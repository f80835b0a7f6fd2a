// The drawing settings store: INI-like settings kept inside a drawing. The
// named-object dictionary holds one dictionary per module, named prefix +
// name ("OVAX_" + the module's INI title); in it one Xrecord per section,
// each a chain of pairs (1 . key) (code . value) with the value a text (1),
// point (10), real (40), 16-bit (70) or 32-bit integer (90).
//
// The store caches one section in memory, collects changes there and writes
// the section back as one Xrecord when the section, name or prefix changes
// and when the store is destroyed. The section is read from the working
// drawing when it is loaded and written back into that same drawing.
//
// Failures of conversion and write-back are thrown as DwgIniError with the
// codes below; cSetup catches them at its boundary.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/cad/ads/ResBuf.h"

class AcDbDatabase;

// The integer codes the store throws.
enum DwgIniCode {
  kDwgIniEmptyChain = 3701,   // a value chain built from a given buffer came out empty
  kDwgIniEmptyCopy = 3702,    // copying a value chain came out empty
  kDwgIniNoValue = 3703,      // no value was given to convert
  kDwgIniNotStorable = 3704,  // the value's type cannot be stored, or building its list failed
  kDwgIniNoDatabase = 3705,   // no drawing to write back into
  kDwgIniKeyElement = 3707,   // building the key element failed when writing back
};

class DwgIniError : public std::runtime_error {
 public:
  explicit DwgIniError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// One stored value as a result-buffer list of one element that it owns.
// Building one converts the given buffer by its type: a text (1 or RTSTR),
// point (10 or RT3DPOINT), real (40 or RTREAL), short (70 or RTSHORT) or
// long (90 or RTLONG). Copies convert again.
class cRbChain {
 public:
  cRbChain() = default;
  // Throws 3703 for a null value, 3704 for a type it cannot store.
  explicit cRbChain(const resbuf* value);
  // Throws 3702 when the other holds nothing.
  cRbChain(const cRbChain& other);
  cRbChain& operator=(const cRbChain& other);
  cRbChain(cRbChain&&) noexcept = default;
  cRbChain& operator=(cRbChain&&) noexcept = default;
  ~cRbChain() = default;

  const resbuf* Chain() const { return chain_.get(); }
  bool HasValue() const { return chain_ != nullptr; }
  // The stored group code (1, 10, 40, 70 or 90), 0 when empty.
  int Code() const { return chain_ ? chain_->restype : 0; }

 private:
  ov::ResBufPtr chain_;
};

class COVAX_DwgIni {
 public:
  COVAX_DwgIni() = default;
  // Writes the section back when it changed; a failure is printed on the
  // command line ("DwgIni Ausnahmefehler %d") and the changes are lost.
  virtual ~COVAX_DwgIni();
  COVAX_DwgIni(const COVAX_DwgIni&) = delete;
  COVAX_DwgIni& operator=(const COVAX_DwgIni&) = delete;

  // Each takes a new part of the entry's name (the prefix upper-cased, name
  // and section normalised). When it differs, the current section is written
  // back first, then the part changes and the section is loaded when all
  // three parts are set. Answers the status (1); 0 when the changed section
  // could not be written back, in which case nothing changes.
  int SetPrefix(std::string_view prefix);
  int SetName(std::string_view name);
  int SetSection(std::string_view section);
  const std::string& Prefix() const { return prefix_; }
  const std::string& Name() const { return name_; }
  const std::string& Section() const { return section_; }

  // Setters and getters answer 0 and do nothing while prefix, name or
  // section is empty. Keys are upper-cased.
  //
  // Stores the text as the kind the code maps to: a text as text, a real
  // read from the text (40), an integer read from the text as 32-bit (90);
  // any other kind stores nothing and answers 0.
  int SetText(std::string_view key, std::string_view value, int code = 1);
  // (90 . value)
  int SetInt(std::string_view key, std::int32_t value);
  // (40 . value)
  int SetReal(std::string_view key, double value);
  // A null buffer removes the key. Otherwise the buffer's type maps to a
  // storage kind: text, point, real; 16- and 32-bit integers are stored as
  // a 32-bit integer (90). An unstorable type stores nothing and answers 0.
  int SetValue(std::string_view key, const resbuf* value);

  // 1 and the value as text for a text, an integer ("%d") and a real
  // ("%.12f"); a point is written "%.12f,%.12f,%.12f" and answers 0; a
  // missing key answers 0.
  int GetText(std::string_view key, std::string& text);
  // 1 and the value of a 16- or 32-bit integer; 0 otherwise.
  int GetInt(std::string_view key, std::int32_t& value);
  // A real answers 1 and fills values[0]; a point fills all three and
  // answers 0; anything else answers 0.
  int GetReal(std::string_view key, double values[3]);
  // A copy of the cached value; 1 when there is one.
  int GetValue(std::string_view key, cRbChain& value);

  // The same with name and section set first.
  int SetText(std::string_view name, std::string_view section, std::string_view key, std::string_view value,
              int code);
  int SetInt(std::string_view name, std::string_view section, std::string_view key, std::int32_t value);
  int SetReal(std::string_view name, std::string_view section, std::string_view key, double value);
  int SetValue(std::string_view name, std::string_view section, std::string_view key, const resbuf* value);
  int GetText(std::string_view name, std::string_view section, std::string_view key, std::string& text);
  int GetInt(std::string_view name, std::string_view section, std::string_view key, std::int32_t& value);
  int GetReal(std::string_view name, std::string_view section, std::string_view key, double values[3]);
  int GetValue(std::string_view name, std::string_view section, std::string_view key, cRbChain& value);

  // Writes the section now when it changed. False when the drawing could not
  // be opened (printed on the command line); the section then stays changed
  // so a later write-back can still save it. Throws DwgIniError.
  bool WriteBack();
  bool IsDirty() const { return dirty_; }

  // Upper case, with '.', ':', '\' and blanks replaced by '_'.
  static std::string Normalize(std::string_view text);
  // The stored group code a DXF group code or RT type maps to (1, 10, 40,
  // 70, 90), or -1 when it cannot be stored.
  static int StorageCode(int code);

 private:
  bool isComplete() const { return !prefix_.empty() && !name_.empty() && !section_.empty(); }
  // Switches one part of the name (see SetPrefix).
  int switchPart(std::string& part, std::string value);
  // Stores the value under the upper-cased key and marks the section changed.
  int putValue(std::string_view key, const resbuf* value);
  // The cached value of the key, the section loaded first when nothing is cached.
  const cRbChain* cachedValue(std::string_view key);
  // Writes back when changed, then empties the cache and loads the section.
  void reload();
  void load();
  AcDbDatabase* targetDatabase() const;

  std::string prefix_ = "OVAX_";
  std::string name_;
  std::string section_;
  std::map<std::string, cRbChain> cache_;
  int status_ = 1;
  int writeBackEnabled_ = 1;
  bool dirty_ = false;
  // The drawing the section was loaded from (its serial; 0 when none).
  std::int64_t database_ = 0;
};
