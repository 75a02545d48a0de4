#include "platform/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace ruvize {

WorkerPool::WorkerPool(unsigned helpers)
{
    threads_.reserve(helpers);
    try {
        for (unsigned i = 0; i < helpers; ++i)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
        // The system has no more threads to give: the pool works with those it got, the
        // caller taking every index when there are none.
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

unsigned WorkerPool::helpersForThisMachine()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // Eight cores saturate the memory bandwidth the stock's map needs, and read a large
    // drawing in a few milliseconds; more only wait.
    return std::clamp(cores, 1u, 8u) - 1;
}

// Takes indices until none is left; the lock is held on entry and on return.
void WorkerPool::drain(std::unique_lock<std::mutex> &lock)
{
    while (next_ < count_) {
        const std::size_t index = next_++;
        lock.unlock();
        (*job_)(index);
        lock.lock();
    }
}

void WorkerPool::work()
{
    std::size_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        ++busy_;
        drain(lock);
        if (--busy_ == 0)
            finished_.notify_all();
    }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)> &job)
{
    if (count == 0)
        return;
    if (threads_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i)
            job(i);
        return;
    }
    std::unique_lock lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    ++generation_;
    wake_.notify_all();
    drain(lock);
    // Helpers still finishing their last index hold the job: wait for them.
    finished_.wait(lock, [&] { return busy_ == 0; });
    job_ = nullptr;
}

} // namespace ruvize
