// The traffic module's pictures: what its resource script would hold. The
// dialog icon 7003, the button strips 7004 (ten pictures) and 103 (six),
// and the overview pictures of the dialogs, drawn here and registered as
// the module's bitmap and icon resources.
#pragma once

#include "platform/mfc/Resources.h"

namespace trf {

// Ids of the pictures.
inline constexpr UINT kDialogIcon = 7003;
inline constexpr UINT kButtonStrip = 7004;      // ten 16 x 15 pictures on magenta
inline constexpr UINT kSmallButtonStrip = 103;  // the first six of them
inline constexpr UINT kBusBayPicture = 105;
inline constexpr UINT kJunctionPicture = 7002;
inline constexpr UINT kCircularArcPicture = 7007;
inline constexpr UINT kTwoCentrePicture = 7008;
inline constexpr UINT kThreeCentrePicture = 7009;
inline constexpr UINT kConnectionPicture = 7016;
inline constexpr UINT kRoundAboutPicture = 7017;

// The pictures of the strips, by their place.
enum StripPicture {
  kPickPoint = 0,
  kLayers = 1,
  kUndefined = 2,
  kDefined = 3,
  kTextHeight = 4,
  kSelectObject = 5,
  kArrowUp = 6,
  kArrowDown = 7,
  kDirection = 8,
  kZoom = 9,
};

// The picture of an id (empty when the module has none of that id).
ov::mfc::ResourceImage modulePicture(UINT id);
// Registers every picture as a resource of the module.
void registerModulePictures(HINSTANCE module);

}  // namespace trf
