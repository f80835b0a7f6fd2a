// The setup page of the spot-height main dialog (template 134).
#pragma once

#include "platform/mfc/PropertySheet.h"

class CPageSetup : public CPropertyPage {
  DECLARE_DYNAMIC(CPageSetup)
 public:
  static constexpr UINT kTemplateId = 134;
  CPageSetup();
};
