// Menu items and pop-up menus. A pop-up menu asks the interaction driver
// which item the user chooses (a script's @answer line: the item's caption,
// with or without its '&', or its Name; empty dismisses the menu). Choosing
// a hidden or disabled item, or one the menu does not have, is a script
// error.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Component.h"

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TMenuItem"; }

  std::string Caption;  // "-" is a separator
  bool Visible = true;
  bool Enabled = true;
  TNotifyEvent OnClick;
  void Click();

  // Sub-items (not owned: their owner is the form, as the designer makes them).
  void Add(TMenuItem* item) { items_.push_back(item); }
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TMenuItem*> items_;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  std::string ClassName() const override { return "TPopupMenu"; }
  TMenuItem& Items() { return *items_; }
  TNotifyEvent OnPopup;
  // Fires OnPopup, then lets the user choose an item and clicks it.
  void Popup(int x, int y);

 private:
  TMenuItem* items_;
};
