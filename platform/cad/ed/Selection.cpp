#include "platform/cad/ed/Selection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/EntityRefs.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Keywords.h"
#include "platform/win/CodePage.h"

namespace ov {

namespace {

resbuf* (*g_kwordCallback)(const char*) = nullptr;
AcDbObjectIdArray g_previous;   // the last set made ("P")
AcDbObjectIdArray g_pickfirst;  // the implied set ("I")

input::Point3 pickPointOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  input::Point3 p;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return p;
  AcGePoint3d at;
  AcDbExtents ext;
  if (auto* curve = AcDbCurve::cast(e); curve && curve->getStartPoint(at) == Acad::eOk) {
    p = {at.x, at.y, at.z};
  } else if (e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty()) {
    p = {ext.minPoint().x, ext.minPoint().y, ext.minPoint().z};
  }
  e->close();
  return p;
}

// Keeps the ids the filter lets through.
AcDbObjectIdArray filtered(const AcDbObjectIdArray& ids, const resbuf* filter) {
  if (!filter) return ids;
  AcDbObjectIdArray out;
  for (const AcDbObjectId& id : ids)
    if (passesFilter(id, filter)) out.push_back(id);
  return out;
}

int answerSet(const AcDbObjectIdArray& ids, ads_name ss) {
  if (ids.empty()) return RTERROR;
  if (!makeSelectionSet(ids, ss)) return RTERROR;
  g_previous = ids;
  return RTNORM;
}

struct SelectMode {
  std::string method;       // "", "X", "W", "C", "L", "P", "I"
  bool single = false;      // :S
  bool ownPrompts = false;  // :$
  bool keywords = false;    // :K
};

SelectMode parseMode(const char* str) {
  SelectMode m;
  std::string s = str ? str : "";
  while (!s.empty() && s[0] == '_') s.erase(0, 1);
  const auto colon = s.find(':');
  m.method = utf8Upper(s.substr(0, colon));
  std::size_t pos = colon;
  while (pos != std::string::npos && pos + 1 < s.size()) {
    const char flag = static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos + 1])));
    if (flag == 'S') m.single = true;
    if (flag == '$') m.ownPrompts = true;
    if (flag == 'K') m.keywords = true;
    pos = s.find(':', pos + 1);
  }
  return m;
}

// The interactive selection at "Select objects:".
class Selector {
 public:
  Selector(const SelectMode& mode, const char* const* prompts, const char* keywords, const resbuf* filter)
      : mode_(mode), filter_(filter), keywords_(keywords ? keywords : "") {
    if (mode.ownPrompts && prompts) {
      addPrompt_ = prompts[0] ? prompts[0] : addPrompt_;
      removePrompt_ = prompts[1] ? prompts[1] : removePrompt_;
    }
  }

  int run(ads_name ss) {
    for (;;) {
      const std::string& prompt = removing_ ? removePrompt_ : addPrompt_;
      InputRequest request{InputKind::SelectionSet, prompt, keywords_.empty() ? std::string() : keywords_, 0};
      const InputAnswer answer = CommandLineInput::instance().next(request);
      if (input::isCancel(answer)) {
        CommandLineInput::instance().clearPending();
        transcript().record(TranscriptKind::Output, "*Cancel*\n");
        return RTCAN;
      }
      if (answer.kind == InputAnswer::Kind::Text && answer.text.empty()) break;
      if (answer.kind == InputAnswer::Kind::Text && handleWord(answer.text)) continue;
      if (take(commandTokenFrom(answer)) && mode_.single) break;
    }
    return answerSet(chosen_, ss);
  }

 private:
  // Options typed at the prompt; true when the text was one.
  bool handleWord(const std::string& text) {
    if (!keywords_.empty()) {
      if (const auto kw = KeywordList(keywords_).match(text)) {
        callKeyword(*kw);
        return true;
      }
    }
    const std::string word = utf8Upper(text);
    if (word == "R" || word == "REMOVE") {
      removing_ = true;
      return true;
    }
    if (word == "A" || word == "ADD") {
      removing_ = false;
      return true;
    }
    if (word == "U" || word == "UNDO") {
      if (!history_.empty()) {
        chosen_ = history_.back();
        history_.pop_back();
      }
      return true;
    }
    if (word == "P" || word == "PREVIOUS") {
      apply(g_previous);
      return true;
    }
    if (word == "W" || word == "WINDOW" || word == "C" || word == "CROSSING") {
      const auto a = corner("Specify first corner: ");
      const auto b = a ? corner("Specify opposite corner: ") : std::nullopt;
      if (b) apply(entityrefs::inWindow(*a, *b, word[0] == 'C'));
      return true;
    }
    return false;
  }

