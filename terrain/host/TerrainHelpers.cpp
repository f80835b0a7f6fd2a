/*
 * Turns colour indices into RGB parts by table, formula or grey ramp, and wraps three host
 * services: the symbol name test, the alert and the registration of a window class. The functions
 * do not call one another, and the only state that lasts between calls is the window class name.
 */
#include "terrain/host/TerrainHelpers.h"

#include <cstring>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/Window.h"
#include "terrain/host/HostCalls.h"

namespace ov::terrain {

void aci_to_rgb(int index, double& red, double& green, double& blue) {
  red = green = blue = 0.0;
  if (index <= 0 || index > 255) return;
  if (index < 10) {
    // red, yellow, green, cyan, blue, magenta, then white three times
    static const double kNamed[9][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1},
                                        {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    red = kNamed[index - 1][0];
    green = kNamed[index - 1][1];
    blue = kNamed[index - 1][2];
    return;
  }
  if (index >= 250) {
    // The ramp runs from 0.33 at index 250 to 1.0 at 255.
    const double grey = (index - 250) * 0.134 + 0.33;
    red = green = blue = grey;
    return;
  }
  // Index 43 gives hue step 3 and shade 3, so value 0.65, saturation 0.5 and hue 0.75 in sector 0.
  // Then f is 0.75, t 0.875 and p 0.5, which ends as red 0.65, green 0.569 and blue 0.325.
  const int hueStep = (index - 10) / 10;
  const int shade = index % 10;
  static const double kValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  const double value = kValue[shade / 2];
  const double saturation = shade % 2 ? 0.5 : 1.0;
  const double hue = hueStep / 4.0;
  const int sector = static_cast<int>(hue);
  const double f = hue - sector;
  const double p = 1.0 - saturation;
  const double q = 1.0 - saturation * f;
  const double t = 1.0 - saturation * (1.0 - f);
  switch (sector) {
    case 0:
      red = 1, green = t, blue = p;
      break;
    case 1:
      red = q, green = 1, blue = p;
      break;
    case 2:
      red = p, green = 1, blue = t;
      break;
    case 3:
      red = p, green = q, blue = 1;
      break;
    case 4:
      red = t, green = p, blue = 1;
      break;
    default:
      red = 1, green = p, blue = q;
      break;
  }
  red *= value;
  green *= value;
  blue *= value;
}

bool valid_name(const char* name) { return name && acdbSNValid(ansi_to_wide(name).c_str(), 1) == RTNORM; }

void alert_if_text(const char* text) {
  if (text && *text) ads_alert(text);
}

const char* plain_window_class() {
  // Static because callers get a pointer into it. The fallback name fills it as well, so a refused
  // registration is not tried again.
  static std::string name;
  if (name.empty()) {
    try {
      name = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    } catch (const CResourceException&) {
      name = "Afx:00000000:0";
    }
  }
  return name.c_str();
}

}  // namespace ov::terrain
