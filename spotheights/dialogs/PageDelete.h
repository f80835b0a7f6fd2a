// The delete page of the spot-height main dialog (template 133).
#pragma once

#include "platform/mfc/PropertySheet.h"

class CPageDelete : public CPropertyPage {
  DECLARE_DYNAMIC(CPageDelete)
 public:
  static constexpr UINT kTemplateId = 133;
  CPageDelete();
};
