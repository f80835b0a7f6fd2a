/*
 * Keeps the controls, tool bars and rebar of the command-bar kit on top of plain windows. Loading
 * a tool bar creates its buttons and a parallel list of control objects, which pass state changes
 * on to the buttons once the bar has a window. Command updates run over those controls through a
 * small CCmdUI adapter. The rebar arranges its bars in rows, recomputes the layout after each
 * change of its bands, forwards their commands to its own parent and stores band order and styles
 * in the application profile.
 */
#include "platform/uikits/CommandBars.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/base/Transcript.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/WinApp.h"

namespace {

constexpr int kRowHeight = 26;

// Lowest byte first, whatever the machine's order: 0x01020304 is stored as 04 03 02 01. get32
// reads the same order.
void put32(std::vector<BYTE>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

std::uint32_t get32(const BYTE* in) {
  // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // would run into the sign bit.
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

// ---- controls ----------------------------------------------------------------------------

CXTPControl::CXTPControl(XTPControlType type, int id, bool beginGroup)
    : type_(type), id_(id), beginGroup_(beginGroup) {
  // The range test depends on the order of the enumerators. Types outside it have no nested list,
  // and the null popup_ is how other code tells them apart.
  if (type >= xtpControlPopup && type <= xtpControlSplitButtonPopup)
    popup_ = std::make_unique<CXTPControls>();
}

CXTPControl::~CXTPControl() = default;

// Once the bar has a window, its button holds the truth; the stored flag answers only before that
// or without a bar.
BOOL CXTPControl::GetEnabled() const { return bar_ && bar_->m_hWnd ? bar_->IsButtonEnabled(id_) : enabled_; }

BOOL CXTPControl::GetChecked() const { return bar_ && bar_->m_hWnd ? bar_->IsButtonChecked(id_) : checked_; }

void CXTPControl::SetEnabled(BOOL enabled) {
  enabled_ = enabled ? TRUE : FALSE;
  if (bar_ && bar_->m_hWnd) bar_->EnableButton(id_, enabled_);
}

void CXTPControl::SetChecked(BOOL checked) {
  checked_ = checked ? TRUE : FALSE;
  if (bar_ && bar_->m_hWnd) bar_->CheckButton(id_, checked_);
}

namespace {

// A kit control as a command update handler sees it.
class ControlCmdUI : public CCmdUI {
 public:
  explicit ControlCmdUI(CXTPControl& control) : control_(control) {
    m_nID = static_cast<UINT>(control.GetID());
  }
  void Enable(BOOL on) override {
    // Tells DoUpdate that a handler has decided the state; without it, disableIfNoHandler would
    // disable the control again.
    m_bEnableChanged = TRUE;
    control_.SetEnabled(on);
  }
  // A button knows only on and off here, so the indeterminate value 2 counts as checked.
  void SetCheck(int check) override { control_.SetChecked(check != 0); }
  void SetText(LPCTSTR text) override { control_.SetCaption(text ? text : ""); }

 private:
  CXTPControl& control_;
};

}  // namespace

void CXTPControls::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
  for (const auto& control : controls_) {
    // Controls with a nested list are passed over, and so are the controls inside that list.
    if (control->GetPopupControls()) continue;
    ControlCmdUI state(*control);
    state.DoUpdate(target, disableIfNoHandler);
  }
}

CXTPControl* CXTPControls::GetAt(int index) const {
  return index < 0 || index >= GetCount() ? nullptr : controls_[static_cast<std::size_t>(index)].get();
}

CXTPControl* CXTPControls::FindControl(int id, BOOL recursive) const {
  // Depth first: a control is compared before its nested ones, and the first match wins when an id
  // occurs twice.
  for (const auto& control : controls_) {
    if (control->GetID() == id) return control.get();
    if (recursive && control->GetPopupControls())
      if (CXTPControl* found = control->GetPopupControls()->FindControl(id, TRUE)) return found;
  }
  return nullptr;
}

CXTPControl* CXTPControls::Add(XTPControlType type, int id, bool beginGroup) {
  // The list holds pointers, so a control returned here keeps its address when the list grows.
  controls_.push_back(std::make_unique<CXTPControl>(type, id, beginGroup));
  return controls_.back().get();
}

// ---- tool bars ---------------------------------------------------------------------------

void XTPSetToolBarResource(UINT resourceId, std::vector<UINT> commands) {
  ov::mfc::ToolBarResource bar;
  bar.commands = std::move(commands);
  ov::mfc::setToolBarResource(resourceId, std::move(bar));
}

BOOL CXTPToolBar::CreateToolBar(DWORD style, CWnd* parent, UINT barId) {
  // The rebar's saved state identifies a bar by this id, so it has to be the same in every session
  // and unique within the rebar.
  barId_ = barId;
  return CreateEx(parent, TBSTYLE_FLAT, style | WS_CHILD | WS_VISIBLE | CCS_NORESIZE, CRect(0, 0, 0, 0),
                  barId);
}

BOOL CXTPToolBar::LoadToolBar(UINT resourceId) {
  const ov::mfc::ToolBarResource* found = ov::mfc::findToolBar(resourceId);
  if (!found) return FALSE;
  resourceId_ = resourceId;
  const std::vector<UINT>& commands = found->commands;
  if (!SetButtons(commands.data(), static_cast<int>(commands.size()))) return FALSE;
  // A separator becomes no control but marks the next one as the start of a group. With the
  // commands 10, separator, 11, control 11 begins a group and 10 does not.
  bool group = false;
  for (UINT id : commands) {
    if (id == ID_SEPARATOR) {
      group = true;
      continue;
    }
    controls_.Add(xtpControlButton, static_cast<int>(id), group)->ovShowOn(this);
    group = false;
  }
  return TRUE;
}

void CXTPToolBar::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
  controls_.OnUpdateCmdUI(target, disableIfNoHandler);
}

// ---- images ------------------------------------------------------------------------------

void CXTPImageManager::SetIcons(UINT bitmapId, const UINT* commands, int count, CSize) {
  std::string changed;
  for (int i = 0; commands && i < count; ++i) {
    if (commands[i] == ID_SEPARATOR) continue;
    // A command seen for the first time starts at 0, which is also what GetIconSet answers for an
    // unknown command.
    UINT& set = sets_[commands[i]];
    if (set == bitmapId) continue;
    set = bitmapId;
    changed += " " + std::to_string(commands[i]);
  }
  // The update rules set the icons again and again; only a change shows.
  if (!changed.empty())
    ov::transcript().record(ov::TranscriptKind::Call, "icon set " + std::to_string(bitmapId) + ":" + changed);
}

UINT CXTPImageManager::GetIconSet(UINT command) const {
  const auto found = sets_.find(command);
  return found == sets_.end() ? 0 : found->second;
}

// ---- rebar -------------------------------------------------------------------------------

BOOL CXTPReBar::Create(CWnd* parent, DWORD style, UINT id) {
  CRect client;
  if (parent) parent->GetClientRect(&client);
  // The rebar starts with no height; layout gives it one when the first bar is added.
  return CWnd::Create(nullptr, nullptr, style | WS_CHILD | WS_VISIBLE, CRect(0, 0, client.Width(), 0), parent,
                      id);
}

BOOL CXTPReBar::AddToolBar(CXTPToolBar* bar, DWORD bandStyle) {
  if (!bar || !bar->m_hWnd || !m_hWnd) return FALSE;
  // As a child of the rebar the bar sends its commands there, and WindowProc passes them on. The
  // band keeps a bare pointer, so the bar must outlive its band.
  bar->SetParent(this);
  bands_.push_back({bar, bandStyle});
  layout();
  return TRUE;
}

CXTPToolBar* CXTPReBar::GetBand(int index) const {
  return index < 0 || index >= GetBandCount() ? nullptr : bands_[static_cast<std::size_t>(index)].bar;
}

DWORD CXTPReBar::GetBandStyle(int index) const {
  return index < 0 || index >= GetBandCount() ? 0 : bands_[static_cast<std::size_t>(index)].style;
}

void CXTPReBar::MoveBand(int from, int to) {
  if (from < 0 || from >= GetBandCount() || to < 0 || to >= GetBandCount() || from == to) return;
  const Band band = bands_[static_cast<std::size_t>(from)];
  bands_.erase(bands_.begin() + from);
  // The index counts after the removal, so the band ends up exactly at `to`: moving 0 to 2 in A,
  // B, C leaves B, C and inserts A behind them.
  bands_.insert(bands_.begin() + to, band);
  layout();
}

BOOL CXTPReBar::SaveState(LPCTSTR section) {
  CWinApp* app = AfxGetApp();
  if (!app || !section) return FALSE;
  std::vector<BYTE> state;
  // Four bytes for the count and eight for each band, in display order; two bands make 20 bytes.
  put32(state, static_cast<std::uint32_t>(bands_.size()));
  for (const Band& band : bands_) {
    put32(state, band.bar->GetBarID());
    put32(state, band.style);
  }
  return app->WriteProfileBinary(section, "RebarBands", state.data(), static_cast<UINT>(state.size()));
}

BOOL CXTPReBar::LoadState(LPCTSTR section) {
  CWinApp* app = AfxGetApp();
  BYTE* data = nullptr;
  UINT size = 0;
  if (!app || !section || !app->GetProfileBinary(section, "RebarBands", &data, &size)) return FALSE;
  // GetProfileBinary hands over an array the caller must free, so it is owned before the first
  // check can return.
  const std::unique_ptr<BYTE[]> owned(data);
  // Count, then bar id and style per band; only the bands this rebar has.
  if (size < 4 || get32(data) != bands_.size() || size != 4 + 8 * bands_.size()) return FALSE;
  std::vector<Band> stored;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    // The record of band i starts at 4 + 8 * i: for the second band the id lies at offset 12 and
    // the style at 16.
    const UINT barId = get32(data + 4 + 8 * i);
    const auto band = std::find_if(bands_.begin(), bands_.end(),
                                   [barId](const Band& b) { return b.bar->GetBarID() == barId; });
    // An unknown or repeated id rejects the whole state. As the counts are equal, passing this
    // test for every record means that no band is lost. bands_ stays untouched until all records
    // have passed.
    if (band == bands_.end() || std::any_of(stored.begin(), stored.end(),
                                            [barId](const Band& b) { return b.bar->GetBarID() == barId; }))
      return FALSE;
    stored.push_back({band->bar, get32(data + 8 + 8 * i)});
  }
  bands_ = stored;
  layout();
  return TRUE;
}

