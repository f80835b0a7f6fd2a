#include "spotheights/dialogs/PageSetup.h"

IMPLEMENT_DYNAMIC(CPageSetup, CPropertyPage)

CPageSetup::CPageSetup() : CPropertyPage(kTemplateId) { SetTemplate("", 318, 258); }
