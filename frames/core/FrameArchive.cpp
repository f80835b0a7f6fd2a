#include "frames/core/FrameArchive.h"

#include "framework/TextFormat.h"
#include "platform/mfc/Archive.h"

namespace ov::frames {

void archiveInt(CArchive& ar, std::int32_t& value) {
  int v = value;
  if (ar.IsStoring()) {
    ar << v;
    return;
  }
  ar >> v;
  value = v;
}

void archiveBool(CArchive& ar, bool& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

void archiveDouble(CArchive& ar, double& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

void archiveString(CArchive& ar, std::string& value) {
  if (ar.IsStoring()) {
    ar << CString(value);
    return;
  }
  CString text;
  ar >> text;
  value = text.GetString();
}

double leadingNumber(const std::string& text) {
  double value = 0;
  ov::fw::scanDouble(text, value);
  return value;
}

}  // namespace ov::frames
