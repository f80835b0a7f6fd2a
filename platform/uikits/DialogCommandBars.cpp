/*
 * Makes the bars of one site window, finds a command's controls among them and stacks the menu bar
 * and rebar from the top. SetMenu, Add and CreateReBar build a bar aside and store it only when
 * every step has worked, so a failure returns nullptr and leaves the bars already held in place.
 */
#include "platform/uikits/DialogCommandBars.h"

CXTPCommandBars::CXTPCommandBars(CWnd* site) : site_(site) {}

CXTPCommandBars::~CXTPCommandBars() = default;

CXTPMenuBar* CXTPCommandBars::SetMenu(UINT menuId, UINT barId) {
  auto bar = std::make_unique<CXTPMenuBar>();
  if (!site_ || !bar->CreateMenuBar(site_, barId, this) || !bar->LoadMenuBar(menuId)) return nullptr;
  menuBar_ = std::move(bar);
  return menuBar_.get();
}

CXTPToolBar* CXTPCommandBars::Add(UINT barId, UINT resourceId) {
  auto bar = std::make_unique<CXTPToolBar>();
  if (!site_ || !bar->CreateToolBar(CBRS_TOP | CBRS_TOOLTIPS, site_, barId) || !bar->LoadToolBar(resourceId))
    return nullptr;
  toolBars_.push_back(std::move(bar));
  return toolBars_.back().get();
}

CXTPToolBar* CXTPCommandBars::GetAt(int index) const {
  return index < 0 || index >= GetCount() ? nullptr : toolBars_[static_cast<std::size_t>(index)].get();
}

CXTPReBar* CXTPCommandBars::CreateReBar(UINT id, DWORD style) {
  // A later call gets the first rebar back, and its id and style are ignored.
  if (rebar_) return rebar_.get();
  auto rebar = std::make_unique<CXTPReBar>();
  if (!site_ || !rebar->Create(site_, style, id)) return nullptr;
  rebar_ = std::move(rebar);
  return rebar_.get();
}

std::vector<CXTPControl*> CXTPCommandBars::FindControls(int id) const {
  std::vector<CXTPControl*> found;
  // Each tool bar gives at most its first match and its pop-ups are not searched; the menu below
  // is searched through its pop-ups.
  for (const auto& bar : toolBars_)
    if (CXTPControl* control = bar->GetControls()->FindControl(id)) found.push_back(control);
  if (menuBar_)
    if (CXTPControl* control = menuBar_->GetControls()->FindControl(id, TRUE)) found.push_back(control);
  return found;
}

bool CXTPCommandBars::ovOnToolBar(int id) const {
  for (const auto& bar : toolBars_)
    if (bar->GetControls()->FindControl(id)) return true;
  return false;
}

// With a menu bar 20 high and a rebar 26 high, the rebar goes to y 20 and the result is 46.
int CXTPCommandBars::RecalcLayout() {
  int top = 0;
  if (menuBar_ && menuBar_->m_hWnd) {
    menuBar_->RecalcLayout();
    CRect bar;
    menuBar_->GetWindowRect(&bar);
    top = bar.Height();
  }
  if (rebar_ && rebar_->m_hWnd) {
    CRect bar;
    rebar_->GetWindowRect(&bar);
    rebar_->MoveWindow(0, top, bar.Width(), bar.Height());
    top += bar.Height();
  }
  return top;
}
