// Forms, the application object and the screen.
//
// A form is a window control that the interaction driver can act on: a
// script names its components by Name (@click ButtonOk, @set EditName text,
// @select Tree #2); OK and Cancel press the form's default and cancel
// buttons, and @close (as @click Close, when no component has that name)
// is the window's close box. An exception escaping an event handler is shown in a message
// box, as the library's application does, and the form goes on.
//
// ShowModal hands the form to the driver until its modal result is set and
// OnCloseQuery allows the close. Application->Run shows the main form and
// hands it to the driver until it is closed; posted messages are processed
// before and after every action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/vcl/StandardControls.h"

enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TCustomForm : public TWinControl, public ov::ScriptableDialog {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  std::string ClassName() const override { return "TForm"; }

  // The window's border: the client area is this much smaller than the form.
  static constexpr int kBorderWidth = 8;
  static constexpr int kBorderHeight = 27;
  int ClientWidth() const override { return Width() - kBorderWidth; }
  int ClientHeight() const override { return Height() - kBorderHeight; }
  void SetBounds(int left, int top, int width, int height) override;
  TPosition Position = poDesigned;

  void SetVisible(bool visible) override;
  // Shows the form (OnCreate first, once); OnShow fires when it becomes visible.
  void Show();
  TModalResult ShowModal();
  // Asks OnCloseQuery, then OnClose; a main form's close ends the application.
  void Close();
  bool CloseQuery();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  bool Active() const { return active_; }
  // Fires OnActivate (the form became the active window).
  void Activate();
  void Deactivate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnResize;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // The form sees the keys typed in its controls before they do.
  bool KeyPreview = false;
  // Scroll bars appear when the controls reach beyond the client area.
  bool AutoScroll = false;
  // True when a scroll bar shows: AutoScroll and a visible control reaching
  // past the right or bottom edge of the client area.
  bool ScrollBarsShown() const;
  // The form keeps the size its controls need: turning it on, and every
  // change of the form's bounds after, fits the client area to the right and
  // bottom edges of the visible controls not aligned to the client (a form
  // with none keeps its size).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // The screen resolution the form was designed at, and whether it is scaled
  // to the screen's; printing scale (0 none, 1 proportional, 2 fit the page);
  // the help file F1 opens.
  int PixelsPerInch = 96;
  bool Scaled = true;
  int PrintScale = 1;
  std::string HelpFile;

  // Fires OnCreate unless it has fired (Application->CreateForm and the
  // first Show do this).
  void EnsureCreated();
  void BeforeDestruction() override;

  // A component owned by the form or by one of its components, by name.
  TComponent* FindNamed(const std::string& name) const;
  // Applies one scripted action; the driver calls it, and so do containers
  // that host a form without a modal loop.
  bool applyAction(const ov::DialogAction& action, std::string& error) override;

  // ov::ScriptableDialog
  std::string dialogName() const override;
  bool matchesName(const std::string& name) const override;
  bool isEnded() const override;

 private:
  bool pressButton(bool defaultButton);
  // The right and bottom edges of the visible controls AutoSize and
  // AutoScroll look at; false when there is none.
  bool contentExtent(int& right, int& bottom) const;
  void fitToContent();
  // After an action: a modal result set closes a modal form when allowed.
  void finishModal();

  bool created_ = false;
  bool modal_ = false;
  bool closed_ = false;
  bool active_ = false;
  bool autoSize_ = false;
  bool fitting_ = false;
  TModalResult modalResult_ = mrNone;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// A form that a container embeds as a control.
class TActiveForm : public TForm {
 public:
  explicit TActiveForm(TComponent* owner) : TForm(owner) {}
  // The border the container draws around it: 0 none, 1 single, 2 sunken,
  // 3 raised.
  int AxBorderStyle = 0;
  // The form takes files dropped on it.
  bool DropTarget = false;
};

// The form a control sits on (through its parents, else its owners), or nullptr.
TCustomForm* GetParentForm(TControl* control);

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  std::string ClassName() const override { return "TApplication"; }

  void Initialize() {}
  // Makes a form owned by the application; the first becomes the main form.
  template <class F>
  void CreateForm(F*& reference) {
    reference = new F(this);
    reference->EnsureCreated();
    if (!mainForm_) mainForm_ = reference;
  }
  TCustomForm* MainForm() const { return mainForm_; }
  // Shows the main form and lets the user act on it until it is closed.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Dispatches the posted messages waiting.
  void ProcessMessages();

  // The program's path and its title (its file name without extension).
  std::string ExeName() const;
  std::string Title;

  int MessageBox(const std::string& text, const std::string& caption, int flags);
  // Shows the message of an exception an event handler let escape.
  void ShowException(const std::exception& e);

  // Deletes every form and starts afresh (between runs in one process).
  void Reset();

 private:
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TScreen"; }
  int Width() const;
  int Height() const;
  TCursor Cursor = crDefault;
  // Every form that exists, in creation order (a form enters when it is
  // made and leaves when it is deleted).
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int index) const { return forms_.at(static_cast<std::size_t>(index)); }
  // The visible form that owns a component of that name, or nullptr (how a
  // container acts on a control's form from its script).
  TCustomForm* FormWithComponent(const std::string& name) const;

 private:
  friend class TCustomForm;
  std::vector<TCustomForm*> forms_;
};

extern TScreen* Screen;

// The library's simple message box: the text with an OK button, captioned
// with the application's title.
void ShowMessage(const std::string& text);
