/*
 * Carries forms through creation, showing, scripted actions and closing, and defines the global
 * application and screen objects. ShowModal and Application->Run each show a form and hand it to
 * the driver, which acts on it through applyAction. An action that gets through runs the control's
 * handlers, then the posted messages, then finishModal, which closes a modal form whose result is
 * set. isEnded tells when a form is done. The form's constructor and destructor keep Screen's
 * list, so Screen must exist before a form is made.
 */
#include "platform/vcl/Form.h"

#include <algorithm>

#include "platform/base/Transcript.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/SystemInfo.h"

TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  // Starts hidden, so the first SetVisible(true) counts as a change and fires OnShow.
  TControl::SetVisible(false);
  Screen->forms_.push_back(this);
}

TCustomForm::~TCustomForm() {
  auto& forms = Screen->forms_;
  // Screen holds plain pointers; a form left in the list would dangle.
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  TWinControl::SetBounds(left, top, width, height);
  // OnResize runs before the fit, and once more from the nested SetBounds if the fit changes the
  // size. A mere move skips the event but still fits.
  if (resized && OnResize) OnResize(this);
  fitToContent();
}

bool TCustomForm::contentExtent(int& right, int& bottom) const {
  bool any = false;
  right = bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible() || c->Align() == alClient) continue;
    any = true;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  return any;
}

void TCustomForm::fitToContent() {
  int right = 0, bottom = 0;
  if (!autoSize_ || fitting_ || !contentExtent(right, bottom)) return;
  // The SetBounds below calls this method again; the flag ends that recursion. A single control at
  // 10,20 sized 100 by 30 reaches 110,50, so the form becomes 118 by 77.
  fitting_ = true;
  SetBounds(Left(), Top(), right + kBorderWidth, bottom + kBorderHeight);
  fitting_ = false;
}

void TCustomForm::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  fitToContent();
}

bool TCustomForm::ScrollBarsShown() const {
  int right = 0, bottom = 0;
  return AutoScroll && contentExtent(right, bottom) && (right > ClientWidth() || bottom > ClientHeight());
}

void TCustomForm::SetVisible(bool visible) {
  const bool showing = visible && !Visible();
  TWinControl::SetVisible(visible);
  if (showing && OnShow) OnShow(this);
}

