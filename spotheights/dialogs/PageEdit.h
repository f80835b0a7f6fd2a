// The edit page of the spot-height main dialog (template 130).
#pragma once

#include "platform/mfc/PropertySheet.h"

class CPageEdit : public CPropertyPage {
  DECLARE_DYNAMIC(CPageEdit)
 public:
  static constexpr UINT kTemplateId = 130;
  CPageEdit();
};
