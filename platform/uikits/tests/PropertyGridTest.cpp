// The property grid kit driven as a user drives it: rows bound to data,
// the notifications the owner hears, lists, Boolean rows, the kit's
// in-place button and the rows a user cannot reach.
#include "platform/uikits/PropertyGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/PaintManager.h"

namespace {

constexpr int kGrid = 101;

// A row of the kind a module adds: while it is selected it shows a push
// button and a check box of its own in the grid view; each counts the
// clicks it hears of.
class OwnControlsRow : public CXTPPropertyGridItem {
 public:
  class Control : public CButton {
   public:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
      if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return CButton::OnChildNotify(message, wParam, lParam, result);
      ++clicks;
      return TRUE;
    }
    int clicks = 0;
  };

  OwnControlsRow() : CXTPPropertyGridItem("Eigen") {}
  void OnSelect() override {
    CXTPPropertyGridItem::OnSelect();
    CWnd* view = GetGridView();
    button.Create("Start", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 0, 140, 18), view, 0);
    box.Create("", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(150, 0, 164, 18), view, 0);
  }
  void OnDeselect() override {
    CXTPPropertyGridItem::OnDeselect();
    button.DestroyWindow();
    box.DestroyWindow();
  }
  Control button;
  Control box;
};

// A dialog with one grid; it records every notification as "code caption".
class GridDialog : public CDialog {
 public:
  GridDialog() : CDialog(300) {
    SetTemplate("Grid", 200, 200);
    AddControl(IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 180, 50, 14);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    grid.Create(CRect(0, 0, 300, 300), this, kGrid);
    grid.ShowToolBar(FALSE);
    CXTPPropertyGridItem* general = grid.AddCategory("Allgemein");
    name = general->AddChildItem(new CXTPPropertyGridItem("Name", "", &nameText));
    auto* border = new CXTPPropertyGridItemBool("Rahmen");
    general->AddChildItem(border);
    border->SetTrueFalseText("Ja", "Nein");
    border->BindToBool(&borderOn);
    scale = general->AddChildItem(new CXTPPropertyGridItem("Maßstab", "1:1000"));
    scale->SetFlags(editableScale ? xtpGridItemHasEdit | xtpGridItemHasComboButton
                                  : xtpGridItemHasComboButton);
    for (const char* s : {"1:100", "1:500", "1:1000"}) scale->GetConstraints()->AddConstraint(s);
    scale->BindToString(&scaleText);
    CXTPPropertyGridItem* sheet = general->AddChildItem(new CXTPPropertyGridItem("Blattgröße", "A0"));
    sheet->AddChildItem(new CXTPPropertyGridItem("Breite", "1189"));
    locked = general->AddChildItem(new CXTPPropertyGridItem("Einheit", "mm"));
    locked->SetReadOnly();
    browse = general->AddChildItem(new CXTPPropertyGridItem("Block", "Plankopf"));
    browse->SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
    hidden = general->AddChildItem(new CXTPPropertyGridItem("Intern", ""));
    hidden->SetHidden(TRUE);
    if (withOwnControls) own = static_cast<OwnControlsRow*>(general->AddChildItem(new OwnControlsRow));
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_PROPERTYGRID_NOTIFY) {
      auto* item = reinterpret_cast<CXTPPropertyGridItem*>(lParam);
      heard.push_back(std::to_string(wParam) + " " + item->GetCaption().str());
      if (static_cast<int>(wParam) == XTP_PGN_INPLACEBUTTONDOWN)
        buttonWindowSeen = item->GetInplaceButton() != nullptr;
      return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  CXTPPropertyGrid grid;
  CXTPPropertyGridItem* name = nullptr;
  CXTPPropertyGridItem* scale = nullptr;
  CXTPPropertyGridItem* locked = nullptr;
  CXTPPropertyGridItem* browse = nullptr;
  CXTPPropertyGridItem* hidden = nullptr;
  OwnControlsRow* own = nullptr;
  CString nameText = "unset";
  CString scaleText;
  BOOL borderOn = TRUE;
  bool editableScale = false;
  bool withOwnControls = false;
  bool buttonWindowSeen = false;
  std::vector<std::string> heard;
};

class PropertyGridTest : public MfcTest {};

// A theme that notes the rows it is asked to draw.
class RecordingTheme : public CXTPPropertyGridPaintManager {
 public:
  void DrawItem(DRAWITEMSTRUCT* record) override {
    auto* row = reinterpret_cast<CXTPPropertyGridItem*>(record->itemData);
    drawn.push_back(row->GetCaption().str() + (record->itemState & ODS_SELECTED ? "*" : ""));
  }
  std::vector<std::string> drawn;
};

TEST_F(PropertyGridTest, BindingWritesThroughAndTheOwnerHearsEachStep) {
  GridDialog dlg;
  driver_->grid("101", " allgemein / NAME ", "Plan A")
      .grid("101", "Allgemein/Rahmen", "Nein")
      .grid("101", "Allgemein/Maßstab", "1:500")
      .grid("101", "Allgemein/Blattgröße/Breite", "841")
      .click("OK");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Binding took the rows' values at once; every commit was written through.
  EXPECT_EQ(dlg.nameText, "Plan A");
  EXPECT_EQ(dlg.borderOn, FALSE);
  EXPECT_EQ(dlg.scaleText, "1:500");
  EXPECT_EQ(dlg.scale->GetConstraints()->GetCurrent(), 1);
  const std::vector<std::string> expected = {"7 Allgemein", "2 Name",    "3 Name",    "2 Rahmen",
                                             "3 Rahmen",    "2 Maßstab", "3 Maßstab", "7 Blattgröße",
                                             "2 Breite",    "3 Breite"};
  EXPECT_EQ(dlg.heard, expected);
}

TEST_F(PropertyGridTest, ListsTakeEntriesByTextOrNumberOnly) {
  GridDialog dlg;
  driver_->grid("101", "Allgemein/Maßstab", "#0").grid("101", "Allgemein/Maßstab", "1:250");
  EXPECT_THROW(dlg.DoModal(), ov::NoAnswerError);
  EXPECT_EQ(dlg.scaleText, "1:100");
}

// A list with an edit field: entries by text or number, anything else as
// typed (the row decides what it makes of it).
TEST_F(PropertyGridTest, EditableListsTakeTypedTextsAsWell) {
  GridDialog dlg;
  driver_->grid("101", "Allgemein/Maßstab", "#1").grid("101", "Allgemein/Maßstab", "1:750").click("OK");
  dlg.editableScale = true;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.scaleText, "1:750");
  EXPECT_EQ(dlg.scale->GetConstraints()->GetCurrent(), -1);
  const std::vector<std::string> expected = {"7 Allgemein", "2 Maßstab", "3 Maßstab", "3 Maßstab"};
  EXPECT_EQ(dlg.heard, expected);
}

