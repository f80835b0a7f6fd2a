#include "platform/win/SystemInfo.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/win/CBuffer.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"

extern char** environ;

namespace {

struct Names {
  std::string user = "user";
  std::string computer = "OVHOST";
};

Names& names() {
  static Names instance;
  return instance;
}

}  // namespace

DWORD GetSysColor(int index) {
  static constexpr COLORREF kClassic[] = {
      RGB(192, 192, 192),  // COLOR_SCROLLBAR
      RGB(0, 128, 128),    // COLOR_BACKGROUND
      RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
      RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
      RGB(192, 192, 192),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),        // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
      RGB(128, 128, 128),  // COLOR_APPWORKSPACE
      RGB(0, 0, 128),      // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
      RGB(0, 0, 0),        // COLOR_3DDKSHADOW
      RGB(223, 223, 223),  // COLOR_3DLIGHT
      RGB(0, 0, 0),        // COLOR_INFOTEXT
      RGB(255, 255, 225),  // COLOR_INFOBK
      RGB(0, 0, 0),        // 25: unused
      RGB(0, 0, 255),      // COLOR_HOTLIGHT
      RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
      RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
      RGB(0, 0, 128),      // COLOR_MENUHILIGHT
      RGB(192, 192, 192),  // COLOR_MENUBAR
  };
  if (index < 0 || index >= static_cast<int>(std::size(kClassic))) return 0;
  return kClassic[index];
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED:
      return 1920;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return 1080;
    case SM_CYMAXIMIZED:
      return 1040;  // the screen less the task bar
    case SM_CXFULLSCREEN:
      return 1920;
    case SM_CYFULLSCREEN:
      return 1040 - 18;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 19;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_SWAPBUTTON:
      return 0;
    case SM_CXMIN:
      return 112;
    case SM_CYMIN:
      return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
      return 0;
    case SM_CMONITORS:
      return 1;
    default:
      return 0;
  }
}

BOOL GetUserName(char* buffer, LPDWORD size) {
  const std::string& name = names().user;
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return TRUE;
}

BOOL GetComputerName(char* buffer, LPDWORD size) {
  const std::string& name = names().computer;
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

DWORD GetEnvironmentVariable(const char* name, char* buffer, DWORD size) {
  if (!name || !*name) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  const char* value = std::getenv(name);
  if (!value) {
    const std::size_t nameLength = std::strlen(name);
    for (char** e = environ; e && *e && !value; ++e) {
      const char* eq = std::strchr(*e, '=');
      if (eq && static_cast<std::size_t>(eq - *e) == nameLength &&
          ov::utf8EqualNoCase(std::string_view(*e, nameLength), name))
        value = eq + 1;
    }
  }
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  const std::size_t length = std::strlen(value);
  if (!buffer || length + 1 > size) return static_cast<DWORD>(length + 1);
  return static_cast<DWORD>(ov::copyToBuffer(value, buffer, size));
}

namespace ov {

void setUserName(std::string name) { names().user = std::move(name); }
void setComputerName(std::string name) { names().computer = std::move(name); }

}  // namespace ov
