#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/dxf/DxfFuzz.h"

namespace ov {

bool dxfFuzzDrawing(const std::uint8_t* data, std::size_t size) {
  AcDbDatabase db(false, true);
  DxfReadReport report;
  if (!readDxfText(std::string_view(reinterpret_cast<const char*>(data), size), db, report)) return true;
  const std::string written = writeDxfText(db);
  AcDbDatabase again(false, true);
  DxfReadReport second;
  return readDxfText(written, again, second);
}

}  // namespace ov
