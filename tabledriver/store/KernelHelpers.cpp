/*
 * Serves small requests for files, folders, the registry, open drawings, help pages and
 * result-buffer chains. File searches run on FindFirstFile/FindNextFile loops, each of which
 * closes the handle it opened. Folder arguments of the searches first lose their trailing
 * separators, so that one can be put back when a path is built. The chain functions walk rbnext
 * from the item they are given; RemoveResbufsOfType alone changes a chain, while the others return
 * pointers into it or plain numbers. Faults the user should see go through ShowMessageBox.
 */
#include "tabledriver/store/KernelHelpers.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/MessageBoxes.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// Characters past this limit are dropped and do not start a new line, so the number of lines read
// stays equal to that of the file.
constexpr std::size_t kMaxLine = 10240;

// Strips every trailing separator, so "C:\data\\" becomes "C:\data" and "C:\" becomes "C:";
// callers must add the backslash again. Null gives an empty text.
std::string withoutTrailingSeparator(const char* folder) {
  std::string f = folder ? folder : "";
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  return f;
}

bool isFolder(const WIN32_FIND_DATA& d) { return (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

}  // namespace

std::string CurrentFolder() {
  return Guarded("CurrentFolder", std::string(), [&]() -> std::string {
    char buffer[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
    // When the buffer is too small, GetCurrentDirectory answers the size it needs instead of
    // failing with 0, so a result at or above the buffer size also means that no path was stored.
    return n == 0 || n >= sizeof buffer ? std::string() : std::string(buffer, n);
  });
}

int ChangeFolder(const char* path) {
  return Guarded("ChangeFolder", 1, [&]() -> int { return path && SetCurrentDirectory(path) ? 0 : 1; });
}

// The result is never null: a folder without matches, or one that cannot be searched, gives an
// empty list. AddHead reverses the order in which the system reports the files.
std::unique_ptr<CStringList> FilesWithExtension(const char* folder, const char* extension) {
  auto files = std::make_unique<CStringList>();
  const std::string base = withoutTrailingSeparator(folder);
  const std::string pattern = base + "\\*." + (extension ? extension : "");
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (!isFolder(found)) files->AddHead((base + "\\" + found.cFileName).c_str());
  } while (FindNextFile(find, &found));
  FindClose(find);
  return files;
}

// Breadth-first search: level holds the folders of one depth and next collects their sub-folders.
// All folders of a depth are tested before any deeper one, so a file in "A\B" is found before one
// of the same name in "A\B\C".
std::string FindFileInFolders(const char* folder, const char* fileName) {
  return Guarded("FindFileInFolders", std::string(), [&]() -> std::string {
    if (!folder || !fileName || !*fileName) return {};
    std::vector<std::string> level{withoutTrailingSeparator(folder)};
    while (!level.empty()) {
      std::vector<std::string> next;
      for (const std::string& f : level) {
        const std::string candidate = f + "\\" + fileName;
        WIN32_FIND_DATA found;
        HANDLE hit = FindFirstFile(candidate.c_str(), &found);
        if (hit != INVALID_HANDLE_VALUE) {
          FindClose(hit);
          // The found data stays valid after FindClose because it lives in the local structure. A
          // folder that bears the wanted name is no hit, and the search goes on.
          if (!isFolder(found)) return candidate;
        }
        HANDLE sub = FindFirstFile((f + "\\*").c_str(), &found);
        if (sub == INVALID_HANDLE_VALUE) continue;
        do {
          // The test on the leading point also drops the "." and ".." entries; following them
          // would lead back to folders already visited and the search would not end.
          if (isFolder(found) && found.cFileName[0] != '.') next.push_back(f + "\\" + found.cFileName);
        } while (FindNextFile(sub, &found));
        FindClose(sub);
      }
      level = std::move(next);
    }
    return {};
  });
}

bool LocalMachineKeyExists(const char* key) {
  return Guarded("LocalMachineKeyExists", false, [&]() -> bool {
    HKEY opened = nullptr;
    // Only the right to query values is asked for; a key that refuses it counts as not existing,
    // just like a missing one.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key ? key : "", 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
      return false;
    RegCloseKey(opened);
    return true;
  });
}

std::unique_ptr<CStringList> ReadTextFileLines(const char* path) {
  const std::string name = path ? path : "";
  WIN32_FIND_DATA found;
  // Looking for the name before opening it separates a missing file ("err8") from one that is
  // there but cannot be read ("err9").
  HANDLE exists = FindFirstFile(name.c_str(), &found);
  if (exists == INVALID_HANDLE_VALUE) {
    ShowMessageBox(kBoxInformation, MessageText("err0").c_str(), MessageText("err8").c_str(), name.c_str());
    return nullptr;
  }
  FindClose(exists);
  std::FILE* file = std::fopen(ov::findPathNoCase(name).value_or(name).c_str(), "rb");
  // A folder passes the existence test above, so it is turned away here, and the stream is closed
  // in case fopen accepted it.
  if (!file || isFolder(found)) {
    if (file) std::fclose(file);
    ShowMessageBox(kBoxInformation, MessageText("err0").c_str(), MessageText("err9").c_str(), name.c_str());
    return nullptr;
  }
  auto lines = std::make_unique<CStringList>();
  std::string line;
  // True while characters have been read since the last line feed. It tells a last line without a
  // line break from the plain end of the file: "a\nb" gives two lines, "a\n" gives one.
  bool pending = false;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    pending = true;
    if (c == '\n') {
      // Only a carriage return directly before the line feed belongs to the line break; one
      // elsewhere in the line is kept as text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines->AddTail(line.c_str());
      line.clear();
      pending = false;
      continue;
    }
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  if (pending) lines->AddTail(line.c_str());
  std::fclose(file);
  return lines;
}

// The list is emptied first, so its former entries are lost and the count returned is that of the
// open drawings alone.
int OpenDrawingPaths(CStringList& paths) {
  paths.RemoveAll();
  resbuf prefix;
  std::string folder;
  if (acedGetVar("DWGPREFIX", &prefix) == RTNORM && prefix.restype == RTSTR && prefix.resval.rstring) {
    folder = prefix.resval.rstring;
    // acedGetVar allocates the string of a text variable and leaves it to the caller to release,
    // hence the copy into folder beforehand.
    std::free(prefix.resval.rstring);
  }
  std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
  for (; it && !it->done(); it->step()) {
    std::string path = it->document()->fileName();
    if (FolderPart(path).empty()) path = folder + path;
    // toupper is only defined for unsigned char values and EOF, so characters above 127 must not
    // reach it as negative numbers.
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    paths.AddHead(path.c_str());
  }
  return paths.GetCount();
}

int ShowKernelHelp(const char* topicKey) {
  return Guarded("ShowKernelHelp", 0, [&]() -> int {
    if (!pKbxSystem) return 0;
    // Nothing is put between the help file and the topic text, so the topic text must bring any
    // separator itself. An unknown key adds an empty text and asks for the help file alone.
    const std::string page =
        std::string(pKbxSystem->helpFile) + LookupText(topicKey ? topicKey : "", pKbxSystem->helpTopics);
    if (HtmlHelp(pKbxSystem->hostFrameWnd, page.c_str(), HH_DISPLAY_TOPIC, 0)) return 1;
    ShowMessageBox(kBoxWarning, "Error on HTML-Help-Activation",
                   "This helpfile couldn't be activated - please contact your support partner.",
                   pKbxSystem->helpFile);
    return 0;
  });
}

resbuf* FindResbufByCode(int code, resbuf* chain) {
  return Guarded("FindResbufByCode", nullptr, [&]() -> resbuf* {
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      if (rb->restype == code) return rb;
    return nullptr;
  });
}

// predecessor receives the item before the last one, so that a caller can cut the last item off.
// It is set to null when the chain is empty or has a single item.
resbuf* LastResbuf(resbuf* chain, resbuf** predecessor) {
  return Guarded("LastResbuf", nullptr, [&]() -> resbuf* {
    resbuf* before = nullptr;
    resbuf* last = chain;
    while (last && last->rbnext) {
      before = last;
      last = last->rbnext;
    }
    if (predecessor) *predecessor = before;
    return last;
  });
}

int CountResbufs(const resbuf* chain) {
  return Guarded("CountResbufs", 0, [&]() -> int {
    int n = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) ++n;
    return n;
  });
}

