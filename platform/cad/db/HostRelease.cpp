#include "platform/cad/db/HostRelease.h"

#include "platform/cad/db/Database.h"

namespace {
ov::HostRelease g_release;
}

namespace ov {
HostRelease hostRelease() { return g_release; }
void setHostRelease(HostRelease release) { g_release = release; }
}  // namespace ov

int AcDbHostApplicationServices::releaseMajorVersion() const { return g_release.major; }
int AcDbHostApplicationServices::releaseMinorVersion() const { return g_release.minor; }
