// The main-point-data page of the spot-height main dialog (template 3043).
#pragma once

#include "platform/mfc/PropertySheet.h"

class CPageMainPointData : public CPropertyPage {
  DECLARE_DYNAMIC(CPageMainPointData)
 public:
  static constexpr UINT kTemplateId = 3043;
  CPageMainPointData();
};
