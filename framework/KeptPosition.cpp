#include "framework/KeptPosition.h"

#include "platform/win/SystemInfo.h"

namespace ov::fw {

bool isOnDesktop(int x, int y) {
  constexpr int kGrabMargin = 10;
  return x >= 0 && x < GetSystemMetrics(SM_CXSCREEN) - kGrabMargin && y >= 0 &&
         y < GetSystemMetrics(SM_CYSCREEN) - kGrabMargin;
}

bool isOnDesktop(const RECT& window) {
  if (!isOnDesktop(window.left, window.top)) return false;
  const long long width = static_cast<long long>(window.right) - window.left;
  const long long height = static_cast<long long>(window.bottom) - window.top;
  return width > 0 && height > 0 && width <= GetSystemMetrics(SM_CXSCREEN) &&
         height <= GetSystemMetrics(SM_CYSCREEN);
}

}  // namespace ov::fw
