#include "spotheights/dialogs/DlgCreate.h"

#include "platform/mfc/Button.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/Texts.h"

namespace {

constexpr DWORD kTabStop = WS_VISIBLE | WS_TABSTOP;

}  // namespace

cDlgCreate::cDlgCreate(PickRunState* run, CWnd* parent) : CDialog(kTemplateId, parent), run_(run) {
  SetTemplate(moduleText("EDIT_VALUES", "Title", "Input values").c_str(), 200, 60);
  AddControl(IDOK, "Button", moduleText("INPUT_VALUES", "OK", "OK").c_str(), kTabStop | BS_DEFPUSHBUTTON, 40,
             35, 50, 14);
  AddControl(IDCANCEL, "Button", moduleText("INPUT_VALUES", "Cancel", "Cancel").c_str(), kTabStop, 110, 35,
             50, 14);
}

cDlgCreate::~cDlgCreate() {
  for (CSlopePoint* point : m_points) delete point;
}
