/*
 * Sends single words to the host's command line and reads and writes its viewport variable through
 * result buffers.
 */
#include "frames/dialogs/HostViews.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/ed/HostCommands.h"

void runHostCommand(const char* word) {
  ov::ResBufPtr list(acutBuildList(RTSTR, word, 0));
  acedCmd(list.get());
}

short currentViewport() {
  resbuf rb{};
  // resval is a union, so rint counts only once restype says short.
  if (acedGetVar("CVPORT", &rb) == RTNORM && rb.restype == RTSHORT) return rb.resval.rint;
  return 1;
}

void setCurrentViewport(short number) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = number;
  acedSetVar("CVPORT", &rb);
}
