/*
 * Ties entities to table rows through extended data. A link is an application named by the prefix,
 * "$" and the link name; its items are the text LINX, the entity's own handle and the key value,
 * found by position. A copied entity brings along the handle of its source, so comparing the
 * stored handle with the real one shows copies, and a link whose source is gone can be mended.
 * Callers pass handles, which HandleExists turns into entity names. Changes are made in a list
 * read from the entity and reach the drawing through acdbEntMod.
 */
#include "tabledriver/store/EntityLinks.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/OleVariant.h"
#include "platform/win/CodePage.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

using ov::ResBufPtr;

std::string linkPrefix() { return LookupText("APPID_LINX", pKbxSystem ? pKbxSystem->cfgTexts : nullptr); }

ResBufPtr applicationList(const char* pattern) { return ResBufPtr(acutBuildList(RTSTR, pattern, 0)); }

std::string handleOf(const resbuf* list) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 5 && rb->resval.rstring) return rb->resval.rstring;
  return std::string();
}

// A pattern can match several applications; callers then work from the first one in the list.
resbuf* firstApplication(resbuf* list) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 1001) return rb;
  return nullptr;
}

bool sameHandle(const std::string& a, const std::string& b) { return ov::utf8EqualNoCase(a, b); }

// The entity's list with the applications' data, or null.
ResBufPtr readEntity(const char* handle, const char* pattern, ads_name name) {
  // An entity without matching data still gives a list, just without a 1001 item, so a result that
  // is not null does not mean the entity is linked.
  if (!HandleExists(name, handle)) return nullptr;
  ResBufPtr apps = applicationList(pattern);
  return ResBufPtr(acdbEntGetX(name, apps.get()));
}

}  // namespace

std::string LinkApplicationName(const char* linkName) {
  return linkPrefix() + "$" + (linkName ? linkName : "");
}

std::string LinkApplicationPattern(const char* linkName) {
  std::string pattern = linkPrefix() + "$";
  if (linkName && std::string(linkName) == "*") return pattern + "*";
  for (const char* p = linkName ? linkName : ""; *p; ++p) {
    // A backquote makes a wildcard character literal: PIPE#1 becomes PIPE`#1. Unescaped, the #
    // would stand for any digit, and the link would not match its own name.
    if (std::string_view("#@.*?~[]-,`").find(*p) != std::string_view::npos) pattern += '`';
    pattern += *p;
  }
  return pattern;
}

bool IsStorableLinkName(const char* linkName) {
  // The name has to serve as a dictionary key for the stored definition and, with the prefix in
  // front, as the name of a registered application.
  return linkName && AcDbDictionary::ovIsValidKey(linkName) &&
         AcDbSymbolTableRecord::ovIsValidName(LinkApplicationName(linkName), false);
}

int HandleExists(ads_name out, const char* handle) {
  return Guarded("HandleExists", 0, [&]() -> int {
    // Cleared first, but a refusal further down can leave an object's name in out, so it is to be
    // used only when the answer is 1.
    out[0] = out[1] = 0;
    if (!handle || !*handle) return 0;
    if (acdbHandEnt(handle, out) != RTNORM) return 0;
    // An erased entity keeps its handle but is gone from the drawing.
    AcDbObjectId id;
    if (acdbGetObjectId(id, out) != Acad::eOk || id.isErased()) return 0;
    // Tables, dictionaries and records have handles too; only a graphical
    // entity carries links. A block's BLOCK and ENDBLK markers are entities
    // of the file, but no one sees or selects them: a link there would be
    // found by no search.
    ResBufPtr list(acdbEntGet(out));
    bool graphical = false;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      // The value is a union, so it is used as text for groups 0 and 100 alone, which hold
      // strings; elsewhere the same bytes can be a number.
      const std::string_view text = rb->resval.rstring && (rb->restype == 0 || rb->restype == 100)
                                        ? std::string_view(rb->resval.rstring)
                                        : std::string_view();
      if (rb->restype == 0 && (text == "BLOCK" || text == "ENDBLK")) return 0;
      if (rb->restype == 100 && text == "AcDbEntity") graphical = true;
    }
    return graphical ? 1 : 0;
  });
}

resbuf* ReadEntityLinkValue(const char* applicationPattern, const char* handle) {
  ads_name name;
  ResBufPtr list = readEntity(handle, applicationPattern, name);
  resbuf* app = firstApplication(list.get());
  if (!app) return nullptr;
  // Counted from the 1001 item: LINX is the first item, the own handle the second and the value
  // the third. Shorter data gives null.
  resbuf* value = app->rbnext ? app->rbnext->rbnext : nullptr;
  value = value ? value->rbnext : nullptr;
  // The list is freed on return, so the caller gets a copy and owns it.
  return value ? CopyResbufValue(value) : nullptr;
}

