#include "terrain/core/HostUtilities.h"

#include <cstdlib>

#include "terrain/core/HostCalls.h"

namespace ov::terrain {

namespace {

// The CMDECHO value before the last set_cmdecho; the host's default.
int g_saved_cmdecho = 1;

int read_cmdecho() {
  resbuf rb{};
  if (ads_getvar("CMDECHO", &rb) != RTNORM || rb.restype != RTSHORT) return g_saved_cmdecho;
  return rb.resval.rint;
}

int write_cmdecho(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return ads_setvar("CMDECHO", &rb);
}

}  // namespace

bool read_text_variable(const char* name, std::string& value) {
  resbuf rb{};
  if (ads_getvar(name, &rb) != RTNORM) return false;
  if (rb.restype != RTSTR) return false;
  value = rb.resval.rstring ? rb.resval.rstring : "";
  std::free(rb.resval.rstring);
  return true;
}

int undo_mark() {
  const int old = read_cmdecho();
  write_cmdecho(0);
  ads_command(RTSTR, "_undo", RTSTR, "_m", 0);
  return write_cmdecho(old);
}

int set_cmdecho(int value) {
  g_saved_cmdecho = read_cmdecho();
  return write_cmdecho(value);
}

int saved_cmdecho() { return g_saved_cmdecho; }

}  // namespace ov::terrain
