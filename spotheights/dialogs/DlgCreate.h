// The "Input values" dialog (template 3004) that continues a pick run.
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"

class CSlopePoint;
struct PickRunState;

class cDlgCreate : public CDialog {
 public:
  static constexpr UINT kTemplateId = 3004;
  cDlgCreate(PickRunState* run, CWnd* parent = nullptr);
  ~cDlgCreate() override;
  std::vector<CSlopePoint*> m_points;  // copies of point records, owned

 private:
  PickRunState* run_;
};
