#pragma once
// The process's peak resident memory so far: run one size alone (--benchmark_filter) to read
// the peak of that size.
#include <sys/resource.h>

namespace ruvize::bench {

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace ruvize::bench
