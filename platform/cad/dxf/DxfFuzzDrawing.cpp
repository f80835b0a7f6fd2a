#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/dxf/DxfFuzz.h"

namespace ov {

bool dxfFuzzDrawing(const std::uint8_t* data, std::size_t size) {
  AcDbDatabase db(false, true);
  DxfReadReport report;
  if (!readDxf(std::string_view(reinterpret_cast<const char*>(data), size), db, report)) return true;
  const std::string written = writeDxf(db);
  AcDbDatabase again(false, true);
  DxfReadReport second;
  return readDxf(written, again, second);
}

}  // namespace ov
