/*
 * Parses the bytes as datum text and returns false when the record count or the length of a name
 * or second text exceeds its limit.
 */
#include "terrain/exchange/datum/tests/DatumFileFuzz.h"

#include <vector>

#include "terrain/exchange/datum/DatumFile.h"

namespace ov::terrain {

bool datum_file_fuzz(const std::uint8_t* data, std::size_t size) {
  const std::vector<DatumRecord> datums = parse_datum_text({reinterpret_cast<const char*>(data), size});
  if (datums.size() > kMaxDatums) return false;
  for (const DatumRecord& d : datums)
    if (d.name.size() > kMaxDatumFieldLength || d.text2.size() > kMaxDatumFieldLength) return false;
  return true;
}

}  // namespace ov::terrain
