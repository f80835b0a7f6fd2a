#include "platform/mfc/HotKeyCtrl.h"

#include <cstdlib>

#include "platform/mfc/BuiltInControls.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

// "Ctrl+Shift+F5" to key and modifiers; false when it names no key.
bool parseHotKey(const std::string& text, WORD& key, WORD& modifiers) {
  key = 0;
  modifiers = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t plus = std::min(text.find('+', pos), text.size());
    const std::string part = utf8Upper(text.substr(pos, plus - pos));
    pos = plus + 1;
    if (part == "CTRL" || part == "CONTROL")
      modifiers |= HOTKEYF_CONTROL;
    else if (part == "SHIFT")
      modifiers |= HOTKEYF_SHIFT;
    else if (part == "ALT")
      modifiers |= HOTKEYF_ALT;
    else if (part.size() == 1 && ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= '0' && part[0] <= '9')))
      key = static_cast<WORD>(part[0]);
    else if (part.size() >= 2 && part[0] == 'F' && std::atoi(part.c_str() + 1) >= 1 &&
             std::atoi(part.c_str() + 1) <= 24)
      key = static_cast<WORD>(VK_F1 + std::atoi(part.c_str() + 1) - 1);
    else if (part == "DEL" || part == "DELETE")
      key = VK_DELETE;
    else if (part == "INS" || part == "INSERT")
      key = VK_INSERT;
    else if (part == "HOME")
      key = VK_HOME;
    else if (part == "END")
      key = VK_END;
    else if (part == "SPACE")
      key = VK_SPACE;
    else
      return false;
  }
  return key != 0;
}

class HotKeyControl : public NativeControl {
 public:
  bool userAction(const DialogAction& action, std::string& error) override {
    if (action.kind != DialogAction::Kind::Set) return NativeControl::userAction(action, error);
    WORD key = 0, modifiers = 0;
    if (!action.value.empty() && !parseHotKey(action.value, key, modifiers)) {
      error = "\"" + action.value + "\" is not a key such as Ctrl+Shift+F5";
      return false;
    }
    focusByUser();
    value_ = MAKELONG(static_cast<WORD>(key | (modifiers << 8)), 0);
    notifyParent(EN_CHANGE);
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case HKM_SETHOTKEY:
        value_ = static_cast<DWORD>(wParam & 0xFFFF);
        return 0;
      case HKM_GETHOTKEY:
        return value_;
      case HKM_SETRULES:
        return 0;
      default:
        return NativeControl::handle(message, wParam, lParam);
    }
  }

 private:
  DWORD value_ = 0;
};

}  // namespace

std::unique_ptr<NativeControl> newHotKeyControl() { return std::make_unique<HotKeyControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

BOOL CHotKeyCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(HOTKEY_CLASS, nullptr, style, rect, parent, id);
}
void CHotKeyCtrl::SetHotKey(WORD virtualKey, WORD modifiers) {
  SendMessage(HKM_SETHOTKEY, static_cast<WPARAM>((virtualKey & 0xFF) | ((modifiers & 0xFF) << 8)));
}
DWORD CHotKeyCtrl::GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
void CHotKeyCtrl::GetHotKey(WORD& virtualKey, WORD& modifiers) const {
  const DWORD v = GetHotKey();
  virtualKey = static_cast<WORD>(v & 0xFF);
  modifiers = static_cast<WORD>((v >> 8) & 0xFF);
}
void CHotKeyCtrl::SetRules(WORD invalidCombinations, WORD replacementModifiers) {
  SendMessage(HKM_SETRULES, invalidCombinations, MAKELPARAM(replacementModifiers, 0));
}
