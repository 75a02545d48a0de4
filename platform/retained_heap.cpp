#include "platform/retained_heap.h"

#include <malloc.h>

namespace ruvize {
namespace {

// Blocks up to this size come from the heap, not from mappings of their own: a page's
// compressed stream and the font data a printer keeps are below it.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
// Free memory at the heap's top is kept up to this much.
constexpr int kKeptFreeMemory = 64 * 1024 * 1024;
// The C library's own limits. Setting them again fixes them where it would otherwise have
// moved them with the sizes freed; either way they only decide when memory is given back.
constexpr int kDefaultMappedBlock = 128 * 1024;
constexpr int kDefaultTrimThreshold = 128 * 1024;

} // namespace

RetainedHeap::RetainedHeap()
{
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

RetainedHeap::~RetainedHeap()
{
    mallopt(M_MMAP_THRESHOLD, kDefaultMappedBlock);
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    malloc_trim(0);
}

} // namespace ruvize
