/*
 * Wraps the host's C-style result-buffer calls in owning C++ helpers and adds the file, path and
 * string helpers that go with them. Entity queries run through EntityListX, which reads a list
 * once and marks where its extended data begins; groupText and groupHoldsText search only the part
 * before that mark. SelectionSet tracks whether a host set exists and uses groupHoldsText to
 * screen additions. Text files pass from path search through byte reading to UTF-8, and
 * user-visible failures take their wording from cityPlanText with a built-in fallback.
 */
#include "cityplan/AdsUtil.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cityplan/GetOvhv.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"

namespace ov::cityplan {

namespace {

void alert(const std::string& text) { acedAlert(text.c_str()); }

}  // namespace

// ---- application names -----------------------------------------------------

bool ensureRegApp(const std::string& name) {
  if (name.empty()) {
    alert(cityPlanText("no_appid", kCommonSection, " * Appid Name fehlt! *"));
    return false;
  }
  // The search returns an allocated list; holding it in ResBufPtr frees it even though only its
  // presence matters.
  if (ResBufPtr known{acdbTblSearch("APPID", name.c_str(), 0)}) return true;
  if (acdbRegApp(name.c_str()) == RTNORM) return true;
  alert(cityPlanText("appid_err", kCommonSection, " * Fehler bei ADS_REGAPP: *") + " " + name);
  return false;
}

// ---- entity lists and extended data ------------------------------------------

bool entityExists(const ads_name entity) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk || id.isNull() || id.isErased()) return false;
  // A valid id is not enough: the host must also deliver a list, which is freed on return.
  ResBufPtr list{acdbEntGet(entity)};
  return list != nullptr;
}

EntityListX::EntityListX(const ads_name entity, const std::string& application) {
  if (application.empty()) {
    list_.reset(acdbEntGet(entity));
  } else {
    // The trailing 0 ends the variadic argument list of acutBuildList; without it the call would
    // read past its arguments.
    ResBufPtr apps{acutBuildList(RTSTR, application.c_str(), 0)};
    list_.reset(acdbEntGetX(entity, apps.get()));
  }
  // xdata_ only borrows a node inside list_, so it must not be freed separately or outlive this
  // object. Without a -3 group it stays null, and loops bounded by it run to the end of the list.
  for (const resbuf* rb = list_.get(); rb; rb = rb->rbnext) {
    if (rb->restype == -3) {
      xdata_ = rb;
      break;
    }
  }
}

const resbuf* EntityListX::group(int code) const {
  // Stopping at xdata_ keeps values inside the extended data from being taken for entity groups.
  for (const resbuf* rb = list_.get(); rb && rb != xdata_; rb = rb->rbnext) {
    if (rb->restype == code) return rb;
  }
  return nullptr;
}

std::string groupText(const ads_name entity, int code) {
  const EntityListX list(entity, "");
  const resbuf* rb = list.group(code);
  // The returned std::string copies the characters before list is destroyed; returning the raw
  // pointer would leave it dangling.
  return rb && rbValueKind(rb->restype) == RbValue::String && rb->resval.rstring ? rb->resval.rstring : "";
}

// Without repeat the first matching group decides the answer. With repeat one mismatch ends the
// search with false, and an entity lacking the group gives false too, because found is never set.
bool groupHoldsText(const ads_name entity, const char* text, int code, bool repeat) {
  const EntityListX list(entity, "");
  bool found = false;
  for (const resbuf* rb = list.entityPart(); rb && rb != list.xdataPart(); rb = rb->rbnext) {
    if (rb->restype != code) continue;
    const bool holds = rbValueKind(rb->restype) == RbValue::String && rb->resval.rstring &&
                       utf8EqualNoCase(rb->resval.rstring, text);
    if (!repeat) return holds;
    if (!holds) return false;
    found = true;
  }
  return found;
}

bool setEntityXData(const resbuf* list) {
  const resbuf* name = nullptr;
  const resbuf* xdata = nullptr;
  // The -1 group has to precede the -3 group, since the scan ends there. A -3 group with nothing
  // behind it leaves xdata null and is rejected below.
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == -1 && !name) name = rb;
    if (rb->restype == -3) {
      xdata = rb->rbnext;
      break;
    }
  }
  if (!name || !xdata) return false;
  AcDbObjectId id;
  if (acdbGetObjectId(id, name->resval.rlname) != Acad::eOk) return false;
  // The smart pointer closes the object when it leaves scope, on the failure return as well.
  AcDbObjectPointer<AcDbObject> object(id, AcDb::kForWrite);
  if (object.openStatus() != Acad::eOk) return false;
  return object->setXData(xdata) == Acad::eOk;
}

// ---- selection sets ---------------------------------------------------------

