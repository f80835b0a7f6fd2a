// The host's release as its application services report it
// (AcDbHostApplicationServices::releaseMajorVersion and
// releaseMinorVersion): 17.0 unless a test pretends another one.
#pragma once

namespace ov {

struct HostRelease {
  int major = 17;
  int minor = 0;
};
HostRelease hostRelease();
void setHostRelease(HostRelease release);

}  // namespace ov
