// The benches measure with the allocator set as the program sets it in main.
#include <HeapSettings.h>

namespace {

const bool g_bHeap = (dvk::ConfigureHeap(), true);

} // namespace