  std::optional<input::Point3> corner(const char* prompt) {
    ads_point p;
    if (acedGetPoint(nullptr, prompt, p) != RTNORM) return std::nullopt;
    return input::Point3{p[0], p[1], p[2]};
  }

  void callKeyword(const std::string& keyword) {
    if (!g_kwordCallback) return;
    ResBufPtr answer(g_kwordCallback(keyword.c_str()));
    AcDbObjectIdArray more;
    for (const resbuf* rb = answer.get(); rb; rb = rb->rbnext) {
      if (rb->restype == RTSTR && rb->resval.rstring)
        transcript().record(TranscriptKind::Output, rb->resval.rstring);
      if (rb->restype == RTENAME)
        if (const auto id = entityrefs::byName(rb->resval.rlname)) {
          if (const auto whole = entityrefs::wholeEntity(*id)) more.push_back(*whole);
        }
      if (rb->restype == RTPICKS)
        for (const AcDbObjectId& id : entityrefs::members(rb->resval.rlname)) more.push_back(id);
    }
    if (!more.empty()) apply(more);
  }

  // One input naming entities; true when it selected something.
  bool take(const CommandToken& token) {
    AcDbObjectIdArray ids;
    std::string why;
    if (entityrefs::resolve(token, ids, why)) return apply(ids);
    // A pick into empty space opens a window to the opposite corner:
    // to the right a window, to the left a crossing window.
    std::optional<input::Point3> first;
    if (token.kind == CommandToken::Kind::Point) first = token.point;
    if (token.kind == CommandToken::Kind::Text && why == "0 found\n")
      first = input::parsePoint(token.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
    if (first) {
      const auto second = corner("Specify opposite corner: ");
      if (second) return apply(entityrefs::inWindow(*first, *second, second->x < first->x));
      return false;
    }
    transcript().record(TranscriptKind::Output, why);
    return false;
  }

  bool apply(const AcDbObjectIdArray& found) {
    const AcDbObjectIdArray ids = filtered(found, filter_);
    history_.push_back(chosen_);
    int fresh = 0, duplicates = 0;
    // Membership by hash, so a window over thousands of objects stays linear.
    std::unordered_set<AcDbObjectId> chosen(chosen_.begin(), chosen_.end());
    std::unordered_set<AcDbObjectId> removed;
    for (const AcDbObjectId& id : ids) {
      const bool there = chosen.count(id) != 0;
      if (removing_) {
        if (there && removed.insert(id).second) ++fresh;
        continue;
      }
      if (there) {
        ++duplicates;
        continue;
      }
      chosen.insert(id);
      chosen_.push_back(id);
      ++fresh;
    }
    if (!removed.empty())
      std::erase_if(chosen_, [&](const AcDbObjectId& id) { return removed.count(id) != 0; });
    std::string line = std::to_string(fresh + duplicates) + (removing_ ? " removed" : " found");
    if (duplicates) line += " (" + std::to_string(duplicates) + " duplicate)";
    if (duplicates || removing_) line += ", " + std::to_string(chosen_.size()) + " total";
    transcript().record(TranscriptKind::Output, line + "\n");
    return fresh > 0;
  }

  SelectMode mode_;
  const resbuf* filter_;
  std::string keywords_;
  std::string addPrompt_ = "Select objects: ";
  std::string removePrompt_ = "Remove objects: ";
  bool removing_ = false;
  AcDbObjectIdArray chosen_;
  std::vector<AcDbObjectIdArray> history_;
};

// parts: a nested pick, which may name a part of an entity (a vertex).
int entSel(const char* str, ads_name entres, ads_point ptres, bool parts) {
  if (!entres || !ptres) return RTERROR;
  const InitGetState st = takeInitGet();
  const KeywordList keywords(st.keywords);
  const std::string prompt = str ? str : "\nSelect object: ";
  for (;;) {
    const InputAnswer a =
        CommandLineInput::instance().next({InputKind::EntitySelect, prompt, st.keywords, st.flags});
    if (input::isCancel(a)) {
      CommandLineInput::instance().clearPending();
      transcript().record(TranscriptKind::Output, "*Cancel*\n");
      return RTCAN;
    }
    const bool typed = a.kind == InputAnswer::Kind::Text;
    // Enter picks nothing, as a pick in empty space does, unless the program
    // takes arbitrary input (then Enter is no input) or refuses Enter.
    if (typed && a.text.empty()) {
      const bool other = st.flags & RSG_OTHER;
      if (!(st.flags & RSG_NONULL)) return other ? RTNONE : RTERROR;
      if (other) {
        setLastInput("");
        return RTSTR;
      }
      continue;
    }
    if (typed) {
      if (const auto kw = keywords.match(a.text)) {
        setLastInput(*kw);
        return RTKWORD;
      }
    }
    const CommandToken token = commandTokenFrom(a);
    AcDbObjectIdArray ids;
    std::string why;
    const bool named = token.kind == CommandToken::Kind::Entity ||
                       (typed && (input::parseEntityToken(a.text) || utf8Upper(a.text) == "L" ||
                                  utf8Upper(a.text) == "LAST"));
    const bool pointed =
        token.kind == CommandToken::Kind::Point ||
        (typed && !named &&
         input::parsePoint(a.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0)));
    if (!named && !pointed) {
      if (typed && (st.flags & RSG_OTHER)) {
        setLastInput(a.text);
        return RTKWORD;
      }
      transcript().record(TranscriptKind::Output, "*Invalid selection*\nExpects a point or Last\n");
      continue;
    }
    if (!entityrefs::resolve(token, ids, why, parts) || ids.size() != 1) {
      if (named && !why.empty() && why != "0 found\n") transcript().record(TranscriptKind::Output, why);
      return RTERROR;  // the pick hit nothing
    }
    db::idToName(ids.front(), entres);
    input::Point3 at;
    if (token.kind == CommandToken::Kind::Point) {
      at = token.point;
    } else if (const auto e = typed ? input::parseEntityToken(a.text) : std::nullopt; e && e->hasPoint) {
      at = e->point;
    } else if (token.kind == CommandToken::Kind::Entity && a.kind == InputAnswer::Kind::Entity) {
      at = token.point;
    } else if (typed && !named) {
      at = *input::parsePoint(a.text, hostvars::point("LASTPOINT"), hostvars::real("ELEVATION", 0));
    } else {
      at = pickPointOf(ids.front());
    }
    input::storePoint(at, ptres);
    return RTNORM;
  }
}

}  // namespace

}  // namespace ov

