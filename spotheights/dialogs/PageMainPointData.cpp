#include "spotheights/dialogs/PageMainPointData.h"

IMPLEMENT_DYNAMIC(CPageMainPointData, CPropertyPage)

CPageMainPointData::CPageMainPointData() : CPropertyPage(kTemplateId) { SetTemplate("", 318, 258); }
