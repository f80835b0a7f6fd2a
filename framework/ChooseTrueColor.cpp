#include "framework/ChooseTrueColor.h"

#include <cstdint>

#include "framework/ColorValue.h"
#include "platform/cad/ed/ColorDialog.h"

bool chooseTrueColor(cColorValue& value, bool restrictToKind, bool allowMetaColours) {
  if (!value.IsValid()) value.SetCode(0);
  AcCmColor colour;
  value.Resolve(colour);
  int tabs = AcCm::kACITab | AcCm::kTrueColorTab | AcCm::kColorBookTab;
  if (restrictToKind) {
    const std::uint32_t kind = value.GetCode() >> 24;
    tabs = kind == 0x01 || kind == 0x02 ? AcCm::kTrueColorTab
           : kind == 0x04               ? AcCm::kColorBookTab
                                        : AcCm::kACITab;
  }
  if (!acedSetColorDialogTrueColor(colour, allowMetaColours, AcCmColor(), tabs)) return false;
  value.FromAcCmColor(colour);
  return true;
}
