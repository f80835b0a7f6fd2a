// The host's colour dialogs. Nothing is shown here: the interaction driver
// answers for the user (in a script "@answer index N", "@answer rgb R,G,B",
// "@answer book BOOK|COLOUR|R,G,B"; an empty answer cancels), and the call
// with the colour, the meta-colour permission and the tabs shown is recorded
// in the transcript.
#pragma once

#include <optional>
#include <string_view>

#include "platform/cad/db/Color.h"

namespace AcCm {
// The tabs of the true-colour dialog, combined as bits.
enum DialogTabs { kACITab = 1, kTrueColorTab = 2, kColorBookTab = 4 };
}  // namespace AcCm

// The true-colour dialog on `color`; `allowMetaColor` offers by layer and by
// block; `currentLayerColor` is the colour shown for by layer. True when the
// user chose a colour (then in `color`), false when cancelled.
bool acedSetColorDialogTrueColor(AcCmColor& color, bool allowMetaColor, const AcCmColor& currentLayerColor,
                                 int tabs = AcCm::kACITab | AcCm::kTrueColorTab | AcCm::kColorBookTab);

namespace ov {

// A colour chosen in a colour dialog, in the answer forms above; none for an
// empty or unreadable answer.
std::optional<AcCmColor> parseColorDialogAnswer(std::string_view answer);

}  // namespace ov
