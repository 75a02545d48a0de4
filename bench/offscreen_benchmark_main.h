#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace ruvize {

// The main() of a benchmark of the windowed program: a Qt application on the offscreen platform
// (unless another one is asked for), then the registered benchmarks.
inline int runOffscreenBenchmarks(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ruvize
