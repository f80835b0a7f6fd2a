// Showing in the host what a host-free computation logged, and the small
// outputs it leads to: a paused message and the TIN dump file.
#pragma once

#include <string>

namespace ov::terrain {

class TinLog;

// Shows the text as a prompt and waits for an input, which is discarded.
void pause_message(const char* text);
// Shows what a computation logged, every kind in order: messages, alerts,
// error circles, zooms to a window, transient vectors, and text appended to
// the TIN dump file.
void replay_log(const TinLog& log);
// The TIN dump file, in the current folder.
inline constexpr const char* kTinDumpFile = "DTM.ERR";
// Appends text to the TIN dump file in text mode; nothing when it cannot be
// opened (the command line has shown the message already).
void append_tin_dump(const std::string& text);

}  // namespace ov::terrain
