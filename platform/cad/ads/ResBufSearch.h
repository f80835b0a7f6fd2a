// Searching result-buffer lists by group code.
#pragma once

#include "platform/cad/ads/ResBuf.h"

namespace ov {

// The first buffer of the code from list on (nullptr when there is none),
// as const as the list.
const resbuf* rbFind(const resbuf* list, int code);
resbuf* rbFind(resbuf* list, int code);

}  // namespace ov