using namespace ov;

int acedEntSel(const char* str, ads_name entres, ads_point ptres) {
  return entSel(str, entres, ptres, false);
}

namespace {

const resbuf* groupOf(const resbuf* list, int code) {
  for (; list; list = list->rbnext)
    if (list->restype == code) return list;
  return nullptr;
}

bool isType(const resbuf* list, const char* type) {
  const resbuf* rb = groupOf(list, 0);
  return rb && rb->resval.rstring && std::strcmp(rb->resval.rstring, type) == 0;
}

double planDistanceToSegment(const ads_point p, const double a[3], const double b[3]) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

// A nested pick of an old-style polyline answers, as the host does, the
// VERTEX that starts the picked segment: the segment nearest the pick in
// plan (the closing one too for a closed polyline). Meshes and polyface
// meshes stay whole.
void nestIntoPolyline(ads_name ent, const ads_point at) {
  ResBufPtr head(acdbEntGet(ent));
  if (!isType(head.get(), "POLYLINE")) return;
  const resbuf* flags = groupOf(head.get(), 70);
  const int bits = flags ? flags->resval.rint : 0;
  if (bits & (16 | 64)) return;
  struct Vertex {
    ads_name name;
    double at[3];
  };
  std::vector<Vertex> vertices;
  ads_name walk = {ent[0], ent[1]};
  ads_name next;
  while (acdbEntNext(walk, next) == RTNORM) {
    ResBufPtr list(acdbEntGet(next));
    const resbuf* position = groupOf(list.get(), 10);
    if (!isType(list.get(), "VERTEX") || !position) break;
    vertices.push_back({{next[0], next[1]}, {position->resval.rpoint[0], position->resval.rpoint[1], 0}});
    walk[0] = next[0];
    walk[1] = next[1];
  }
  if (vertices.empty()) return;
  const std::size_t segments = (bits & 1) ? vertices.size() : vertices.size() - 1;
  std::size_t best = 0;
  double nearest = INFINITY;
  for (std::size_t k = 0; k < segments; ++k) {
    const double d = planDistanceToSegment(at, vertices[k].at, vertices[(k + 1) % vertices.size()].at);
    if (d < nearest) {
      nearest = d;
      best = k;
    }
  }
  ent[0] = vertices[best].name[0];
  ent[1] = vertices[best].name[1];
}

}  // namespace