resbuf* FindStringItem(resbuf* chain, const char* text) {
  return Guarded("FindStringItem", nullptr, [&]() -> resbuf* {
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      if (rb->restype == RTSTR && rb->resval.rstring && text && std::strcmp(rb->resval.rstring, text) == 0)
        return rb;
    return nullptr;
  });
}

resbuf* FindEntityItem(resbuf* chain, const ads_name name) {
  return Guarded("FindEntityItem", nullptr, [&]() -> resbuf* {
    // An ads_name is a pair of numbers, and both halves must agree.
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      if (rb->restype == RTENAME && rb->resval.rlname[0] == name[0] && rb->resval.rlname[1] == name[1])
        return rb;
    return nullptr;
  });
}

// Items of every type advance the position: in a chain of a string, a 16-bit 7 and a 32-bit 7, the
// key 7 gives 2.
int FindLongItemPosition(const resbuf* chain, std::int32_t key) {
  return Guarded("FindLongItemPosition", -1, [&]() -> int {
    int position = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext, ++position)
      if (rb->restype == RTLONG && rb->resval.rlong == key) return position;
    return -1;
  });
}

void RemoveResbufsOfType(resbuf** chain, int type) {
  GuardedVoid("RemoveResbufsOfType", [&] {
    // at points to the link that leads to the current item, at first the caller's own pointer, so
    // removing the first item needs no special case. After a removal at stays put, because the
    // link already holds the next item; neighbouring items of the type are thus all caught.
    for (resbuf** at = chain; at && *at;) {
      if ((*at)->restype != type) {
        at = &(*at)->rbnext;
        continue;
      }
      resbuf* gone = *at;
      *at = gone->rbnext;
      // acutRelRb releases a whole chain, so the item must be cut loose first or the rest of the
      // list would go with it.
      gone->rbnext = nullptr;
      acutRelRb(gone);
    }
  });
}