int WriteEntityLinkValue(const char* applicationPattern, const char* applicationName, const char* handle,
                         const resbuf* valueItems) {
  ads_name name;
  if (!HandleExists(name, handle)) return 0;
  // Extended data is accepted only under a registered application, so this has to come before
  // acdbEntMod.
  acdbRegApp(applicationName);
  ResBufPtr apps = applicationList(applicationPattern);
  ResBufPtr list(acdbEntGetX(name, apps.get()));
  if (!list) return 0;
  // The conversion works in place and the entity's list takes the chain over, so the caller's
  // items are copied first.
  resbuf* values = ov::rbDuplicate(valueItems);
  ResbufToXDataCodes(values);
  resbuf* tail = acutBuildList(1000, "LINX", 1000, handle, 0);
  ov::rbLast(tail)->rbnext = values;
  if (resbuf* app = firstApplication(list.get())) {
    // Drops everything behind the first application name, even further applications the pattern
    // matched. acdbEntMod leaves applications missing from the list as they are stored, so those
    // lose nothing.
    acutRelRb(app->rbnext);
    app->rbnext = tail;
  } else {
    // No such link yet: extended data opens with a -3 item, then the application name with its
    // data behind it.
    resbuf* head = acutBuildList(-3, 1001, applicationName, 0);
    head->rbnext->rbnext = tail;
    ov::rbLast(list.get())->rbnext = head;
  }
  return acdbEntMod(list.get()) == RTNORM ? 1 : 0;
}

std::string StoredOwnHandle(const std::string& fallback, const resbuf* entityList) {
  for (const resbuf* rb = entityList; rb; rb = rb->rbnext) {
    if (rb->restype != 1001) continue;
    const resbuf* own = rb->rbnext ? rb->rbnext->rbnext : nullptr;
    if (own && own->restype == 1000 && own->resval.rstring) return own->resval.rstring;
    return fallback;
  }
  return fallback;
}

int RewriteOwnHandles(const char* handle, resbuf* entityList) {
  return Guarded("RewriteOwnHandles", 0, [&]() -> int {
    // All applications in the caller's list are changed, then the entity is written once, or not
    // at all when no handle was found.
    bool replaced = false;
    for (resbuf* rb = entityList; rb; rb = rb->rbnext) {
      if (rb->restype != 1001) continue;
      resbuf* own = rb->rbnext ? rb->rbnext->rbnext : nullptr;
      if (own && own->restype == 1000) {
        ov::rbSetString(own, handle);
        replaced = true;
      }
    }
    if (replaced) acdbEntMod(entityList);
    return replaced ? 1 : 0;
  });
}

int RefreshOwnHandle(const char* handle, const char* applicationPattern) {
  ads_name name;
  ResBufPtr list = readEntity(handle, applicationPattern, name);
  return list ? RewriteOwnHandles(handle, list.get()) : 0;
}

int CheckEntityLink(std::string& sourceHandle, const char* handle, const char* applicationPattern,
                    int repair) {
  sourceHandle.clear();
  ads_name name;
  ResBufPtr list = readEntity(handle, applicationPattern, name);
  if (!list) return 0;
  std::string own = handleOf(list.get());
  // With the own handle as fallback, an entity without link data, or without a stored handle,
  // counts as consistent.
  std::string stored = StoredOwnHandle(own, list.get());
  if (sameHandle(stored, own)) {
    sourceHandle = own;
    return 1;
  }
  ads_name source;
  // The stored handle names another living entity, so this one is a copy. When 2A is copied to 3F,
  // the copy still holds 2A: the source is 2A and the answer 0.
  if (HandleExists(source, stored.c_str())) {
    sourceHandle = stored;
    return 0;
  }
  if (!repair) return 0;
  // The source is gone, so the copy takes the link over: 3F now stores 3F. sourceHandle stays
  // empty in this case.
  RewriteOwnHandles(own.c_str(), list.get());
  return 1;
}

