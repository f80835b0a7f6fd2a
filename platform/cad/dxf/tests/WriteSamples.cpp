// Writes the drawings the third-party check audits into the folder given:
// the drawing with every class, the third-party fixture read and written
// again, and a repaired damaged file.
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/tests/SampleDrawing.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

bool readInto(AcDbDatabase& db, const std::string& text) {
  ov::DxfReadReport report;
  if (ov::readDxfText(text, db, report)) return true;
  std::cerr << "read failed: " << report.error << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ov_cad_dxf_samples FIXTURE_FOLDER OUT_FOLDER\n";
    return 2;
  }
  const std::string data = argv[1], out = argv[2];
  bool ok = ov::writeDxf(*ov::db::test::buildSampleDrawing().db, out + "/every_class.dxf");

  std::ifstream in(data + "/ezdxf_r2000.dxf", std::ios::binary);
  std::ostringstream third;
  third << in.rdbuf();
  AcDbDatabase back(false, true);
  ok = ok && readInto(back, third.str()) && ov::writeDxf(back, out + "/third_party_again.dxf");

  AcDbDatabase repaired(false, true);
  ok = ok &&
       readInto(
           repaired,
           "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n 66\n1\n 70\n8\n  0\nVERTEX\n 10\n1\n 20\n1\n 30\n1\n"
           "  0\nLINE\n  8\nNEW\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n") &&
       ov::writeDxf(repaired, out + "/repaired.dxf");
  return ok ? 0 : 1;
}
