#include "framework/ResbufText.h"

#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBufSearch.h"

using ov::fw::formatText;

const resbuf* findResbuf(const resbuf* list, int code) { return ov::rbFind(list, code); }

resbuf* findResbuf(resbuf* list, int code) { return ov::rbFind(list, code); }

namespace {

bool inRange(int code, int low, int high) { return code >= low && code <= high; }

std::string pointText(const resbuf* rb) {
  const double* p = rb->resval.rpoint;
  return formatText("%14.12lf,%14.12lf,%14.12lf", p[0], p[1], p[2]);
}

std::string stringValue(const resbuf* rb) { return rb->resval.rstring ? rb->resval.rstring : ""; }

}  // namespace

bool resbufToText(const resbuf* element, std::string& text) {
  text.clear();
  if (!element) return false;
  const int code = element->restype;
  if (inRange(code, 1, 8) || code == -4 || inRange(code, 999, 1003) || code == 1005 || code == RTDXF0) {
    text = stringValue(element);
  } else if (inRange(code, 10, 18) || inRange(code, 1010, 1013)) {
    text = pointText(element);
  } else if (inRange(code, 39, 58) || inRange(code, 1040, 1042)) {
    text = formatText("%14.12lf", element->resval.rreal);
  } else if (inRange(code, 70, 78) || code == 1070) {
    text = formatText("%d", element->resval.rint);
  } else if (code == 1071) {
    text = formatText("%ld", static_cast<long>(element->resval.rlong));
  } else if (code == -3) {
    text = "EED";
  } else if (code == -2 || code == -1) {
    text = formatText("%lld%lld", static_cast<long long>(element->resval.rlname[0]),
                      static_cast<long long>(element->resval.rlname[1]));
  } else {
    return false;
  }
  return true;
}
