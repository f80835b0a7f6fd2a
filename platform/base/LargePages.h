// The heap in large pages. Here a program's memory comes in large pages
// only where the program asks for them, and the first touch of every small
// page is dear: a drawing of a million entities touches gigabytes, and in
// small pages that first touch costs more than the work that fills them.
// The C library's allocator asks for large pages only when told so before
// the program starts, so a host that wants them starts itself again with
// that setting.
#pragma once

namespace ov {

// Starts the program file again (same arguments, same process id) with the
// allocator's large-page setting; the running program's own file unless
// another is named. Returns, and the program runs on as it is, when the
// allocator's settings were given already (the setting is on after the
// restart; a user's own settings stand), or when the restart fails.
void restartWithLargePages(char** argv, const char* program = "/proc/self/exe");

}  // namespace ov