bool SelectionSet::selectAll(const resbuf* filter) {
  // The old set must go first, because acedSSGet overwrites set_ and the previous host set could
  // then no longer be freed.
  free();
  made_ = acedSSGet("_X", nullptr, nullptr, filter, set_) == RTNORM;
  return made_;
}

std::int32_t SelectionSet::length() const {
  std::int32_t n = 0;
  if (made_ && acedSSLength(set_, &n) != RTNORM) n = 0;
  return n;
}

bool SelectionSet::name(std::int32_t index, ads_name entity) const {
  return made_ && acedSSName(set_, index, entity) == RTNORM;
}

bool SelectionSet::add(const ads_name entity) {
  // Group 0 holds the entity type, so this turns away SEQEND before any set is created.
  if (groupHoldsText(entity, "SEQEND", 0, false)) return false;
  if (!made_) {
    // Null for both entity and set asks the host for a new empty set, which the call below then
    // extends in place.
    made_ = acedSSAdd(nullptr, nullptr, set_) == RTNORM;
    if (!made_) return false;
  }
  return acedSSAdd(entity, set_, set_) == RTNORM;
}

void SelectionSet::copyFrom(const SelectionSet& other, bool freeFirst) {
  if (freeFirst) free();
  ads_name entity;
  for (std::int32_t i = 0, n = other.length(); i < n; ++i) {
    if (other.name(i, entity)) add(entity);
  }
}

// made_ stays true after the last member is removed, so empty() tells whether a set exists, while
// length() tells whether it has members.
bool SelectionSet::remove(const ads_name entity) { return made_ && acedSSDel(entity, set_) == RTNORM; }

// Clearing made_ and set_ makes repeated calls harmless, which the destructor relies on after an
// explicit free().
void SelectionSet::free() {
  if (made_) acedSSFree(set_);
  made_ = false;
  set_[0] = set_[1] = 0;
}

// ---- files and folders -------------------------------------------------------

long fileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    acutPrintf("Problem getting information: %s\n", std::strerror(errno));
    return 0;
  }
  return static_cast<long>(info.st_size);
}

bool findProductFile(const std::string& path, std::string& found) {
  char result[512];
  // found is written only on success, so a caller's earlier value survives a failed search.
  if (acedFindFile(path.c_str(), result, sizeof result) == RTNORM) {
    found = replaceChar(result, '\\', '/');
    return true;
  }
  alert(path + ": " + cityPlanText("file_not_found", kCommonSection, "Kann Datei nicht finden") + " ");
  return false;
}

bool locateFile(std::string& path, bool alertMissing) {
  // A path ending in a separator has no name to search for and returns false without an alert,
  // even when alertMissing is set.
  const std::string name = fileNamePart(path) + extensionPart(path);
  if (name.empty()) return false;
  if (isRegularFile(path)) return true;
  char result[512];
  if (acedFindFile(name.c_str(), result, sizeof result) == RTNORM) {
    // The host's path is stored as delivered; unlike findProductFile, separators are not
    // converted.
    path = result;
    return true;
  }
  if (alertMissing) alert(cityPlanText("file_not_found", kCommonSection, "Cannot find file: ") + path);
  return false;
}

// The ov:: qualifier is needed: an unqualified call would find this function and recurse.
bool isDirectory(const std::string& path) { return !path.empty() && ov::isDirectory(path); }

bool checkDirectory(const std::string& path) {
  if (isDirectory(path)) return true;
  alert(cityPlanText("dir_not_found", kCommonSection, "Verzeichnis nicht gefunden:") + " " + path);
  return false;
}

bool readTextFile(const std::string& path, std::string& text) {
  const auto bytes = readWholeFile(path);
  if (!bytes) return false;
  std::string lines;
  lines.reserve(bytes->size());
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    // Only a CR directly before LF is dropped, so "A\r\nB" becomes "A\nB" while a lone CR stays.
    // This runs on the raw bytes, before conversion.
    if ((*bytes)[i] == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') continue;
    lines += (*bytes)[i];
  }
  text = cp1252ToUtf8(lines);
  return true;
}

int readWholeTextFile(const std::string& path, std::string& text) {
  std::string found;
  // findProductFile has already alerted here, so only the read failure below raises its own alert.
  if (!findProductFile(path, found)) return RTERROR;
  if (!readTextFile(found, text)) {
    alert(cityPlanText("cant_open", kCommonSection, "Kann Datei nicht öffen: ") + " " + path);
    return RTERROR;
  }
  return RTNORM;
}

// ---- texts ---------------------------------------------------------------------

