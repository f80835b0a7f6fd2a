// The host's true-colour dialog on a colour value.
#pragma once

class cColorValue;

// An invalid value starts as colour index 0. restrictToKind shows only the
// tab of the value's kind (true colour for 0x01/0x02 codes, colour books for
// 0x04, colour index otherwise), else all three tabs; allowMetaColours
// offers ByLayer and ByBlock. True when the user chose a colour, which the
// value then holds; false leaves it as it was.
bool chooseTrueColor(cColorValue& value, bool restrictToKind, bool allowMetaColours);
