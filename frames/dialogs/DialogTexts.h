// The frame dialogs' texts as the controls take them.
#pragma once

#include "platform/mfc/String.h"

// The text of the key from the module's message table (its default when
// the table lacks it).
CString dialogText(const char* key);
