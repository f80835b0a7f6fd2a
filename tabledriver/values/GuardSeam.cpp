// The driver's version of the guards' test seam: nothing is injected. In a
// file of its own, so a test build that defines the seam itself never pulls
// this one from the library.
#include "tabledriver/values/Guard.h"

void InjectFaultIfRequested(const char*) {}