void PrintResbufChain(const resbuf* chain) {
  GuardedVoid("PrintResbufChain", [&] {
    int depth = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
      // The depth falls before a closing bracket is printed and rises after an opening one, so
      // both stand in the same column and the items between them two spaces further in. The test
      // above zero keeps a surplus closing bracket from turning the indent into a huge unsigned
      // length.
      if (rb->restype == RTLE && depth > 0) --depth;
      const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
      char value[64] = {};
      std::string text;
      switch (rbValueKind(rb->restype)) {
        case RbValue::Real:
          std::snprintf(value, sizeof value, "Zahl %g", rb->resval.rreal);
          break;
        case RbValue::Point:
          std::snprintf(value, sizeof value, "Punkt %g,%g,%g", rb->resval.rpoint[0], rb->resval.rpoint[1],
                        rb->resval.rpoint[2]);
          break;
        case RbValue::Short:
          std::snprintf(value, sizeof value, "Ganzzahl %d", rb->resval.rint);
          break;
        case RbValue::Long:
          std::snprintf(value, sizeof value, "Ganzzahl %d", static_cast<int>(rb->resval.rlong));
          break;
        case RbValue::Int64:
          std::snprintf(value, sizeof value, "Ganzzahl %lld", static_cast<long long>(rb->resval.mnLong));
          break;
        case RbValue::String:
        case RbValue::Handle:
          text = std::string("Text \"") + (rb->resval.rstring ? rb->resval.rstring : "") + "\"";
          break;
        case RbValue::Name:
          std::snprintf(value, sizeof value, "Objektname %llx",
                        static_cast<unsigned long long>(rb->resval.rlname[0]));
          break;
        case RbValue::Binary:
          std::snprintf(value, sizeof value, "Binaerdaten %d Bytes",
                        static_cast<int>(rb->resval.rbinary.clen));
          break;
        case RbValue::None:
          std::snprintf(value, sizeof value, "%s",
                        rb->restype == RTLB     ? "Listenanfang"
                        : rb->restype == RTLE   ? "Listenende"
                        : rb->restype == RTDOTE ? "Punktpaar"
                                                : "ohne Wert");
          break;
      }
      // text is filled only for strings and handles, whose length may exceed the small buffer; the
      // other kinds were formatted into value.
      if (text.empty()) text = value;
      acutPrintf("\n%sTyp %d: %s", indent.c_str(), rb->restype, text.c_str());
      if (rb->restype == RTLB) ++depth;
    }
  });
}

KbxTextNode* FindTextNode(KbxTextNode* first, const char* text) {
  return Guarded("FindTextNode", nullptr, [&]() -> KbxTextNode* {
    // An empty text finds nothing, even if a node with an empty text is in the list.
    if (!text || !*text) return nullptr;
    for (KbxTextNode* n = first; n; n = n->next)
      if (n->text == text) return n;
    return nullptr;
  });
}
