#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace ruvize {

// The main() of a benchmark of the windowed program: a Qt application on the offscreen platform
// (unless another one is asked for), then the registered benchmarks. beforeQuit lets windows
// the benchmarks kept go while the application is still there.
inline int runOffscreenBenchmarks(int argc, char **argv,
                                  const std::function<void()> &beforeQuit = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}

} // namespace ruvize
