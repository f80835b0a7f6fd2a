#include "spotheights/dialogs/PageDelete.h"

IMPLEMENT_DYNAMIC(CPageDelete, CPropertyPage)

CPageDelete::CPageDelete() : CPropertyPage(kTemplateId) { SetTemplate("", 318, 258); }
