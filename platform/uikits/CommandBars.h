// The kit's command bars: tool bars whose buttons carry the kit's control
// records (caption, tooltip, style, type, enabled and checked state; a
// pop-up holds controls of its own), the image manager that knows which
// icon set a command shows, and the rebar that stacks tool bars in rows and
// keeps their order and row breaks in the application's profile.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/ControlBars.h"
#include "platform/mfc/String.h"

enum XTPControlType {
  xtpControlButton = 1,
  xtpControlPopup = 2,
  xtpControlButtonPopup = 3,
  xtpControlSplitButtonPopup = 4,
};

enum XTPButtonStyle {
  xtpButtonAutomatic = 0,
  xtpButtonCaption = 1,
  xtpButtonIcon = 2,
  xtpButtonIconAndCaption = 3,
};

class CXTPControls;

class CXTPControl {
 public:
  CXTPControl(XTPControlType type, int id, bool beginGroup);
  ~CXTPControl();
  int GetID() const { return id_; }
  XTPControlType GetType() const { return type_; }
  BOOL GetBeginGroup() const { return beginGroup_; }
  CString GetCaption() const { return caption_; }
  void SetCaption(const CString& caption) { caption_ = caption; }
  CString GetTooltip() const { return tooltip_; }
  void SetTooltip(const CString& tooltip) { tooltip_ = tooltip; }
  XTPButtonStyle GetStyle() const { return style_; }
  void SetStyle(XTPButtonStyle style) { style_ = style; }
  // A disabled control refuses the user's click. On a tool bar the control
  // is its button: whoever sets the button's state sets the control's.
  BOOL GetEnabled() const;
  void SetEnabled(BOOL enabled);
  BOOL GetChecked() const;
  void SetChecked(BOOL checked);
  // The controls a pop-up (types 2 to 4) opens; nullptr for a button.
  CXTPControls* GetPopupControls() const { return popup_.get(); }
  // The tool-bar button that shows this control.
  void ovShowOn(CToolBar* bar) { bar_ = bar; }

 private:
  XTPControlType type_;
  int id_;
  bool beginGroup_;
  CString caption_;
  CString tooltip_;
  XTPButtonStyle style_ = xtpButtonAutomatic;
  BOOL enabled_ = TRUE;
  BOOL checked_ = FALSE;
  std::unique_ptr<CXTPControls> popup_;
  CToolBar* bar_ = nullptr;
};

class CXTPControls {
 public:
  int GetCount() const { return static_cast<int>(controls_.size()); }
  CXTPControl* GetAt(int index) const;
  // The first control with the id; with recursive, the pop-ups' controls
  // are searched too (depth first).
  CXTPControl* FindControl(int id, BOOL recursive = FALSE) const;
  CXTPControl* Add(XTPControlType type, int id, bool beginGroup);

 private:
  std::vector<std::unique_ptr<CXTPControl>> controls_;
};

// What a tool-bar resource holds: the command ids in order, ID_SEPARATOR
// for a separator. A module registers the tool bars of its resource script.
void XTPSetToolBarResource(UINT resourceId, std::vector<UINT> commands);

class CXTPToolBar : public CToolBar {
 public:
  // A tool bar of the parent with the bar id.
  BOOL CreateToolBar(DWORD style, CWnd* parent, UINT barId);
  // Buttons and controls of the tool-bar resource; FALSE when there is none.
  BOOL LoadToolBar(UINT resourceId);
  CXTPControls* GetControls() { return &controls_; }
  UINT GetBarID() const { return barId_; }
  UINT GetResourceID() const { return resourceId_; }

 private:
  CXTPControls controls_;
  UINT barId_ = 0;
  UINT resourceId_ = 0;
};

// Which bitmap (icon set) each command shows. The images are not drawn
// here: a change of set is recorded in the transcript as
// "icon set <bitmap>: <commands that changed>".
class CXTPImageManager {
 public:
  // The commands take their images from the bitmap resource.
  void SetIcons(UINT bitmapId, const UINT* commands, int count, CSize size);
  // 0 when the command has no image.
  UINT GetIconSet(UINT command) const;

 private:
  std::map<UINT, UINT> sets_;
};

constexpr DWORD RBBS_BREAK = 0x0001;
constexpr DWORD RBBS_GRIPPERALWAYS = 0x0080;
constexpr DWORD RBS_BANDBORDERS = 0x0400;

class CXTPReBar : public CWnd {
 public:
  // A child of the parent at its top, as wide as the parent.
  BOOL Create(CWnd* parent, DWORD style, UINT id);
  // The tool bar becomes a band (a new row with RBBS_BREAK).
  BOOL AddToolBar(CXTPToolBar* bar, DWORD bandStyle);
  int GetBandCount() const { return static_cast<int>(bands_.size()); }
  CXTPToolBar* GetBand(int index) const;
  DWORD GetBandStyle(int index) const;
  // Moves a band (as the user drags it by its gripper) to another place.
  void MoveBand(int from, int to);
  // The band order and row breaks, as value "RebarBands" of the section in
  // the application's profile; a missing or damaged value changes nothing.
  BOOL LoadState(LPCTSTR section);
  BOOL SaveState(LPCTSTR section);
  // Rows of 26 pixels; WM_COMMAND and WM_NOTIFY of the bars go on to the parent.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Band {
    CXTPToolBar* bar;
    DWORD style;
  };
  void layout();
  std::vector<Band> bands_;
};
