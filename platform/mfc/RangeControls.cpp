#include "platform/mfc/RangeControls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/mfc/BuiltInControls.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

bool parseInt(const std::string& text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L)
    return false;
  value = static_cast<int>(v);
  return true;
}

class TrackbarControl : public NativeControl {
 public:
  bool userAction(const DialogAction& action, std::string& error) override {
    if (action.kind != DialogAction::Kind::Set) return NativeControl::userAction(action, error);
    int pos = 0;
    if (!parseInt(action.value, pos)) {
      error = "a slider takes a whole number, not \"" + action.value + "\"";
      return false;
    }
    focusByUser();
    pos_ = std::clamp(pos, min_, std::max(min_, max_));
    const UINT message = (style() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    const HWND parent = GetParent(hwnd());
    for (const WORD code : {TB_THUMBTRACK, TB_THUMBPOSITION})
      SendMessage(parent, message, MAKEWPARAM(code, static_cast<WORD>(pos_)),
                  reinterpret_cast<LPARAM>(hwnd()));
    SendMessage(parent, message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(hwnd()));
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case TBM_GETPOS:
        return pos_;
      case TBM_GETRANGEMIN:
        return min_;
      case TBM_GETRANGEMAX:
        return max_;
      case TBM_SETPOS:
        pos_ = std::clamp(static_cast<int>(lParam), min_, std::max(min_, max_));
        return 0;
      case TBM_SETRANGE:
        min_ = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        max_ = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        pos_ = std::clamp(pos_, min_, std::max(min_, max_));
        return 0;
      case TBM_SETRANGEMIN:
        min_ = static_cast<int>(lParam);
        pos_ = std::max(pos_, min_);
        return 0;
      case TBM_SETRANGEMAX:
        max_ = static_cast<int>(lParam);
        pos_ = std::min(pos_, std::max(min_, max_));
        return 0;
      case TBM_SETPAGESIZE: {
        const int old = page_;
        page_ = static_cast<int>(lParam);
        return old;
      }
      case TBM_GETPAGESIZE:
        return page_;
      case TBM_SETLINESIZE: {
        const int old = line_;
        line_ = static_cast<int>(lParam);
        return old;
      }
      case TBM_GETLINESIZE:
        return line_;
      case TBM_SETTICFREQ:
        ticFrequency_ = static_cast<int>(wParam);
        return 0;
      case TBM_CLEARTICS:
        return 0;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int page_ = 20;
  int line_ = 1;
  int ticFrequency_ = 1;
};

class UpDownControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }

  bool userAction(const DialogAction& action, std::string& error) override {
    if (action.kind != DialogAction::Kind::Set && action.kind != DialogAction::Kind::Click)
      return NativeControl::userAction(action, error);
    const std::string v = utf8Lower(action.value);
    const int towardsUpper = upper_ >= lower_ ? 1 : -1;
    int delta = 0;
    if (v == "up" || (action.kind == DialogAction::Kind::Click && v.empty())) {
      delta = towardsUpper;
    } else if (v == "down") {
      delta = -towardsUpper;
    } else {
      int target = 0;
      if (!parseInt(action.value, target)) {
        error = "a spin button takes up, down or a whole number, not \"" + action.value + "\"";
        return false;
      }
      delta = target - pos_;
    }
    NMUPDOWN n;
    n.hdr.code = UDN_DELTAPOS;
    n.iPos = pos_;
    n.iDelta = delta;
    if (notifyParent(n.hdr)) return true;
    const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    int pos = pos_ + n.iDelta;
    if (style() & UDS_WRAP) {
      if (pos > hi) pos = lo;
      if (pos < lo) pos = hi;
    }
    pos_ = std::clamp(pos, lo, hi);
    updateBuddy();
    const UINT message = (style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    const HWND parent = GetParent(hwnd());
    SendMessage(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)),
                reinterpret_cast<LPARAM>(hwnd()));
    SendMessage(parent, message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(pos_)),
                reinterpret_cast<LPARAM>(hwnd()));
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE:
        if (style() & UDS_AUTOBUDDY) {
          // The window created just before this one.
          const HWND parent = GetParent(hwnd());
          HWND previous = nullptr;
          for (HWND c = GetNextChild(parent, nullptr); c && c != hwnd(); c = GetNextChild(parent, c))
            previous = c;
          buddy_ = previous;
        }
        break;
      case UDM_SETRANGE:
        upper_ = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        lower_ = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
      case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_)));
      case UDM_SETRANGE32:
        lower_ = static_cast<int>(wParam);
        upper_ = static_cast<int>(lParam);
        return 0;
      case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = lower_;
        if (lParam) *reinterpret_cast<int*>(lParam) = upper_;
        return 0;
      case UDM_SETPOS:
      case UDM_SETPOS32: {
        const int old = pos_;
        const int pos = message == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)))
                                              : static_cast<int>(lParam);
        pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
        updateBuddy();
        return old;
      }
      case UDM_GETPOS: {
        bool failed = false;
        const int pos = currentPos(failed);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), failed ? 1 : 0));
      }
      case UDM_GETPOS32: {
        bool failed = false;
        const int pos = currentPos(failed);
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = failed ? TRUE : FALSE;
        return pos;
      }
      case UDM_SETBUDDY: {
        const HWND old = buddy_;
        buddy_ = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
      }
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy_);
      case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16) return 0;
        const int old = base_;
        base_ = static_cast<int>(wParam);
        return old;
      }
      case UDM_GETBASE:
        return base_;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  // With UDS_SETBUDDYINT the position is what the buddy shows.
  int currentPos(bool& failed) {
    failed = false;
    if (!(style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return pos_;
    const std::string text = GetWindowTextString(buddy_);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, base_);
    if (text.empty() || *end != '\0') {
      failed = true;
      return pos_;
    }
    pos_ = std::clamp(static_cast<int>(v), std::min(lower_, upper_), std::max(lower_, upper_));
    return pos_;
  }

  void updateBuddy() {
    if (!(style() & UDS_SETBUDDYINT) || !IsWindow(buddy_)) return;
    char text[16];
    std::snprintf(text, sizeof text, base_ == 16 ? "0x%X" : "%d", pos_);
    SetWindowText(buddy_, text);
  }

  int lower_ = 100;  // the control's own default range runs from 100 down to 0
  int upper_ = 0;
  int pos_ = 0;
  int base_ = 10;
  HWND buddy_ = nullptr;
};

