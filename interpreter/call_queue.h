#pragma once

#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace ruvize {

// The room between a thread that makes calls and the thread that carries them out: batches
// of calls, handed over one full batch at a time; the calling thread waits while every batch
// is still to be carried out. A batch must hold the largest call of its queue. Large enough
// that the threads seldom wake each other: each wake costs the kernel tens of microseconds.
struct CallQueueCapacity {
    std::size_t bytesPerBatch = 256 * 1024;
    std::size_t batches = 4;
};

// Calls put by one thread and carried out, in the order put, on a thread of the queue's own.
// A call is a byte that says which, then the bytes of its arguments (trivially copyable): a
// move is some fifty bytes, a question without arguments one, so that little memory passes
// between the threads. The owner reads a batch's calls back with takeCall().
class CallQueue {
public:
    // Carries out the calls of one batch, from begin to end; called on the queue's thread.
    using BatchMaker = std::function<void(const unsigned char *begin, const unsigned char *end)>;

    CallQueue(CallQueueCapacity capacity, BatchMaker make);
    // Finishes, if finish() was not called; what the calls threw is then lost.
    ~CallQueue();
    CallQueue(const CallQueue &) = delete;
    CallQueue &operator=(const CallQueue &) = delete;

    // A call whose arguments are the parts, put one after another (an empty part puts
    // nothing). Parts put one by one, rather than first gathered into a record, go straight
    // from the caller's registers: a record just built on the stack and copied out as a
    // whole is read back before its stores can be, which stalls every call.
    template <class... Parts> void put(std::uint8_t kind, const Parts &...parts)
    {
        static_assert((std::is_trivially_copyable_v<Parts> && ...));
        constexpr std::size_t size = 1 + (partSize<Parts>() + ... + 0);
        assert(size <= capacity_.bytesPerBatch);
        if (filling_->used + size > capacity_.bytesPerBatch)
            handOver();
        unsigned char *at = filling_->bytes.get() + filling_->used;
        *at++ = kind;
        (putPart(at, parts), ...);
        filling_->used += size;
    }

    // Waits until every call put has been carried out and ends the thread. Throws what a call
    // threw (the calls after it were not carried out).
    void finish();

private:
    template <class Part> static constexpr std::size_t partSize()
    {
        return std::is_empty_v<Part> ? 0 : sizeof(Part);
    }
    template <class Part> static void putPart(unsigned char *&at, const Part &part)
    {
        if constexpr (!std::is_empty_v<Part>) {
            std::memcpy(at, &part, sizeof part);
            at += sizeof part;
        }
    }

    struct Batch {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t used = 0;
    };

    // On the calling thread.
    void handOver();
    void close();
    // On the queue's thread.
    void carryOut();

    const CallQueueCapacity capacity_;
    const BatchMaker make_;
    // Batch i of the caller's count fills slot i % capacity_.batches: the caller fills the
    // slot of handedOver_ once the batch that was there before has been carried out.
    std::vector<Batch> slots_;
    Batch *filling_ = nullptr;
    std::mutex mutex_;
    std::condition_variable batchHandedOver_;
    std::condition_variable batchMade_;
    std::size_t handedOver_ = 0; // written by the calling thread, under mutex_
    std::size_t made_ = 0;       // written by the queue's thread, under mutex_
    bool closed_ = false;
    std::exception_ptr failure_; // the queue's thread's until it has ended
    std::thread thread_;
};

// The arguments of one call from a batch, or one part of them, in the order they were put.
template <class Arguments> Arguments takeCall(const unsigned char *&at)
{
    Arguments arguments;
    std::memcpy(&arguments, at, sizeof arguments);
    at += sizeof arguments;
    return arguments;
}

} // namespace ruvize
