#include "spotheights/dialogs/PageEdit.h"

IMPLEMENT_DYNAMIC(CPageEdit, CPropertyPage)

CPageEdit::CPageEdit() : CPropertyPage(kTemplateId) { SetTemplate("", 318, 258); }
