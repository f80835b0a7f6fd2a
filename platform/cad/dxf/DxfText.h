// Text encodings of DXF string values. Files up to AC1018 hold Windows-1252
// bytes, with \U+XXXX escapes (UTF-16 units) for characters the code page
// lacks; later versions hold UTF-8. Inside the platform text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ov {

enum class DxfEncoding {
  Auto,  // not yet known: UTF-8 when the bytes are valid UTF-8, else Windows-1252
  Cp1252,
  Utf8,
};

// The UTF-8 text of a string value read from a file. \U+XXXX escapes become
// their characters (surrogate pairs joined); \M+ escapes and everything else
// stay as they are. Sets *repaired when bytes were not valid in the
// encoding and were read as Windows-1252 instead.
std::string dxfDecodeText(std::string_view bytes, DxfEncoding encoding, bool* repaired = nullptr);
// The same into out (its room reused): a reader decodes millions of values.
void dxfDecodeText(std::string_view bytes, DxfEncoding encoding, std::string& out, bool* repaired = nullptr);

// The Windows-1252 bytes of a UTF-8 value for a file: characters outside the
// code page and line breaks (which would break the line structure)
// become \U+XXXX escapes.
std::string dxfEncodeCp1252(std::string_view utf8);

}  // namespace ov
