/*
 * Fixes two process-wide glibc malloc thresholds, which also stops glibc adjusting them itself.
 */
#include "HeapSettings.h"

#include <malloc.h>

namespace dvk {

void ConfigureHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace dvk
