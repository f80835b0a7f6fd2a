// Helpers of the frame core's tests: archive bytes written field by field as
// the record layouts say (independent of the records' own code), storing
// and loading a record through a file archive, and map templates to write.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frames/core/KartenRahmenData.h"
#include "framework/tests/TestSupport.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "platform/win/CodePage.h"
#include "testing/Ezdxf.h"

namespace ov::test {

class ArchiveBytes {
 public:
  ArchiveBytes& i32(std::int32_t v) { return little(static_cast<std::uint32_t>(v), 4); }
  ArchiveBytes& u8(std::uint8_t v) { return little(v, 1); }
  ArchiveBytes& f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    return little(bits, 8);
  }
  // The wide string form: 0xFF, 0xFFFE, the length, UTF-16LE units.
  ArchiveBytes& str(const std::string& utf8) {
    const std::u16string units = ov::utf8ToUtf16(utf8);
    little(0xFF, 1).little(0xFFFE, 2);
    const std::size_t n = units.size();
    if (n < 0xFF) {
      little(n, 1);
    } else if (n < 0xFFFE) {
      little(0xFF, 1).little(n, 2);
    } else {
      little(0xFF, 1).little(0xFFFF, 2).little(n, 4);
    }
    for (char16_t u : units) little(u, 2);
    return *this;
  }
  // Flag, code, book name, colour name.
  ArchiveBytes& color(std::int32_t byLayer, std::int32_t code, const std::string& book,
                      const std::string& name) {
    return i32(byLayer).i32(code).str(book).str(name);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  ArchiveBytes& little(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  std::string bytes_;
};

// Stores the record into path and answers the file's bytes.
template <class Record>
std::string storeRecord(Record& record, const std::string& path) {
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
  }
  return readBytes(path);
}

// Loads the record from bytes (through path); archive exceptions pass.
template <class Record>
void loadRecord(Record& record, const std::string& bytes, const std::string& path) {
  writeBytes(path, bytes);
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  record.Serialize(ar);
}

// A map template "Nord" (400 x 300 at 1050, 2050) and after it a record of
// bytes that happen to read as one: a name of control characters, extents
// of -1.03e40 and 3.7e299, a flag of 25652, a colour code of -991238004.
inline std::vector<CKartenRahmenData> templateAndGarbage() {
  std::vector<CKartenRahmenData> maps(2);
  maps[0].designation = "Nord";
  maps[0].mapArea.lowerLeft = {1050, 2050};
  maps[0].mapArea.width = 400;
  maps[0].mapArea.height = 300;
  maps[0].mapArea.Recalc();
  CKartenRahmenData& garbage = maps[1];
  garbage.designation = "\x02\x19K";
  garbage.mapArea.width = -1.03e40;
  garbage.mapArea.height = 3.7e299;
  garbage.texts.xBottom = 25652;
  garbage.texts.color.code = -991238004;
  return maps;
}

}  // namespace ov::test
