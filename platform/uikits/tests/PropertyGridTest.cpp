// The property grid kit driven as a user drives it: rows bound to data,
// the notifications the owner hears, lists, Boolean rows, the kit's
// in-place button and the rows a user cannot reach.
#include "platform/uikits/PropertyGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "platform/uikits/PaintManager.h"

namespace {

constexpr int kGrid = 101;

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
    scale->SetFlags(xtpGridItemHasComboButton);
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
  CString nameText = "unset";
  CString scaleText;
  BOOL borderOn = TRUE;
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
  };
  for (const Case& c : cases) {
    GridDialog dlg;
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

}  // namespace