void TCustomForm::EnsureCreated() {
  if (created_) return;
  // Set before the handler runs, so a Show inside OnCreate does not fire it again.
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TCustomForm::Show() {
  EnsureCreated();
  // Reopens a form closed earlier. It has to come before OnShow and OnActivate, since either may
  // call Close and ShowModal then looks at closed_.
  closed_ = false;
  // Centred by halving what the form leaves free: 400 by 300 on a 1024 by 768 screen lands at
  // 312,234.
  if (Position == poScreenCenter)
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
  ov::transcript().record(ov::TranscriptKind::Dialog, "form " + dialogName() + " shown");
  SetVisible(true);
  // Where it appears once its OnShow has placed it (and relabelled it).
  ov::transcript().record(
      ov::TranscriptKind::Dialog,
      "form " + dialogName() + " at " + std::to_string(Left()) + "," + std::to_string(Top()));
  Activate();
}

TModalResult TCustomForm::ShowModal() {
  // Ends the modal state and hides the form on each way out of ShowModal, an exception from the
  // driver included.
  struct ModalGuard {
    TCustomForm& form;
    ~ModalGuard() {
      form.modal_ = false;
      form.TControl::SetVisible(false);
    }
  } guard{*this};
  // Cleared before Show, so a result from an earlier run is dropped while one set in OnShow is
  // kept.
  modalResult_ = mrNone;
  modal_ = true;
  Show();
  // A form closed by its own OnShow or OnActivate never reaches the driver.
  if (!closed_) ov::driver().runDialog(*this);
  ov::transcript().record(ov::TranscriptKind::Dialog,
                          "form " + dialogName() + " closed with " + std::to_string(modalResult_));
  return modalResult_;
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Closing without a choice counts as a cancel; a result already set, also by OnClose, stays.
  if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
  closed_ = true;
  Deactivate();
  TControl::SetVisible(false);
  // A main form shown modally just returns to its caller; closed otherwise, it ends the
  // application.
  if (!modal_ && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::Activate() {
  active_ = true;
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (!active_) return;
  active_ = false;
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::BeforeDestruction() {
  if (OnDestroy) OnDestroy(this);
}

// Treats a set modal result as a request to close. When OnCloseQuery or OnClose refuses, the
// result goes back to mrNone, so the next action does not ask again by itself. A form that Close
// has already closed is skipped and its handlers are not asked twice.
void TCustomForm::finishModal() {
  if (!modal_ || closed_ || modalResult_ == mrNone) return;
  if (!CloseQuery()) {
    modalResult_ = mrNone;
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) {
    modalResult_ = mrNone;
    return;
  }
  closed_ = true;
  Deactivate();
  TControl::SetVisible(false);
}

namespace {

// Looks through the owner's own components before descending, so a direct component wins over a
// nested one of the same name.
TComponent* findIn(const TComponent& owner, const std::string& name) {
  if (TComponent* c = owner.FindComponent(name)) return c;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (TComponent* c = findIn(*owner.Components(i), name)) return c;
  return nullptr;
}

TButton* findButton(const TComponent& owner, bool defaultButton) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (auto* b = dynamic_cast<TButton*>(owner.Components(i)); b && (defaultButton ? b->Default : b->Cancel))
      return b;
    if (TButton* b = findButton(*owner.Components(i), defaultButton)) return b;
  }
  return nullptr;
}

}  // namespace

TComponent* TCustomForm::FindNamed(const std::string& name) const { return findIn(*this, name); }

bool TCustomForm::pressButton(bool defaultButton) {
  TButton* button = findButton(*this, defaultButton);
  // A hidden or disabled button counts as missing: OK then fails, while Cancel falls back to the
  // close box and reports success even if OnCloseQuery keeps the form open.
  if (!button || !button->CanUserAct()) {
    if (defaultButton) return false;
    Close();  // Cancel without a cancel button is the close box
    return true;
  }
  button->Click();
  return true;
}

// Returning early for an ended form, an unknown name or an unusable control skips the message pump
// and finishModal, as nothing has been done.
bool TCustomForm::applyAction(const ov::DialogAction& action, std::string& error) {
  if (isEnded()) {
    error = "the form " + dialogName() + " is closed";
    return false;
  }
  bool ok = true;
  try {
    // Looked up before the special words, so a component really named "OK" is clicked itself
    // instead of the default button.
    TComponent* component = action.control.empty() ? nullptr : FindNamed(action.control);
    const bool click = action.kind == ov::DialogAction::Kind::Click;
    if (action.kind == ov::DialogAction::Kind::Close) {
      Close();  // the close box: the form's OnCloseQuery may keep it open
    } else if (component) {
      auto* control = dynamic_cast<TControl*>(component);
      if (!control) {
        error = action.control + " (" + component->ClassName() + ") is no control";
        return false;
      }
      if (!control->CanUserAct()) {
        error = "the control " + action.control + " is hidden or disabled";
        return false;
      }
      ok = control->UserAction(action, error);
    } else if (click && (SameText(action.control, "OK") || SameText(action.control, "Cancel"))) {
      ok = pressButton(SameText(action.control, "OK"));
      if (!ok) error = "the form " + dialogName() + " has no default button";
    } else if (click && SameText(action.control, "Close")) {
      Close();
    } else {
      error = "the form " + dialogName() + " has no component " + action.control;
      return false;
    }
  } catch (const ov::NoAnswerError&) {
    // Must come before the general handler, so that NoAnswerError reaches the caller and is not
    // turned into a message box.
    throw;
  } catch (const std::exception& e) {
    // ok is still true here: an action whose handler threw counts as carried out, and the steps
    // below still run.
    Application->ShowException(e);
  }
  // Pumped first, so a modal result set by a posted message is seen by finishModal in the same
  // action.
  Application->ProcessMessages();
  finishModal();
  return ok;
}

std::string TCustomForm::dialogName() const { return Name() + " \"" + Caption() + "\""; }

bool TCustomForm::matchesName(const std::string& name) const {
  // Name and class name ignore case; the caption must match exactly.
  return SameText(name, Name()) || SameText(name, ClassName()) || name == Caption();
}

bool TCustomForm::isEnded() const {
  // A modal form is judged by closed_ alone, so hiding it does not end it; a form that is not
  // modal also ends when hidden.
  if (modal_) return closed_;
  return closed_ || !Visible() || (Application->MainForm() == this && Application->Terminated());
}

TCustomForm* GetParentForm(TControl* control) {
  // Starts at the control itself, so a form yields itself. Owners are tried only when no parent is
  // a form.
  for (TControl* c = control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  for (TComponent* c = control; c; c = c->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  return nullptr;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  Title = ChangeFileExt(ExtractFileName(ExeName()), "");
}

std::string TApplication::ExeName() const {
  char path[MAX_PATH * 4] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  return path;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  ProcessMessages();
  // OnShow or a posted message may already have closed the form.
  if (!mainForm_->isEnded()) ov::driver().runDialog(*mainForm_);
}

void TApplication::ProcessMessages() {
  // A handler's exception is shown and the remaining messages still run.
  for (;;) {
    try {
      PumpMessages();
      return;
    } catch (const ov::NoAnswerError&) {
      throw;
    } catch (const std::exception& e) {
      ShowException(e);
    }
  }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  // Without a main form the box has no owner window, so messages also work before one is made.
  const HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  return ::MessageBox(owner, text.c_str(), caption.c_str(), static_cast<UINT>(flags));
}

void TApplication::ShowException(const std::exception& e) {
  MessageBox(e.what(), Title, MB_OK | MB_ICONSTOP);
}

void TApplication::Reset() {
  while (ComponentCount() > 0) Free(Components(ComponentCount() - 1));
  // CreateForm picks a main form only while this is null, so the next run needs it cleared.
  mainForm_ = nullptr;
  terminated_ = false;
}

TCustomForm* TScreen::FormWithComponent(const std::string& name) const {
  // Goes in creation order: of several visible forms with a match, the oldest is returned.
  for (TCustomForm* form : forms_)
    if (form->Visible() && form->FindNamed(name)) return form;
  return nullptr;
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

void ShowMessage(const std::string& text) { Application->MessageBox(text, Application->Title, MB_OK); }
