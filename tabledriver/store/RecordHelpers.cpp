/*
 * Bridges result lists and plain strings, and picks extremes from linked text lists. Both Find
 * functions share one scan in findExtreme and differ only in the comparison, which also decides
 * ties.
 */
#include "tabledriver/store/RecordHelpers.h"

#include "platform/cad/app/Lisp.h"
#include "tabledriver/values/FieldValues.h"

std::string GetUserIniFileByName(const char* folder, const char* fileName) {
  std::string path = std::string(folder ? folder : "") + "\\" + (fileName ? fileName : "");
  ov::ResBufPtr args(acutBuildList(RTSTR, "ovax_GetUserIniFile", RTSTR, "OVAX_NOMODULE", RTSTR,
                                   fileName ? fileName : "", 0));
  resbuf* answer = nullptr;
  // The joined path stays the result unless the call succeeds and its first item is a non-null
  // string.
  if (acedInvoke(args.get(), &answer) == RTNORM && answer && answer->restype == RTSTR &&
      answer->resval.rstring)
    path = answer->resval.rstring;
  acutRelRb(answer);
  return path;
}

void StringsFromResultList(CStringList& list, const resbuf* result) {
  list.RemoveAll();
  for (const resbuf* rb = result; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring) list.AddTail(rb->resval.rstring);
}

resbuf* NumbersToResultList(int a, int b, int c, int d) {
  // The caller owns the returned list and must release it.
  return acutBuildList(RTSTR, std::to_string(a).c_str(), RTSTR, std::to_string(b).c_str(), RTLONG, c, RTLONG,
                       d, 0);
}

namespace {

template <typename Better>
KbxTextNode* findExtreme(KbxTextNode* list, KbxTextNode** predecessor, Better better) {
  KbxTextNode* chosen = nullptr;
  KbxTextNode* before = nullptr;
  KbxTextNode* previous = nullptr;
  for (KbxTextNode* node = list; node; previous = node, node = node->next) {
    // The first node is taken unconditionally. For the largest of "2", "7", "7", the strict text
    // test keeps the second node, while the number test also accepts equality and moves on to the
    // third.
    if (chosen && !better(*node, *chosen)) continue;
    chosen = node;
    before = previous;
  }
  // Null when the chosen node heads the list or the list is empty, so a caller unlinking the node
  // must handle the head separately.
  if (predecessor) *predecessor = before;
  return chosen;
}

}  // namespace

KbxTextNode* FindExtremeByText(bool largest, KbxTextNode* list, KbxTextNode** predecessor) {
  return findExtreme(list, predecessor, [largest](const KbxTextNode& a, const KbxTextNode& b) {
    int order = a.text.Compare(b.text);
    return largest ? order > 0 : order < 0;
  });
}

KbxTextNode* FindExtremeByNumber(bool largest, KbxTextNode* list, KbxTextNode** predecessor) {
  return findExtreme(list, predecessor, [largest](const KbxTextNode& a, const KbxTextNode& b) {
    double x = ParseReal(a.text), y = ParseReal(b.text);
    return largest ? x >= y : x <= y;
  });
}
