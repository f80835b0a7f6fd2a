/*
 * Places controls in their parents, connects window controls to windows and turns scripted input
 * into key events. A change of bounds can start Realign, which sets the bounds of the children in
 * turn; the aligning_ flag keeps that from starting over. Window messages arrive in receiveMessage
 * and pass through Perform to WndProc. Scripted keys go from UserAction through PressKey to
 * KeyPress and its handler.
 */
#include "platform/vcl/Control.h"

#include <algorithm>

#include "platform/vcl/Form.h"
#include "platform/win/SystemInfo.h"

ov::FontDescription FontDescriptionOf(const TFont& font) {
  ov::FontDescription d;
  d.name = font.Name;
  // The description counts in ten-thousandths of a point, so 8 points become 80000.
  d.size = static_cast<LONGLONG>(font.Size) * 10000;
  d.weight = font.Bold ? 700 : 400;
  d.italic = font.Italic;
  d.underline = font.Underline;
  d.strikethrough = font.StrikeOut;
  d.charset = static_cast<SHORT>(font.Charset);
  return d;
}

void ApplyFontDescription(TFont& font, const ov::FontDescription& d) {
  font.Name = d.name;
  // Whole points, rounded half away from zero.
  font.Size = static_cast<int>((d.size >= 0 ? d.size + 5000 : d.size - 5000) / 10000);
  // Only two weights survive a round trip: 500 reads as not bold and is written back as 400, while
  // 600 comes back as 700.
  font.Bold = d.weight >= 600;
  font.Italic = d.italic;
  font.Underline = d.underline;
  font.StrikeOut = d.strikethrough;
  font.Charset = d.charset;
}

COLORREF ColorToRGB(TColor color) {
  // System colours have the top bit set and so are negative as an int; the low byte is the index,
  // 5 for clWindow.
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color);
}

// Keeps parent_ and the parent's list in step. The control goes to the end of the new list, and
// that order decides how aligned siblings stack.
void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    if (align_ != alNone) parent_->Realign();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // An aligned control that changes its size moves its aligned siblings.
  if (resized && parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

bool TControl::CanUserAct() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

bool TControl::UserAction(const ov::DialogAction& action, std::string& error) {
  error = "the control " + Name() + " (" + ClassName() + ") does not take " + action.describe();
  return false;
}

// The receiver is detached before DestroyWindow, so messages sent during destruction do not reach
// a half-destroyed object. Children are unlinked, not deleted, as that is their owner's part; with
// parent_ cleared, their own destructors leave this list alone.
TWinControl::~TWinControl() {
  if (handle_) {
    SetWindowReceiver(handle_, nullptr);
    DestroyWindow(handle_);
  }
  for (TControl* c : controls_) c->parent_ = nullptr;
  controls_.clear();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) Realign();
}

void TWinControl::Realign() {
  // Clears the flag on every way out, also when a SetBounds throws.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{aligning_};
  aligning_ = true;
  int top = 0, bottom = ClientHeight();
  int left = 0, right = ClientWidth();
  // Each aligned control cuts its strip from the space that remains, in list order. In 200 by 150,
  // a top control 20 high, a bottom one 30 high and a left one 50 wide leave 150 by 100 at (50,
  // 20).
  for (TControl* c : controls_) {
    switch (c->Align()) {
      case alTop:
        c->SetBounds(left, top, right - left, c->Height());
        top += c->Height();
        break;
      case alBottom:
        bottom -= c->Height();
        c->SetBounds(left, bottom, right - left, c->Height());
        break;
      case alLeft:
        c->SetBounds(left, top, c->Width(), bottom - top);
        left += c->Width();
        break;
      case alRight:
        right -= c->Width();
        c->SetBounds(right, top, c->Width(), bottom - top);
        break;
      case alNone:
      case alClient:
        break;
    }
  }
  // A second pass, so alClient gets the final remainder wherever it stands in the list; the size
  // is held at 0 when the strips use up more than there is.
  for (TControl* c : controls_)
    if (c->Align() == alClient) c->SetBounds(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

HWND TWinControl::Handle() {
  if (!handle_) {
    // Asking the parent for its handle creates the missing windows up the chain first.
    const HWND parent = Parent() ? Parent()->Handle() : nullptr;
    handle_ = CreateWindowFor(this, ClassName().c_str(), Caption().c_str(), parent ? WS_CHILD : WS_POPUP,
                              RECT{Left(), Top(), Left() + Width(), Top() + Height()}, parent, 0);
  }
  return handle_;
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TWinControl::WndProc(TMessage& message) {
  if (handle_) message.Result = DefWindowProc(handle_, message.Msg, message.WParam, message.LParam);
}

LRESULT TWinControl::receiveMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  return Perform(message, wParam, lParam);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::PressKey(char key) {
  TCustomForm* form = GetParentForm(this);
  // The form's handler gets the key by reference and may change it or set it to 0. The test
  // against this keeps a form from handling its own key twice.
  if (form && form != this && form->KeyPreview) form->KeyPress(key);
  if (key != 0) KeyPress(key);
}

bool TWinControl::UserAction(const ov::DialogAction& action, std::string& error) {
  if (action.kind == ov::DialogAction::Kind::Key) {
    // A form sees keys only as the characters they type.
    const auto key = ov::parseKeyName(action.value);
    if (!key || key->character == 0 || key->character > 255) {
      error = "the key types no character in " + action.describe();
      return false;
    }
    PressKey(static_cast<char>(key->character));
    return true;
  }
  if (action.kind != ov::DialogAction::Kind::Type) return TControl::UserAction(action, error);
  // A code from 0 to 255 is pressed as one key, a negative result means plain text typed character
  // by character, and empty text is refused.
  const int code = ov::parseRowReference(action.value);
  if (code > 255 || (code < 0 && action.value.empty())) {
    error = "no key to type in " + action.describe();
    return false;
  }
  if (code >= 0) {
    PressKey(static_cast<char>(code));
    return true;
  }
  for (char key : action.value) PressKey(key);
  return true;
}
