// The C allocator's settings for the whole process, made once at start by the program and by the benches
// that measure it. The searches and the trial runs free and allocate blocks of up to a few megabytes
// over and over: with the allocator's defaults each such block is mapped and unmapped, or the top of the
// heap handed back to the system and faulted in again, on every search or trial.
#pragma once

namespace dvk {

// Blocks below 32 MB come from the heap and stay there for reuse; up to 64 MB of free memory at the top
// of a heap is kept instead of being given back. Call before any thread starts.
void ConfigureHeap();

} // namespace dvk
