// Controls: the visual components of a form. A control has a parent (the
// window control it sits in), bounds, visibility, enabling, a text (its
// caption or its edit text), a hint, a colour and a font. Window controls
// hold children and lay out the aligned ones (alTop from the top down,
// alClient in what is left); a window control's handle is a window of the
// operating-system stand-in, made on first use, whose messages reach
// WndProc.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/vcl/Component.h"
#include "platform/win/OleFont.h"
#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

// Colours: an RGB value, or a system colour as 0x80000000 | COLOR_* index.
using TColor = int;
constexpr TColor clBlack = 0x000000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clInactiveCaptionText = static_cast<TColor>(0x80000013);
// The RGB value a colour shows as.
COLORREF ColorToRGB(TColor color);

// Mouse cursors of the screen.
using TCursor = short;
constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points
  TColor Color = clBlack;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Charset = 1;  // DEFAULT_CHARSET
  bool operator==(const TFont&) const = default;
};

// The font as an automation font object describes it, and back (the colour
// is no part of such a font and stays).
ov::FontDescription FontDescriptionOf(const TFont& font);
void ApplyFontDescription(TFont& font, const ov::FontDescription& description);

// A character key typed; a handler may change it, or set it to 0 to stop it.
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

class TWinControl;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}
  ~TControl() override { SetParent(nullptr); }
  std::string ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible) { visible_ = visible; }
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Visible and enabled, and so are all its parents.
  bool CanUserAct() const;

  // The caption of labels, buttons, panels, forms; the text of edits.
  const std::string& Caption() const { return text_; }
  virtual void SetCaption(const std::string& text) { text_ = text; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) { SetCaption(text); }
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font) { font_ = font; }
  // The mouse cursor shown over the control.
  TCursor Cursor = crDefault;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // Fires OnClick (a click by the user or by code).
  virtual void Click();

  // A scripted user action on the control (@set, @select, @click, ...),
  // firing the events the user's action fires. False with error set when the
  // control does not take the action.
  virtual bool UserAction(const ov::DialogAction& action, std::string& error);

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = false;
  std::string text_;
  std::string hint_;
  TColor color_ = clBtnFace;
  TFont font_;
};

class TWinControl : public TControl, public WindowReceiver {
 public:
  explicit TWinControl(TComponent* owner) : TControl(owner) {}
  ~TWinControl() override;
  std::string ClassName() const override { return "TWinControl"; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
  void SetBounds(int left, int top, int width, int height) override;
  // The inner size the aligned children share.
  virtual int ClientWidth() const { return Width(); }
  virtual int ClientHeight() const { return Height(); }
  // Places the aligned children again.
  void Realign();

  // The window behind the control, made on first use.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyPressEvent OnKeyPress;
  // Painting goes through an image in memory first.
  bool DoubleBuffered = false;

  // A character key typed while the control has the focus: the form sees it
  // first when its KeyPreview is set, then the control's KeyPress; a key set
  // to 0 on the way goes no further.
  void PressKey(char key);
  // "@type ID TEXT" types each character of TEXT ("#N" types the character
  // with code N), "@key ID KEY" the character the key types; other actions
  // as TControl.
  bool UserAction(const ov::DialogAction& action, std::string& error) override;

 protected:
  // Fires OnKeyPress.
  virtual void KeyPress(char& key);
  // Every message of the window; the default hands it to DefWindowProc.
  virtual void WndProc(TMessage& message);
  LRESULT receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
  bool aligning_ = false;
  HWND handle_ = nullptr;
};

// Makes a control as a form's designer does: owned by owner, named, placed
// in parent at the given bounds, with a caption when one is given.
template <class T>
T* MakeControl(TComponent* owner, const std::string& name, TWinControl* parent, int left, int top, int width,
               int height, const std::string& caption = {}) {
  T* control = MakeComponent<T>(owner, name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}
