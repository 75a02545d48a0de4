#include "interpreter/call_queue.h"

#include <utility>

namespace ruvize {

CallQueue::CallQueue(CallQueueCapacity capacity, BatchMaker make)
    : capacity_(capacity), make_(std::move(make)), slots_(capacity.batches)
{
    assert(capacity.bytesPerBatch > 0 && capacity.batches > 0 && make_);
    for (Batch &slot : slots_)
        slot.bytes = std::make_unique<unsigned char[]>(capacity.bytesPerBatch);
    filling_ = &slots_.front();
    thread_ = std::thread([this] { carryOut(); });
}

CallQueue::~CallQueue()
{
    if (thread_.joinable())
        close();
}

void CallQueue::finish()
{
    if (thread_.joinable())
        close();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void CallQueue::close()
{
    if (filling_->used > 0)
        handOver();
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    batchHandedOver_.notify_one();
    thread_.join();
}

void CallQueue::handOver()
{
    std::unique_lock lock(mutex_);
    ++handedOver_;
    batchHandedOver_.notify_one();
    // The next slot is free once the batch it held has been carried out.
    batchMade_.wait(lock, [this] { return handedOver_ - made_ < capacity_.batches; });
    filling_ = &slots_[handedOver_ % capacity_.batches];
    assert(filling_->used == 0);
}

void CallQueue::carryOut()
{
    for (;;) {
        Batch *batch = nullptr;
        {
            std::unique_lock lock(mutex_);
            batchHandedOver_.wait(lock, [this] { return made_ < handedOver_ || closed_; });
            if (made_ == handedOver_)
                return;
            batch = &slots_[made_ % capacity_.batches];
        }
        // After a throw the receivers of the calls are in no state to take the rest; the
        // batches are still taken, so that the caller is never left waiting for room.
        if (!failure_) {
            try {
                make_(batch->bytes.get(), batch->bytes.get() + batch->used);
            } catch (...) {
                failure_ = std::current_exception();
            }
        }
        batch->used = 0;
        {
            const std::lock_guard lock(mutex_);
            ++made_;
        }
        batchMade_.notify_one();
    }
}

} // namespace ruvize
