#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ruvize {

// A fixed set of threads that run one job at a time over a range of indices: run(count, job)
// calls job(i) once for every i below count, spread over the threads and the caller, and
// returns when all calls have returned.
class WorkerPool {
public:
    // Threads besides the caller; 0 runs every job on the caller. Fewer when the system cannot
    // start as many.
    explicit WorkerPool(unsigned helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // Helpers for the cores of this machine, leaving none idle and making none up.
    static unsigned helpersForThisMachine();

    // The threads it got besides the caller.
    std::size_t helpers() const { return threads_.size(); }

    void run(std::size_t count, const std::function<void(std::size_t)> &job);

private:
    void work();
    void drain(std::unique_lock<std::mutex> &lock);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(std::size_t)> *job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t busy_ = 0;
    // Counts the jobs, so that a helper takes part in each one once.
    std::size_t generation_ = 0;
    bool stopping_ = false;
};

} // namespace ruvize
