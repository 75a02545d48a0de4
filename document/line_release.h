#pragma once

#include <future>
#include <string>
#include <vector>

namespace ruvize {

// Gives back the memory of lines taken out of a program. A long run is freed on a worker
// thread: freeing a million lines one by one holds the window's thread up longer than the
// rest of deleting them. The worker touches nothing but the lines handed to it, which no one
// else refers to any more.
class LineRelease {
public:
    // Runs shorter than this are freed at once: a thread is not worth it for them.
    static constexpr std::size_t kLinesWorthAThread = 10000;

    LineRelease() = default;
    // Waits for the lines being freed.
    ~LineRelease();
    LineRelease(const LineRelease &) = delete;
    LineRelease &operator=(const LineRelease &) = delete;

    void release(std::vector<std::string> lines);

private:
    // Waits until every line handed over is freed.
    void finish();

    std::future<void> freeing_;
};

} // namespace ruvize
