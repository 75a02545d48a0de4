#pragma once

namespace ruvize {

// While one lives, the memory the program frees stays with the process instead of going back
// to the kernel at once. A print job builds and compresses every page in the same few large
// blocks; without this the heap is trimmed after each page and grown again for the next, and
// the kernel's page faults and trims take a tenth of a long listing's time. When it ends, what
// is free is given back in one go and the heap's limits are the defaults again. One at a time.
class RetainedHeap {
public:
    RetainedHeap();
    ~RetainedHeap();
    RetainedHeap(const RetainedHeap &) = delete;
    RetainedHeap &operator=(const RetainedHeap &) = delete;
};

} // namespace ruvize
