/*
 * Pops a menu up by writing it out as text, asking the interaction driver for an answer and
 * clicking the item that answer names. Popup drives the sequence: describe walks the item tree to
 * build the request, and find walks the same tree to match the answer. Both work from the root
 * item's sub-items, so the root's own caption is never shown or matched.
 */
#include "platform/vcl/Menu.h"

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/vcl/Utilities.h"

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {}

namespace {

// "&Open" gives "Open" and "Save && Close" gives "Save & Close", since the character after a '&'
// is copied as it stands. A '&' at the very end has nothing to mark and is kept.
std::string withoutAccelerator(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The menu as a script sees it: "Caption" for an item, "-" for a separator,
// "(Caption)" for a disabled one, sub-items in braces; hidden items left out.
void describe(const TMenuItem& menu, std::string& out) {
  bool first = true;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem& item = *menu.Items(i);
    if (!item.Visible) continue;
    if (!first) out += ", ";
    first = false;
    const std::string caption = withoutAccelerator(item.Caption);
    out += item.Enabled ? caption : "(" + caption + ")";
    if (item.Count() > 0) {
      out += " {";
      describe(item, out);
      out += "}";
    }
  }
}

// Searches depth first and returns the first match. An item with sub-items is never the result,
// though its sub-items are searched; separators never match by caption or Name. blocked is written
// only when an item is returned.
TMenuItem* find(const TMenuItem& menu, const std::string& answer, bool& blocked) {
  for (int i = 0; i < menu.Count(); ++i) {
    TMenuItem* item = menu.Items(i);
    const bool matches = item->Caption != "-" && (SameText(item->Caption, answer) ||
                                                  SameText(withoutAccelerator(item->Caption), answer) ||
                                                  (!item->Name().empty() && SameText(item->Name(), answer)));
    // This test comes before the skip below so that a hidden or disabled leaf is reported as
    // blocked. Leaves inside a hidden or disabled submenu are not reached and count as missing.
    if (matches && item->Count() == 0) {
      blocked = !item->Visible || !item->Enabled;
      return item;
    }
    if (!item->Visible || !item->Enabled) continue;
    if (TMenuItem* sub = find(*item, answer, blocked)) return sub;
  }
  return nullptr;
}

}  // namespace

void TPopupMenu::Popup(int x, int y) {
  // OnPopup runs before the items are read, so what its handler changes shows up in the request
  // and in the search.
  if (OnPopup) OnPopup(this);
  std::string items;
  describe(*items_, items);
  const std::string request = "at " + std::to_string(x) + "," + std::to_string(y) + ": [" + items + "]";
  ov::transcript().record(ov::TranscriptKind::Call, "popup menu " + request);
  const std::string answer = ov::driver().outsideAnswer("popup menu", request);
  ov::transcript().record(ov::TranscriptKind::Call,
                          "popup menu -> " + (answer.empty() ? "dismissed" : answer));
  if (answer.empty()) return;
  bool blocked = false;
  TMenuItem* chosen = find(*items_, answer, blocked);
  if (!chosen) throw ov::NoAnswerError("the pop-up menu has no item \"" + answer + "\": " + items);
  if (blocked) throw ov::NoAnswerError("the pop-up menu item \"" + answer + "\" is hidden or disabled");
  chosen->Click();
}