int CountLinkedEntities(CStringList& out, int repair) {
  DocumentLock lock;
  out.RemoveAll();
  int repaired = 0;
  std::string pattern = LinkApplicationPattern("*");
  ads_name all;
  if (acedSSGet("X", nullptr, nullptr, nullptr, all) != RTNORM) return 0;
  std::int32_t length = 0;
  acedSSLength(all, &length);
  for (int i = 0; i < length; ++i) {
    ads_name entity;
    if (acedSSName(all, i, entity) != RTNORM) continue;
    ResBufPtr list(acdbEntGet(entity));
    std::string handle = handleOf(list.get());
    std::string source;
    // The first check changes nothing and the second repairs, which tells a mended entity from one
    // that was right all along. Entities without links pass the first check.
    if (CheckEntityLink(source, handle.c_str(), pattern.c_str(), 0)) continue;
    if (repair && CheckEntityLink(source, handle.c_str(), pattern.c_str(), 1)) {
      ++repaired;
      continue;
    }
    // With repair set, copies whose source still exists end up here; without it, those whose
    // source is gone do as well.
    out.AddHead(handle.c_str());
  }
  // The number of open selection sets is limited, so the set has to be released.
  acedSSFree(all);
  return repaired;
}

namespace {

// Walks the candidates whose link value equals the value, in list order,
// until the visitor answers false.
template <typename Visit>
void forEachMatch(const char* applicationPattern, const VARIANT& value, const CStringList& candidates,
                  Visit&& visit) {
  DocumentLock lock;
  for (POSITION p = candidates.GetHeadPosition(); p;) {
    const CString& handle = candidates.GetNext(p);
    ads_name name;
    ResBufPtr list = readEntity(handle, applicationPattern, name);
    resbuf* app = firstApplication(list.get());
    if (!app) continue;
    resbuf* item = app->rbnext && app->rbnext->rbnext ? app->rbnext->rbnext->rbnext : nullptr;
    if (!item) continue;
    // The stored value is converted to the searched type and not the reverse, so the caller's
    // value stays unchanged.
    COleVariant stored;
    ResbufToVariant(stored, item);
    // A stored value that cannot take the searched type is no match.
    if (FAILED(VariantChangeType(&stored, &stored, 0, value.vt))) continue;
    if (SameVariant(stored, value) && !visit(handle)) return;
  }
}

}  // namespace

int FindEntitiesByLinkValue(CStringList& out, const char* applicationPattern, const VARIANT& value,
                            const CStringList& candidates) {
  // candidates must be a different list, as out is emptied before the walk. Matches go in front,
  // so out runs against the order of candidates.
  out.RemoveAll();
  forEachMatch(applicationPattern, value, candidates, [&](const CString& handle) {
    out.AddHead(handle);
    return true;
  });
  return 1;
}

std::string FindEntityByLinkValue(const char* applicationPattern, const VARIANT& value,
                                  const CStringList& candidates) {
  std::string found;
  forEachMatch(applicationPattern, value, candidates, [&](const CString& handle) {
    found = handle.GetString();
    // Ends the walk, so the first match in candidate order is the answer.
    return false;
  });
  return found;
}

int SameOwnHandle(const char* handle, const resbuf* entityList) {
  const resbuf* app = entityList;
  while (app && app->restype != 1001) app = app->rbnext;
  if (!app) return 1;  // no link data
  // The empty fallback makes link data without a stored handle differ from a real handle, whereas
  // CheckEntityLink lets such an entity pass.
  const std::string stored = StoredOwnHandle(std::string(), entityList);
  return sameHandle(stored, handle ? handle : "") ? 1 : 0;
}

std::string PickEntityHandle() {
  const std::string prompt = MessageText("msg1");
  ads_name name;
  ads_point at;
  std::string handle;
  // A cancelled or missed pick skips the block and leaves the handle empty.
  if (acedEntSel(prompt.c_str(), name, at) == RTNORM) {
    ResBufPtr list(acdbEntGet(name));
    handle = handleOf(list.get());
    acutPrintf(" %s\n\n", handle.c_str());
  }
  // A cancelled pick leaves the pick prompt on the command line as well.
  acedPostCommandPrompt();
  return handle;
}

int RemoveApplicationData(const CStringList& handles, const char* applicationName) {
  return Guarded("RemoveApplicationData", 0, [&]() -> int {
    DocumentLock lock;
    for (POSITION p = handles.GetHeadPosition(); p;) {
      const CString& handle = handles.GetNext(p);
      ads_name name;
      if (!HandleExists(name, handle)) continue;
      ResBufPtr apps = applicationList(applicationName);
      ResBufPtr list(acdbEntGetX(name, apps.get()));
      if (!list) continue;
      for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        if (rb->restype != 1001 || !rb->resval.rstring) continue;
        // acdbEntGetX takes the name as a wildcard pattern, so each application is compared whole
        // before its data is dropped.
        if (!SameName(rb->resval.rstring, applicationName)) continue;
        // An application name with nothing behind it makes acdbEntMod delete that application's
        // data. Others cut off here keep theirs in the drawing.
        acutRelRb(rb->rbnext);
        rb->rbnext = nullptr;
        acdbEntMod(list.get());
        break;
      }
    }
    return RTNORM;
  });
}

