#include "platform/cad/ge/Tolerance.h"

constinit AcGeTol AcGeContext::gTol;