TEST_F(PropertyGridTest, UnreachableRowsRefuseNamingTheRow) {
  struct Case {
    const char* path;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"Allgemein/Einheit", "m", "the row \"Allgemein/Einheit\" is read-only"},
      {"Allgemein/Intern", "x", "the row \"Allgemein/Intern\" is hidden"},
      {"Allgemein/Nichts", "x", "the grid has no row \"Allgemein/Nichts\""},
      {"Allgemein/Rahmen", "Vielleicht", "takes Ja or Nein"},
      {"Allgemein/Name", "!button", "has no button"},
      {"Allgemein/Name", "!click", "the row \"Allgemein/Name\" shows no control of its own"},
      {"Allgemein/Name", "!check on", "the row \"Allgemein/Name\" shows no check box"},
      {"Allgemein/Eigen", "!check maybe", "\"!check\" takes on or off"},
  };
  for (const Case& c : cases) {
    GridDialog dlg;
    dlg.withOwnControls = true;
    driver_->grid("101", c.path, c.value);
    try {
      dlg.DoModal();
      ADD_FAILURE() << c.path << " was accepted";
    } catch (const ov::NoAnswerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    ov::destroyAllWindows();
  }
}

TEST_F(PropertyGridTest, TheDriverClicksTheControlsTheSelectedRowShowsInTheView) {
  GridDialog dlg;
  // The box is clicked only when it shows the other state.
  driver_->grid("101", "Allgemein/Eigen", "!click")
      .grid("101", "Allgemein/Eigen", "!check on")
      .grid("101", "Allgemein/Eigen", "!check on")
      .grid("101", "Allgemein/Eigen", "!click")
      .grid("101", "Allgemein/Eigen", "!check off")
      .click("OK");
  dlg.withOwnControls = true;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_NE(dlg.own, nullptr);
  EXPECT_EQ(dlg.own->button.clicks, 2);
  EXPECT_EQ(dlg.own->box.clicks, 2);
  EXPECT_EQ(dlg.own->box.GetCheck(), BST_UNCHECKED);
}

