/*
 * Runs the modal dialog in which a link name is chosen or typed and one column of a table is
 * marked as the key, then stores the pair through KBX$Create_LinkDef. The two launchers check
 * their arguments, fill the public members of CKeySelect before DoModal and hand the members on
 * afterwards, so the members, not the controls, carry the state. OnCommand and OnNotify route
 * control events to handlers that change m_linkName, m_keyColumn and m_changed and then call
 * updateControls, which derives the enabled state from them. CMfcEdit is independent of the
 * dialog: an in-place edit that signals its end by giving the focus back to its owner.
 */
#include "tabledriver/kernel/LinkDialog.h"

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Resources.h"
#include "platform/uikits/CoolControls.h"
#include "tabledriver/kernel/KernelDispatch.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/InterfaceHelpers.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// Shared answer for a cancelled dialog, a store that failed and, when editing, a definition the
// module did not deliver.
constexpr int kNotStored = 1;
constexpr int kPlainImage = 0, kKeyImage = 1;
// The item data repeats what the row's image shows, so both are written together in FillKeyList
// and markKeyRow.
constexpr DWORD_PTR kPlainData = static_cast<DWORD_PTR>(-1), kKeyData = 1;
constexpr int kCloseCommand = 8;
constexpr int kLinkNameUnits = 511;

// The position is the field type less one: type 1 gives KBX_FIELDTYPE_INT_1 and type 18 gives
// KBX_FIELDTYPE_MEMO. An entry inserted in the middle would shift the text of every later type.
const char* const kFieldTypeKeys[] = {
    "KBX_FIELDTYPE_INT_1",    "KBX_FIELDTYPE_INT_2",  "KBX_FIELDTYPE_INT_4",  "KBX_FIELDTYPE_INT_8",
    "KBX_FIELDTYPE_REAL_4",   "KBX_FIELDTYPE_REAL_8", "KBX_FIELDTYPE_TEXT",   "KBX_FIELDTYPE_DATE",
    "KBX_FIELDTYPE_CURRENCY", "KBX_FIELDTYPE_BINARY", "KBX_FIELDTYPE_BOOL",   "KBX_FIELDTYPE_UINT_1",
    "KBX_FIELDTYPE_UINT_2",   "KBX_FIELDTYPE_UINT_4", "KBX_FIELDTYPE_UINT_8", "KBX_FIELDTYPE_EMPTY",
    "KBX_FIELDTYPE_ERROR",    "KBX_FIELDTYPE_MEMO"};

std::string fieldTypeText(int type) {
  // A type outside 1 to 18 gives an empty text, so its column is still listed, with a blank type
  // cell.
  if (type < 1 || type > static_cast<int>(std::size(kFieldTypeKeys))) return {};
  return MessageText(kFieldTypeKeys[type - 1]);
}

// Two 16-pixel images of the key list: unmarked and marked.
void registerKeyImages() {
  // Both launchers call this before each dialog; a bitmap already registered under the id is kept.
  if (ov::mfc::findBitmap(CKeySelect::kKeyBitmap)) return;
  ov::mfc::ResourceImage images;
  images.width = 32;
  images.height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      // Each image is a 10 by 10 square in a border of the mask colour. That colour must stay
      // equal to the one OnInitDialog gives to CImageList::Create, or the border would be drawn.
      // The left half is kPlainImage, the right half kKeyImage: x = 20 gives 20 % 16 = 4, inside
      // the square for y from 3 to 12, and is green because x is not below 16.
      const bool inner = x % 16 >= 3 && x % 16 < 13 && y >= 3 && y < 13;
      images.pixels.push_back(!inner ? RGB(2, 0, 0) : x < 16 ? RGB(192, 192, 192) : RGB(0, 128, 0));
    }
  ov::mfc::setBitmapResource(CKeySelect::kKeyBitmap, std::move(images),
                             pKbxSystem ? pKbxSystem->moduleInstance : nullptr);
}

