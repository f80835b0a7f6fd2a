// Whether the transcript keeps its entries. A host that shows the command
// line as it runs needs no record of it, and a long run (the preview of a
// TIN of millions of transient vectors) must not hold it all: with keeping
// off, entries go to the listener only. Tests keep them (the default).
#pragma once

namespace ov {

void setTranscriptKeeping(bool keeping);

}  // namespace ov