class ProgressControl : public NativeControl {
 public:
  bool takesFocus() const override { return false; }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case PBM_SETRANGE: {
        const LRESULT old = MAKELONG(static_cast<WORD>(low_), static_cast<WORD>(high_));
        low_ = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        high_ = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        pos_ = std::clamp(pos_, low_, std::max(low_, high_));
        return old;
      }
      case PBM_SETRANGE32: {
        const LRESULT old = MAKELONG(static_cast<WORD>(low_), static_cast<WORD>(high_));
        low_ = static_cast<int>(wParam);
        high_ = static_cast<int>(lParam);
        pos_ = std::clamp(pos_, low_, std::max(low_, high_));
        return old;
      }
      case PBM_GETRANGE:
        if (lParam) {
          auto* r = reinterpret_cast<PBRANGE*>(lParam);
          r->iLow = low_;
          r->iHigh = high_;
        }
        return wParam ? low_ : high_;
      case PBM_SETPOS:
        return setPos(static_cast<int>(wParam));
      case PBM_DELTAPOS:
        return setPos(pos_ + static_cast<int>(wParam));
      case PBM_SETSTEP: {
        const int old = step_;
        step_ = static_cast<int>(wParam);
        return old;
      }
      case PBM_STEPIT: {
        const int old = pos_;
        int next = pos_ + step_;
        if (next > high_) next = low_ + (next - high_);
        if (next < low_) next = high_ - (low_ - next);
        pos_ = std::clamp(next, low_, std::max(low_, high_));
        return old;
      }
      case PBM_GETPOS:
        return pos_;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  int setPos(int pos) {
    const int old = pos_;
    pos_ = std::clamp(pos, low_, std::max(low_, high_));
    return old;
  }

  int low_ = 0;
  int high_ = 100;
  int pos_ = 0;
  int step_ = 10;
};

}  // namespace

std::unique_ptr<NativeControl> newTrackbarControl() { return std::make_unique<TrackbarControl>(); }
std::unique_ptr<NativeControl> newUpDownControl() { return std::make_unique<UpDownControl>(); }
std::unique_ptr<NativeControl> newProgressControl() { return std::make_unique<ProgressControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(TRACKBAR_CLASS, nullptr, style, rect, parent, id);
}
int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
void CSliderCtrl::SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
  SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
  SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
}
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) {
  SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minimum);
}
void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) {
  SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
}
int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
void CSliderCtrl::SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
void CSliderCtrl::ClearTics(BOOL redraw) { SendMessage(TBM_CLEARTICS, static_cast<WPARAM>(redraw)); }

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos(int pos) {
  return static_cast<short>(
      LOWORD(static_cast<DWORD_PTR>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0)))));
}
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}
int CSpinButtonCtrl::SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const auto r = static_cast<DWORD_PTR>(SendMessage(UDM_GETRANGE));
  lower = static_cast<short>(HIWORD(r));
  upper = static_cast<short>(LOWORD(r));
}
void CSpinButtonCtrl::SetRange(short lower, short upper) {
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}
int CSpinButtonCtrl::SetBase(int base) {
  return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base)));
}
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
}
void CProgressCtrl::SetRange(short lower, short upper) {
  SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
}
void CProgressCtrl::SetRange32(int lower, int upper) {
  SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE r;
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
  lower = r.iLow;
  upper = r.iHigh;
}
int CProgressCtrl::GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
int CProgressCtrl::SetPos(int pos) {
  return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)));
}
int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}
int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
}
int CProgressCtrl::StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
