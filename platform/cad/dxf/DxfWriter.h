// Writing a whole drawing as DXF text in the AC1015 layout. Every object
// goes through its class's group-code table (db::objectTags); this file
// only arranges the sections: the header with $ACADVER, $DWGCODEPAGE and
// $HANDSEED, the classes the drawing uses that need an entry, the nine
// tables with their records, a BLOCK ... ENDBLK run for every block record,
// the entities of model space and the paper space in use, and the objects
// (the named-object dictionary first, the rest in handle order). Objects
// that are erased or whose owner is gone are left out, and $HANDSEED is
// the handle after the largest one written. The same drawing always gives
// the same bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class AcDbDatabase;

namespace ov {

// A number that is not finite (NaN, infinite) has no DXF text that reads
// back as itself: such a drawing is refused, with *why naming the first
// object that holds one (its type, handle and group code), and the text
// made is not to be kept.

// Appends the drawing's DXF text to out; false when it holds a number that
// is not finite.
bool appendDxfText(const AcDbDatabase& db, std::string& out, std::string* why = nullptr);

// Hands the drawing's DXF text to sink piece by piece (about 128 KB
// each), the same bytes as appendDxfText. False when the sink failed or the
// drawing holds a number that is not finite (*why says which object).
bool streamDxfText(const AcDbDatabase& db, const std::function<bool(std::string_view)>& sink,
                   std::string* why = nullptr);

}  // namespace ov