// Runs the filled dialog; on apply stores the definition (254, an update,
// counts as stored).
int runAndStore(CKeySelect& dialog, CString* linkOut) {
  // 1 is IDOK. After any other end nothing is stored and linkOut keeps its value.
  if (dialog.DoModal() != 1) return kNotStored;
  const int stored = KBX$Create_LinkDef(dialog.m_linkName, dialog.m_dsmName, dialog.m_alias, dialog.m_table,
                                        dialog.m_keyColumn);
  if (linkOut) *linkOut = dialog.m_linkName;
  return stored <= 0 || stored == KBX_LINKDEF_UPDATED ? 0 : kNotStored;
}

}  // namespace

// Describes the template in code, in dialog units. The captions of labels and buttons are
// placeholders that OnInitDialog replaces with message texts. The combo is a CBS_DROPDOWN so that
// a new name can be typed, and CBS_SORT makes its order differ from that of m_links, which is why
// entries are looked up by text and not by index.
CKeySelect::CKeySelect() : CDialog(IDD) {
  SetTemplate("Title", 155, 170);
  const DWORD label = WS_VISIBLE | SS_LEFT;
  const DWORD readOnly = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
  AddControl(kAliasLabel, "Static", "DB-Alias", label, 3, 6, 50, 8);
  AddControl(kAlias, "Edit", "", readOnly, 60, 4, 92, 12, "alias");
  AddControl(kTableLabel, "Static", "Tabelle", label, 3, 21, 50, 8);
  AddControl(kTable, "Edit", "", readOnly, 60, 19, 92, 12, "table");
  AddControl(kLinkLabel, "Static", "Link-Definition", label, 3, 36, 50, 8);
  AddControl(kLinks, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 59, 33,
             93, 64, "links");
  AddControl(kKeyLabel, "Static", "Datenbank-Referenz--Spalte (Key)", label, 3, 51, 142, 8);
  AddControl(kKeys, "SysListView32", "",
             WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 3, 61, 149,
             90, "keys");
  AddControl(IDOK, "Button", "Anwenden", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 3, 155, 73, 14);
  AddControl(IDCANCEL, "Button", "Schliessen", WS_VISIBLE | WS_TABSTOP, 79, 155, 73, 14);
}

BOOL CKeySelect::OnInitDialog() {
  // The base class's initialisation (data exchange) is not run.
  CCoolControlsManager::Instance().Install(GetSafeHwnd());
  // Kept in a member because the list view draws from this image list for as long as the dialog is
  // open.
  m_pImageList = std::make_unique<CImageList>();
  m_pImageList->Create(kKeyBitmap, 16, 16, RGB(2, 0, 0));
  SetWindowText(m_title);
  const std::pair<int, const char*> labels[] = {{kAliasLabel, "LINK_EDIT_ALIASMSG"},
                                                {kTableLabel, "LINK_EDIT_TABLEMSG"},
                                                {kLinkLabel, "LINK_EDIT_LINKMSG"},
                                                {kKeyLabel, "LINK_EDIT_KEYMSG"},
                                                {IDOK, "LINK_EDIT_OK"},
                                                {IDCANCEL, "LINK_EDIT_CANCEL"}};
  for (const auto& [id, key] : labels) SetDlgItemText(id, MessageText(key).c_str());
  m_pTips = std::make_unique<COXToolTipCtrl>();
  m_pTips->Create(this);
  const std::pair<int, const char*> tips[] = {{kAlias, "LINK_TIP_DBALIAS"},  {kTable, "LINK_TIP_DBTABLE"},
                                              {kLinks, "LINK_TIP_LINKLIST"}, {kKeys, "LINK_TIP_KEYLIST"},
                                              {IDOK, "LINK_TIP_OK"},         {IDCANCEL, "LINK_TIP_CANCEL"}};
  for (const auto& [id, key] : tips) m_pTips->AddTool(GetDlgItem(id), MessageText(key).c_str());
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kKeys))) {
    list->SetImageList(m_pImageList.get(), LVSIL_SMALL);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, MessageText("LINK_EDIT_COL_0").c_str(), LVCFMT_LEFT, 90);
    list->InsertColumn(1, MessageText("LINK_EDIT_COL_1").c_str(), LVCFMT_LEFT, 130);
    list->DeleteAllItems();
  }
  // From here on the launchers' values reach the controls; the members must therefore be filled
  // before DoModal.
  SetDlgItemText(kAlias, m_alias);
  SetDlgItemText(kTable, m_table);
  FillLinkCombo();
  FillKeyList();
  updateControls();
  if (CWnd* list = GetDlgItem(kKeys)) list->SetFocus();
  // FALSE keeps the focus just given to the key list; TRUE would let the dialog manager move it to
  // the first tab stop.
  return FALSE;
}

