// Small helpers of the terrain module: colour index to RGB, the valid
// symbol name test, and an alert for optional messages.
#pragma once

namespace ov::terrain {

// The red, green and blue parts (0 to 1) of a colour index: 1-9 the named
// colours, 10-249 hue steps of 15 degrees with five shades of value and
// two of saturation, 250-255 greys. Indices outside 0-255 give black.
void aci_to_rgb(int index, double& red, double& green, double& blue);
inline void aci_to_rgb(int index, double rgb[3]) { aci_to_rgb(index, rgb[0], rgb[1], rgb[2]); }

// Whether the host takes the text as the name of a layer (or another
// table record): not empty, at most 255 characters, no blank at either
// end, none of < > / \ " : ; ? , | = ` * and no control character. The
// module checks names by the host's own rule, so that a name it lets
// through is never refused when the layer is made.
bool valid_name(const char* name);

// Shows the host's alert when there is a text.
void alert_if_text(const char* text);

// The window class of a plain drawing surface: no cursor, background or
// icon, registered on first use; a refused registration leaves the fixed name.
const char* plain_window_class();

}  // namespace ov::terrain
