/*
 * Converts raw bytes from code page 1252 to UTF-8, parses them and counts the definitions that
 * resolve; one that fails is skipped without stopping the loop.
 */
#include "platform/cad/dcl/DclFuzz.h"

#include <string_view>

#include "platform/cad/dcl/DclParser.h"
#include "platform/cad/dcl/DclTile.h"
#include "platform/win/CodePage.h"

namespace ov::dcl {

std::size_t dclFuzz(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DclFile file;
  std::string error;
  if (!parseDcl(cp1252ToUtf8(bytes), file, error)) return 0;
  std::size_t resolved = 0;
  for (const TileDef& def : file.definitions)
    if (resolveTile(file, def, error)) ++resolved;
  return resolved;
}

}  // namespace ov::dcl