BOOL CKeySelect::PreTranslateMessage(MSG* msg) {
  if (m_pTips) m_pTips->RelayEvent(msg);
  return FALSE;
}

// Reloads m_links from the module and shows m_linkName. A name that is not among the stored ones
// goes into the edit part without becoming a list entry.
void CKeySelect::FillLinkCombo() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kLinks));
  m_links.RemoveAll();
  KBX$Get_DBLinkDefs(&m_links, m_dsmName, m_alias, m_table);
  if (!combo) return;
  combo->ResetContent();
  for (POSITION p = m_links.GetHeadPosition(); p;) combo->AddString(m_links.GetNext(p));
  const int index = combo->FindStringExact(-1, m_linkName);
  if (index >= 0)
    combo->SetCurSel(index);
  else
    combo->SetWindowText(m_linkName);
}

void CKeySelect::FillKeyList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kKeys));
  // Fills only an empty list. Whoever wants the rows rebuilt calls DeleteAllItems first, as
  // OnLinkEditChange and OnLinkSelEnd do.
  if (!list || list->GetItemCount() > 0) return;
  CStringList names;
  DsmColumnDef* columns = nullptr;
  int rows = 0;
  KBX$GetTableColumns(&names, &columns, &rows, m_dsmName, m_alias, m_table);
  int row = 0;
  for (const DsmColumnDef* c = columns; c; c = c->next, ++row) {
    // The column names are compared without regard to case, so a stored key "ID" marks a column
    // "Id".
    const bool key = c->columnName.CompareNoCase(m_keyColumn) == 0;
    list->InsertItem(row, c->columnName, key ? kKeyImage : kPlainImage);
    list->SetItemData(row, key ? kKeyData : kPlainData);
    list->SetItemText(row, 1, fieldTypeText(c->fieldType).c_str());
  }
  // The column chain is this method's to free, unlike a link definition from KBX$Get_LinkDef,
  // which stays the module's.
  FreeColumnDefs(&columns);
}

// Rewrites all rows instead of just the old and the new one, so that no earlier mark can remain.
void CKeySelect::markKeyRow(int row) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kKeys));
  if (!list) return;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    // With LVIF_IMAGE as the mask the null text is ignored and the column name stays.
    list->SetItem(i, 0, LVIF_IMAGE, nullptr, i == row ? kKeyImage : kPlainImage, 0, 0, 0);
    list->SetItemData(i, i == row ? kKeyData : kPlainData);
  }
}

void CKeySelect::OnKeyListClick(const POINT& at) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kKeys));
  if (!list) return;
  list->SetFocus();
  LVHITTESTINFO hit{};
  hit.pt = at;
  const int row = list->SubItemHitTest(&hit);
  // A click below the last row hits no item and changes nothing.
  if (row < 0) return;
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->RedrawItems(row, row);
  if (!(hit.flags & LVHT_ONITEMICON)) return;  // only the image marks the key
  const CString name = list->GetItemText(row, 0);
  // A click on the column already marked must not set m_changed, or Apply would be enabled without
  // a change.
  if (name.CompareNoCase(m_keyColumn) == 0) return;
  markKeyRow(row);
  m_keyColumn = name;
  m_changed = 1;
  updateControls();
  list->SetFocus();
}

