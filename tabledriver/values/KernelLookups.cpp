/*
 * Keeps one process-wide set of lookups; each install replaces it whole.
 */
#include "tabledriver/values/KernelLookups.h"

namespace {

KernelLookups g_lookups;

}  // namespace

void SetKernelLookups(const KernelLookups& lookups) { g_lookups = lookups; }

const KernelLookups& InstalledKernelLookups() { return g_lookups; }
