// The kit's command-bars object of a window (its site) and the dialog base
// that carries one: it owns the menu bar, the tool bars, the image manager
// and the rebar, and lays the bars out at the top of the site.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikits/CommandBars.h"
#include "platform/uikits/MenuBar.h"

class CXTPCommandBars {
 public:
  explicit CXTPCommandBars(CWnd* site);
  ~CXTPCommandBars();
  CXTPCommandBars(const CXTPCommandBars&) = delete;
  CXTPCommandBars& operator=(const CXTPCommandBars&) = delete;

  CWnd* GetSite() const { return site_; }
  // Bars may be docked at the site's edges (they all dock at the top here).
  void EnableDocking() { docking_ = TRUE; }
  BOOL IsDockingEnabled() const { return docking_; }

  // The menu bar with the entries of the menu resource; nullptr when the
  // bar cannot be made or there is no such menu.
  CXTPMenuBar* SetMenu(UINT menuId, UINT barId);
  CXTPMenuBar* GetMenuBar() const { return menuBar_.get(); }
  // A tool bar of the site with the buttons of the tool-bar resource;
  // nullptr when there is no such resource.
  CXTPToolBar* Add(UINT barId, UINT resourceId);
  int GetCount() const { return static_cast<int>(toolBars_.size()); }
  CXTPToolBar* GetAt(int index) const;
  // The rebar of the site (made once).
  CXTPReBar* CreateReBar(UINT id, DWORD style);
  CXTPReBar* GetReBar() const { return rebar_.get(); }
  CXTPImageManager* GetImageManager() { return &images_; }

  // Every control of the command: on the tool bars, then in the menu.
  std::vector<CXTPControl*> FindControls(int id) const;
  // True when a tool bar carries the command.
  bool ovOnToolBar(int id) const;
  // The menu bar, then the rebar below it, across the top of the site;
  // the height they take.
  int RecalcLayout();

 private:
  CWnd* site_;
  BOOL docking_ = FALSE;
  std::unique_ptr<CXTPMenuBar> menuBar_;
  std::vector<std::unique_ptr<CXTPToolBar>> toolBars_;
  std::unique_ptr<CXTPReBar> rebar_;
  CXTPImageManager images_;
};

// A dialog class of the kit (here the resizable dialog) with a command-bars
// object whose site is the dialog.
template <class Base>
class CXTPDialogBase : public Base {
 public:
  using Base::Base;

  // The command-bars object of the dialog, made once; FALSE without a window.
  BOOL InitCommandBars() {
    if (!this->m_hWnd) return FALSE;
    if (!commandBars_) commandBars_ = std::make_unique<CXTPCommandBars>(this);
    return TRUE;
  }
  CXTPCommandBars* GetCommandBars() const { return commandBars_.get(); }

 private:
  std::unique_ptr<CXTPCommandBars> commandBars_;
};