// Takes the typed name, cut to kLinkNameUnits. The key column is kept, so the rebuilt list marks
// the same row and the key can be stored under the new name. A change of case alone is ignored.
void CKeySelect::OnLinkEditChange() {
  CString typed;
  GetDlgItemText(kLinks, typed);
  if (typed.GetLength() > kLinkNameUnits) typed = typed.Left(kLinkNameUnits);
  if (typed.CompareNoCase(m_linkName) == 0) return;
  m_linkName = typed;
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kKeys))) list->DeleteAllItems();
  FillKeyList();
  m_changed = 1;
  updateControls();
}

void CKeySelect::OnLinkSelEnd() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kLinks));
  if (!combo || combo->GetCurSel() < 0) return;
  CString chosen;
  // Read from the list and not from the edit part, which need not show the new choice yet when
  // CBN_SELENDOK arrives.
  combo->GetLBText(combo->GetCurSel(), chosen);
  if (chosen.CompareNoCase(m_linkName) == 0) return;
  m_linkName = chosen;
  DsmLinkDef* definition = nullptr;  // the module's own record
  if (KBX$Get_LinkDef(&definition, m_dsmName, m_linkName) != 0 || !definition) return;
  m_keyColumn = definition->keyColumn;
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kKeys))) list->DeleteAllItems();
  FillKeyList();
  // Name and key now match a stored definition, so Apply stays disabled until the key or the name
  // is changed again.
  m_changed = 0;
  updateControls();
  if (CWnd* list = GetDlgItem(kKeys)) list->SetFocus();
}

void CKeySelect::OnUpdateLinkCombo() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kLinks));
  if (!combo) return;
  // Both conditions are needed: with editable 1 and options 0 the name is locked while the key
  // list can still be used.
  const bool on = m_editable && (m_options & 1);
  combo->EnableWindow(on ? TRUE : FALSE);
  if (!on) return;
  const int index = combo->FindStringExact(-1, m_linkName);
  if (index >= 0) {
    if (combo->GetCurSel() != index) combo->SetCurSel(index);
  } else {
    CString shown;
    combo->GetWindowText(shown);
    // Written only when the text differs, because setting it on each keystroke would throw the
    // caret back to the start. A typed name that was cut to its limit does differ and is corrected
    // here.
    if (shown != m_linkName) combo->SetWindowText(m_linkName);
  }
}

void CKeySelect::OnUpdateKeyList() {
  if (CWnd* list = GetDlgItem(kKeys)) list->EnableWindow(m_editable ? TRUE : FALSE);
}

void CKeySelect::OnUpdateApply() {
  // m_changed starts at 0, so a freshly opened dialog cannot be applied. When creating, the key
  // column is empty as well, and a click on a row's image is required.
  const bool on = !m_linkName.IsEmpty() && !m_keyColumn.IsEmpty() && m_changed == 1;
  if (CWnd* apply = GetDlgItem(IDOK)) apply->EnableWindow(on ? TRUE : FALSE);
}

void CKeySelect::OnUpdateClose() {
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->EnableWindow(TRUE);
}

void CKeySelect::updateControls() {
  OnUpdateLinkCombo();
  OnUpdateKeyList();
  OnUpdateApply();
  OnUpdateClose();
}

BOOL CKeySelect::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kLinks && code == CBN_EDITCHANGE) {
    OnLinkEditChange();
    return TRUE;
  }
  if (id == kLinks && code == CBN_SELENDOK) {
    OnLinkSelEnd();
    return TRUE;
  }
  if (id == IDOK && code == BN_CLICKED) {
    // Ends the dialog directly. Nothing has to be read from the controls, since the handlers have
    // kept the members current.
    EndDialog(IDOK);
    return TRUE;
  }
  if ((id == IDCANCEL && code == BN_CLICKED) || id == kCloseCommand) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CKeySelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kKeys) && header->code == NM_CLICK) {
    // The structure may be read as NMITEMACTIVATE because the code is NM_CLICK. Its point is in
    // the list's client coordinates, as the hit test expects.
    OnKeyListClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->ptAction);
    if (result) *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// The brush copies the colour once; a later change of m_backColour needs a new brush too.
CMfcEdit::CMfcEdit() { m_brush.CreateSolidBrush(m_backColour); }

