// The standard cross-section dialog (110, "Regelquerschnitt") with its slide
// preview, and the options dialog (111, "Optionen") with the strip layers
// and the library folder.
#pragma once

#include <string>

#include "platform/cad/ui/Slide.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

class cTrafficDocCntx;

class cDlgStdCrossSection : public CDialog {
 public:
  enum { IDD = 110 };
  cDlgStdCrossSection(cTrafficDocCntx& context, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The shown width fields into the widths; false (with the error box) when one is invalid.
  bool ReadWidths();

 private:
  void fillRoadCombo();
  void applySelection(bool reload);
  void showSlide(const std::string& path);
  void showWidthFields();
  void fillWidthFields();
  void endWith(int code);

  cTrafficDocCntx& context_;
  CSlide slide_;
  cEditReal widthFields_[9];
  CImageList pictures_;
};

class cDlgCrSectOpts : public CDialog {
 public:
  enum { IDD = 111 };
  cDlgCrSectOpts(cTrafficDocCntx& context, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

 private:
  void browseLibrary();
  cTrafficDocCntx& context_;
  COLORREF swatches_[8] = {};
  CImageList pictures_;
};

// The dialog loops.
void runCrossSectionOptions(cTrafficDocCntx& context);

}  // namespace trf