std::vector<std::string> readPieces(std::string_view text, std::size_t maxChars) {
  // With maxChars 3, "abcd\nef" gives "abc", "d\n" and "ef". maxChars must be at least 1, since
  // with 0 end never moves past start and the loop does not finish.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
      // Tested before end advances, so the line feed still joins the piece it closes.
      const bool lineEnd = text[end] == '\n';
      // One UTF-8 sequence is one character of the file.
      do {
        ++end;
      } while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
      if (lineEnd) break;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

std::string splitHead(std::string& text, char separator) {
  // Splitting "a;b;c" at ';' returns "a" and leaves "b;c". A caller looping over the parts needs
  // its own stop test, because text is not emptied when no separator remains.
  const std::size_t at = text.find(separator);
  if (at == std::string::npos) return text;
  std::string head = text.substr(0, at);
  text.erase(0, at + 1);
  return head;
}

std::string cutAt(std::string_view text, char c) { return std::string(text.substr(0, text.find(c))); }

std::string replaceChar(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

void appendUnlessEndsWith(std::string& text, char c) {
  if (text.empty() || text.back() != c) text += c;
}

namespace {
std::size_t nameStart(std::string_view path) {
  // The colon counts as a separator so that "C:plan.dwg" yields the name "plan.dwg" and the folder
  // "C:".
  const std::size_t sep = path.find_last_of("/\\:");
  return sep == std::string_view::npos ? 0 : sep + 1;
}
}  // namespace

std::string folderPart(std::string_view path) { return std::string(path.substr(0, nameStart(path))); }

std::string fileNamePart(std::string_view path) {
  // Cutting the folder off first keeps its dots out of the search: "C:/a.b/plan" gives "plan" here
  // and an empty extension.
  const std::string_view name = path.substr(nameStart(path));
  return std::string(name.substr(0, name.rfind('.')));
}

std::string extensionPart(std::string_view path) {
  const std::string_view name = path.substr(nameStart(path));
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

// ---- the dump ------------------------------------------------------------------

namespace {

bool isEntityNameGroup(int code) { return code == -1 || code == -2 || (code >= 330 && code <= 369); }

std::string format(const char* fmt, auto... values) {
  // The first call only measures. The second writes into the sized string, its terminator landing
  // on the string's own null; a negative result yields an empty string.
  const int n = std::snprintf(nullptr, 0, fmt, values...);
  std::string out(n > 0 ? n : 0, '\0');
  std::snprintf(out.data(), out.size() + 1, fmt, values...);
  return out;
}

std::string dumpLine(const resbuf* rb) {
  const int type = rb->restype;
  if (type == -3) return "(-3)\n";
  if (type == RTNIL) return "RTNIL\n";
  if (type == RTT) return "RTT\n";
  // These codes are handled before the switch because their value is read from rlname; only the
  // first of its two parts is printed.
  if (isEntityNameGroup(type)) {
    return format("(%d . <Entity name: %8lx>)\n", type, static_cast<unsigned long>(rb->resval.rlname[0]));
  }
  switch (rbValueKind(type)) {
    case RbValue::Short:
      return type == RTSHORT ? format("RTSHORT : %d\n", rb->resval.rint)
                             : format("(%d . %d)\n", type, rb->resval.rint);
    case RbValue::Long:
      return type == RTLONG ? format("RTLONG : %dl\n", static_cast<int>(rb->resval.rlong))
                            : format("(%d . %d)\n", type, static_cast<int>(rb->resval.rlong));
    case RbValue::String:
    case RbValue::Handle: {
      const char* s = rb->resval.rstring ? rb->resval.rstring : "";
      if (type == RTSTR) return format("RTSTR : %s\n", s);
      // Code 1001 opens an application's extended data, so a blank line sets each application
      // apart.
      return std::string(type == 1001 ? "\n" : "") + format("(%d . \"%s\")\n", type, s);
    }
    case RbValue::Real:
      return type == RTREAL || type == RTANG ? format("RTREAL : %0.3f\n", rb->resval.rreal)
                                             : format("(%d . %0.3f)\n", type, rb->resval.rreal);
    case RbValue::Point: {
      const double* p = rb->resval.rpoint;
      return type == RT3DPOINT || type == RTPOINT
                 ? format("RT3DPOINT : %0.3f, %0.3f, %0.3f\n", p[0], p[1], p[2])
                 : format("(%d %0.3f %0.3f %0.3f)\n", type, p[0], p[1], p[2]);
    }
    default:
      return format("(%d)\n", type);
  }
}

}  // namespace

std::string formatResbufList(const resbuf* list) {
  std::string out = "\n";
  for (const resbuf* rb = list; rb; rb = rb->rbnext) out += dumpLine(rb);
  return out;
}

void dumpResbufList(const resbuf* list) { acedPrompt(formatResbufList(list).c_str()); }

}  // namespace ov::cityplan