void CXTPReBar::layout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // The rebar keeps its place below whatever bar is above it.
  CRect placed;
  GetWindowRect(&placed);
  // MoveWindow takes a child's position in its parent's coordinates, while GetWindowRect gives
  // screen coordinates.
  if (GetParent()) GetParent()->ScreenToClient(&placed);
  int rows = 0;
  int x = 0;
  for (std::size_t i = 0; i < bands_.size(); ++i) {
    CXTPToolBar* bar = bands_[i].bar;
    // The first band opens a row even without RBBS_BREAK. Bars 100 and 60 wide stand at x 0 and
    // 100 in one row of height 26; with a break on the second, it moves to x 0, y 26 and the rebar
    // becomes 52 high.
    if (i == 0 || (bands_[i].style & RBBS_BREAK)) {
      ++rows;
      x = 0;
    }
    CRect last;
    const int count = bar->GetButtonCount();
    // A bar is as wide as the right edge of its last button plus 4; one without buttons gets no
    // width.
    const int width = count > 0 && bar->GetItemRect(count - 1, &last) ? last.right + 4 : 0;
    bar->MoveWindow(x, (rows - 1) * kRowHeight, width, kRowHeight);
    x += width;
  }
  CWnd* parent = GetParent();
  CRect outer;
  if (parent) parent->GetClientRect(&outer);
  ::MoveWindow(m_hWnd, 0, placed.top, parent ? outer.Width() : client.Width(), rows * kRowHeight, TRUE);
}

LRESULT CXTPReBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The command handlers belong to the window that owns the rebar, so messages from the bars go on
  // to it and its result is returned. Without a parent they get the default handling.
  if ((message == WM_COMMAND || message == WM_NOTIFY) && GetParent())
    return GetParent()->SendMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}