BOOL CMfcEdit::Create(const char* text, int maxLength, DWORD style, const RECT& rect, CWnd* owner, UINT id) {
  m_owner = owner;
  m_initialText = text ? text : "";
  if (!CEdit::Create(style | ES_WANTRETURN, rect, owner, id)) return FALSE;
  LimitText(maxLength);
  // LimitText restricts typing and not this call. The text is then selected whole, so the first
  // key typed replaces it.
  SetWindowText(m_initialText);
  SetSel(0, -1);
  SetFocus();
  return TRUE;
}

LRESULT CMfcEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYUP) {
    OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

HBRUSH CMfcEdit::CtlColor(CDC* dc, UINT) {
  if (dc) {
    dc->SetTextColor(m_textColour);
    dc->SetBkColor(m_backColour);
  }
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void CMfcEdit::OnKeyUp(UINT, UINT, UINT flags) {
  // The high word of lParam carries the scan code in its low byte and the key flags above it. On
  // releasing Enter it is 0xC01C, and the mask leaves 0x1C, which is 28.
  const UINT scanCode = flags & 0xFF;
  if (scanCode == kEscapeScanCode) {
    // The text must be restored before the focus moves: the loss of focus makes the monitor read
    // the edit and rename.
    SetWindowText(m_initialText);
    if (m_owner) m_owner->SetFocus();
  } else if (scanCode == kEnterScanCode) {
    if (m_owner) m_owner->SetFocus();
  }
}

int KBX$DLG_CreateLinkDef(CString* link, const char* dsm, const char* alias, const char* table,
                          const char* title) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  if (IsEmptyText(alias)) return KBX_ERR_ALIAS_EMPTY;
  if (IsEmptyText(table)) return KBX_ERR_TABLE;
  if (!FindDsmModule(dsm)) return KBX_ERR_NO_MODULE;
  // Checked after the module is known to exist, so an unknown module is reported as such and not
  // as an unknown alias.
  if (KBX$FindDSMAlias(dsm, alias) != KBX_OK) return KBX_ERR_ALIAS_UNKNOWN;
  DriverResourceScope resources;
  registerKeyImages();
  CKeySelect dialog;
  dialog.m_title = IsEmptyText(title) ? MessageText("LINK_CREATE_TITLE").c_str() : title;
  dialog.m_dsmName = dsm;
  dialog.m_alias = alias;
  dialog.m_table = table;
  // A null or empty link starts the dialog with the default name; a filled one is offered as the
  // first suggestion.
  dialog.m_linkName = link && !link->IsEmpty() ? *link : CString(MessageText("LINK_CREATE_LINKNAME").c_str());
  dialog.m_editable = 1;
  dialog.m_options = 1;
  return runAndStore(dialog, link);
}

int KBX$DLG_EditLinkDef(const char* dsm, const char* link, const char* title, int editable, int options) {
  if (IsEmptyText(dsm)) return KBX_ERR_MODULE;
  if (IsEmptyText(link)) return KBX_ERR_NO_LINKDEF;
  if (!FindDsmModule(dsm)) return KBX_ERR_NO_MODULE;
  DsmLinkDef* definition = nullptr;  // the module's own record
  if (KBX$Get_LinkDef(&definition, dsm, link) != 0 || !definition) return kNotStored;
  DriverResourceScope resources;
  registerKeyImages();
  CKeySelect dialog;
  const char* titleKey = editable ? "LINK_EDIT_TITLE_A" : "LINK_EDIT_TITLE_B";
  dialog.m_title = IsEmptyText(title) ? MessageText(titleKey).c_str() : title;
  dialog.m_dsmName = dsm;
  // The strings are copied into the dialog, which works on its own values while the module's
  // record stays as it is.
  dialog.m_alias = definition->aliasName;
  dialog.m_table = definition->tableName;
  dialog.m_linkName = link;
  dialog.m_keyColumn = definition->keyColumn;
  dialog.m_editable = editable;
  dialog.m_options = options;
  // The caller's link is a constant text, so a name changed in the dialog is not handed back.
  return runAndStore(dialog, nullptr);
}