TEST_F(PropertyGridTest, TheKitButtonLivesWhileItsRowIsSelected) {
  GridDialog dlg;
  driver_->grid("101", "Allgemein/Block", "!button").grid("101", "Allgemein/Name", "!select").click("OK");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.buttonWindowSeen);
  EXPECT_EQ(dlg.heard.back(), "2 Name");
  EXPECT_EQ(dlg.browse->GetInplaceButton(), nullptr);
  EXPECT_EQ(dlg.grid.ovInplaceButton(), nullptr);
  // A selected read-only row gets no button; collapsing hides the children.
  dlg.locked->Select();
  EXPECT_EQ(dlg.locked->GetInplaceButton(), nullptr);
  dlg.grid.GetCategories().front()->Collapse();
  EXPECT_EQ(dlg.grid.VisibleRows().size(), 1u);
  EXPECT_EQ(dlg.name->GetIndent(), 1);
}

// Paints the grid with a recording theme when OK is pressed.
class PaintingDialog : public GridDialog {
 public:
  void OnOK() override {
    theme = new RecordingTheme;
    grid.SetCustomTheme(theme);
    grid.GetGridView().SendMessage(WM_PAINT);
    GridDialog::OnOK();
  }
  RecordingTheme* theme = nullptr;
};

TEST_F(PropertyGridTest, TheViewHandsEveryRowShownToItsTheme) {
  PaintingDialog dlg;
  driver_->grid("101", "Allgemein/Name", "!select").click("OK");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_NE(dlg.theme, nullptr);
  const RecordingTheme* theme = dlg.theme;
  // The category is open, the sheet size closed, the hidden row left out.
  const std::vector<std::string> expected = {"Allgemein",  "Name*",   "Rahmen", "Maßstab",
                                             "Blattgröße", "Einheit", "Block"};
  EXPECT_EQ(theme->drawn, expected);
}

// Makes the "Block" row 30 pixels high and notes every measuring request and
// the rectangles it is asked to draw in.
class MeasuringTheme : public CXTPPropertyGridPaintManager {
 public:
  void MeasureItem(MEASUREITEMSTRUCT* record) override {
    auto* row = reinterpret_cast<CXTPPropertyGridItem*>(record->itemData);
    asked.push_back(row->GetCaption().str() + " " + std::to_string(record->itemHeight) + " " +
                    std::to_string(record->itemWidth) + (record->CtlType == ODT_LISTBOX ? "" : " ?"));
    if (row->GetCaption() == "Block") record->itemHeight = 30;
  }
  void DrawItem(DRAWITEMSTRUCT* record) override {
    auto* row = reinterpret_cast<CXTPPropertyGridItem*>(record->itemData);
    drawn[row->GetCaption().str()] = CRect(record->rcItem);
  }
  std::vector<std::string> asked;
  std::map<std::string, CRect> drawn;
};

TEST_F(PropertyGridTest, RowsOfAGridOfVariableHeightsAreAsHighAsTheyMeasure) {
  for (const bool variable : {false, true}) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
    CXTPPropertyGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 300), &host, kGrid));
    CXTPPropertyGridItem* general = grid.AddCategory("Allgemein");
    CXTPPropertyGridItem* last = nullptr;
    for (const char* caption : {"Name", "Rahmen", "Maßstab", "Blattgröße", "Block", "Layer"})
      last = general->AddChildItem(new CXTPPropertyGridItem(caption, ""));
    general->Expand();
    auto* theme = new MeasuringTheme;
    grid.SetCustomTheme(theme);
    grid.SetVariableItemsHeight(variable ? TRUE : FALSE);
    EXPECT_EQ((grid.GetGridView().GetStyle() & LBS_OWNERDRAWVARIABLE) != 0, variable);

    grid.GetGridView().SendMessage(WM_PAINT);
    const std::string where = variable ? "variable" : "fixed";
    // Each row shown is measured once per layout, with the grid's row height and the view's width.
    ASSERT_EQ(theme->asked.size(), variable ? 7u : 0u) << where;
    if (variable) {
      EXPECT_EQ(theme->asked[5], "Block 18 300") << where;
    }
    // The rows below the tall one move down by its extra height.
    const int blockHeight = variable ? 30 : 18;
    EXPECT_EQ(theme->drawn["Block"], CRect(0, 5 * 18, 300, 5 * 18 + blockHeight)) << where;
    EXPECT_EQ(theme->drawn["Layer"].top, 5 * 18 + blockHeight) << where;
    EXPECT_EQ(last->GetValueRect().top, 5 * 18 + blockHeight) << where;
  }
}

}  // namespace
