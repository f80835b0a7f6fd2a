// The kit's menu bar: a bar window at the top of its site whose entries are
// the kit's controls, loaded from a menu resource (top-level entries and
// nested menus become pop-up controls with controls of their own, the
// commands buttons; a separator starts a group at the next control).
//
// The user's click on a command (the driver's @click) sends WM_COMMAND to
// the site, unless the command or a pop-up on its way is disabled, which is
// reported as the menu item being disabled. A command that a tool bar of
// the same command bars also carries is clicked on that tool bar: the
// driver takes the button the user sees first.
#pragma once

#include "platform/mfc/Window.h"
#include "platform/uikits/CommandBars.h"

class CXTPCommandBars;

class CXTPMenuBar : public CWnd {
 public:
  CXTPMenuBar();
  ~CXTPMenuBar() override;

  // A bar of 20 pixels at the top of the parent with the bar id.
  BOOL CreateMenuBar(CWnd* parent, UINT barId, CXTPCommandBars* owner = nullptr);
  // The entries of the menu resource (the current resource handle first);
  // FALSE when there is no such menu.
  BOOL LoadMenuBar(UINT menuId);
  CXTPControls* GetControls() { return &controls_; }
  UINT GetBarID() const { return barId_; }
  // A stretched bar is as wide as its site; otherwise as wide as its entries.
  void SetStretched(BOOL stretched);
  BOOL IsStretched() const { return stretched_; }
  // Width and place for the parent's client area.
  void RecalcLayout();

  // The driver's click on a command; false with the reason when the user
  // could not click it.
  bool ovClick(int id, std::string& error);
  // True when the bar offers the command to the driver's click.
  bool ovOffers(int id) const;

 private:
  CXTPControls controls_;
  CXTPCommandBars* owner_ = nullptr;
  UINT barId_ = 0;
  BOOL stretched_ = FALSE;
};