int acedNEntSel(const char* str, ads_name entres, ads_point ptres, ads_point xformres[4],
                resbuf** refstkres) {
  const int rc = entSel(str, entres, ptres, true);
  if (rc == RTNORM) {
    nestIntoPolyline(entres, ptres);
    if (xformres)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) xformres[r][c] = (r == c) ? 1.0 : 0.0;
    if (refstkres) *refstkres = nullptr;
  }
  return rc;
}

int acedSSGet(const char* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  if (!ss) return RTERROR;
  ss[0] = ss[1] = 0;
  const SelectMode mode = parseMode(str);
  if (mode.method == "X") return selectAll(filter, ss);
  if (mode.method == "W" || mode.method == "C") {
    if (!pt1 || !pt2) return RTERROR;
    const auto* a = static_cast<const double*>(pt1);
    const auto* b = static_cast<const double*>(pt2);
    const auto ids = entityrefs::inWindow({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, mode.method == "C");
    return answerSet(filtered(ids, filter), ss);
  }
  if (mode.method == "L") {
    const auto id = entityrefs::last();
    return answerSet(id ? filtered({*id}, filter) : AcDbObjectIdArray{}, ss);
  }
  if (mode.method == "P") return answerSet(filtered(g_previous, filter), ss);
  if (mode.method == "I") return answerSet(filtered(g_pickfirst, filter), ss);
  if (!mode.method.empty()) return RTERROR;
  const char* const* prompts = mode.ownPrompts ? static_cast<const char* const*>(pt1) : nullptr;
  const char* keywords = nullptr;
  if (mode.keywords) keywords = static_cast<const char*>(mode.ownPrompts ? pt2 : pt1);
  Selector selector(mode, prompts, keywords, filter);
  return selector.run(ss);
}

int acedSSSetKwordCallbackPtr(resbuf* (*pFunc)(const char*)) {
  g_kwordCallback = pFunc;
  return RTNORM;
}

int acedSSGetKwordCallbackPtr(resbuf* (**pFunc)(const char*)) {
  if (!pFunc) return RTERROR;
  *pFunc = g_kwordCallback;
  return RTNORM;
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
  g_pickfirst = pset ? entityrefs::members(pset) : AcDbObjectIdArray{};
  return RTNORM;
}

int acedSSGetFirst(resbuf** gset, resbuf** pset) {
  if (gset) *gset = nullptr;
  if (!pset) return RTNORM;
  *pset = nullptr;
  ads_name ss;
  if (!g_pickfirst.empty() && makeSelectionSet(g_pickfirst, ss)) {
    *pset = acutNewRb(RTPICKS);
    (*pset)->resval.rlname[0] = ss[0];
    (*pset)->resval.rlname[1] = ss[1];
  }
  return RTNORM;
}

int acedXformSS(const ads_name ssname, ads_matrix genmat) {
  if (!ssname || !genmat) return RTERROR;
  AcGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = genmat[r][c];
  int rc = RTNORM;
  for (const AcDbObjectId& id : entityrefs::members(ssname)) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) {
      rc = RTERROR;
      continue;
    }
    if (e->transformBy(m) != Acad::eOk) rc = RTERROR;
    e->close();
  }
  return rc;
}
