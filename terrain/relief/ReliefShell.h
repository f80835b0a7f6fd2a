// The terrain module as the host sees it: what it does on each entry
// message, its start-up and unload, the banner and the load-status function
// (rlf).
#pragma once

#include "platform/cad/app/Rx.h"

namespace ov::terrain {

// The first banner line; (rlf) answers it.
inline constexpr const char* kBannerLine = "\n                   RELIEF 3.7  \n";
inline constexpr const char* kVersionLine = "RELIEF - Version 3.7";
// The stem of the files the module generates.
inline constexpr const char* kModuleFileStem = "AltiVx";
// The command group the host is asked to remove at unload.
inline constexpr const char* kCommandGroup = "RELIEF";

// The module's answer to a host message (always kRetOK).
AcRx::AppRetCode relief_entry_point(AcRx::AppMsgCode message, void* app_id);

// Reads the registry settings and prints the banner.
void start_up();
// Frees the current drawing's surfaces and removes the command group.
void unload();

// Handler of rlf: the first banner line as the LISP answer.
int cmd_load_status();

}  // namespace ov::terrain