int CollectLinkedEntities(CStringList& out, CStringList& inconsistent, const char* linkName, int flags) {
  DocumentLock lock;
  out.RemoveAll();
  inconsistent.RemoveAll();
  const std::string application = LinkApplicationName(linkName);
  acdbRegApp(application.c_str());
  const std::string selected = LinkApplicationPattern(linkName);
  const std::string every = LinkApplicationPattern("*");
  ResBufPtr filter(acutBuildList(-3, 1001, selected.c_str(), 0));
  ads_name set;
  if (acedSSGet("X", nullptr, nullptr, filter.get(), set) != RTNORM) return 0;
  std::int32_t length = 0;
  acedSSLength(set, &length);
  for (int i = 0; i < length; ++i) {
    ads_name entity;
    if (acedSSName(set, i, entity) != RTNORM) continue;
    ResBufPtr list(acdbEntGet(entity));
    const std::string handle = handleOf(list.get());
    // With flags 0 the handles are not checked. Otherwise bit 1 puts consistent entities into out
    // and bit 2 the others into inconsistent, so 3 fills both.
    if (flags == 0) {
      out.AddHead(handle.c_str());
      continue;
    }
    std::string source;
    // Repair is on, so this search can change the drawing. The pattern covers all links, so those
    // of one entity are mended together.
    if (CheckEntityLink(source, handle.c_str(), every.c_str(), 1)) {
      if (flags & 1) out.AddHead(handle.c_str());
    } else if (flags & 2) {
      inconsistent.AddHead(handle.c_str());
    }
  }
  acedSSFree(set);
  // Counts out alone: with flags 2 the answer is 0 even when inconsistent has entries.
  return out.GetCount();
}

int LinkNamesOfEntities(CStringList& out, const CStringList& handles) {
  if (handles.IsEmpty()) return 0;
  DocumentLock lock;
  // Declared after the lock and so destroyed before it, while the document is still locked.
  DbmodKeeper dbmod;
  const std::string prefix = LinkApplicationName("");
  const std::string every = LinkApplicationPattern("*");
  int count = 0;
  for (POSITION p = handles.GetHeadPosition(); p;) {
    ads_name name;
    ResBufPtr list = readEntity(handles.GetNext(p), every.c_str(), name);
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      if (rb->restype != 1001 || !rb->resval.rstring) continue;
      const std::string application = rb->resval.rstring;
      // sameHandle serves here as a comparison without case. If the prefix were P$, p$Pipe would
      // give Pipe, and P$ alone would be skipped.
      if (application.size() <= prefix.size() || !sameHandle(application.substr(0, prefix.size()), prefix))
        continue;
      const std::string link = application.substr(prefix.size());
      if (!pKbxSystem || !FindLinkDef(pKbxSystem->pLinkDefs, link.c_str())) continue;
      // Names are not merged: two entities with the link Pipe add it twice and count 2.
      out.AddHead(link.c_str());
      ++count;
    }
  }
  return count;
}

int ConnectEntity(const char* linkName, const char* keyColumn, KbxRecordLine* first, const char* handle) {
  DocumentLock lock;
  acdbRegApp(LinkApplicationName(linkName).c_str());
  ResBufPtr item(ReadEntityLinkValue(LinkApplicationPattern(linkName).c_str(), handle));
  if (!item) return 0;
  COleVariant value;
  ResbufToVariant(value, item.get());
  KbxCursor cursor;
  // Fills the cursor with the row whose key column holds the link value; without such a row the
  // recordset stays unchanged.
  if (!FindRecordByValue(&cursor, first, keyColumn, value)) return 0;
  SetRowTextAtCursor(first, cursor.line, cursor.cell, cursor.rowIndex, cursor.columnIndex, handle);
  return 1;
}

int ConnectEntities(const char* linkName, const char* keyColumn, KbxRecordLine* first,
                    const CStringList& handles) {
  int count = 0;
  for (POSITION p = handles.GetHeadPosition(); p;)
    count += ConnectEntity(linkName, keyColumn, first, handles.GetNext(p));
  return count;
}
