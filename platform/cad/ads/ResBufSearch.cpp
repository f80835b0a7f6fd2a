/*
 * Walks a result-buffer chain along rbnext to the first matching restype, one template serving
 * const and mutable lists alike.
 */
#include "platform/cad/ads/ResBufSearch.h"

namespace ov {

namespace {

template <class Rb>
Rb* firstOfCode(Rb* list, int code) {
  for (; list; list = list->rbnext)
    if (list->restype == code) return list;
  return nullptr;
}

}  // namespace

const resbuf* rbFind(const resbuf* list, int code) { return firstOfCode(list, code); }
resbuf* rbFind(resbuf* list, int code) { return firstOfCode(list, code); }

}  // namespace ov
