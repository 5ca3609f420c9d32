#include "media/quantizer_pool.h"

#include <algorithm>
#include <stdexcept>

namespace kavrell {

QuantizerPool::QuantizerPool(Quantize quantize, int32_t threads) : quantize_(std::move(quantize)) {
    try {
        for (int32_t k = 0; k < std::max(1, threads); ++k) workers_.emplace_back([this] { Work(); });
    } catch (...) {
        // A thread that cannot be started: the ones already running must not outlive the pool.
        Stop();
        throw;
    }
}

QuantizerPool::~QuantizerPool() { Stop(); }

void QuantizerPool::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

size_t QuantizerPool::Held() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

void QuantizerPool::Submit(const Bitmap& frame) {
    // Copied before the lock, so that the workers are not held up.
    Job job{frame, {}, {}, false};
    {
        const std::lock_guard lock(mutex_);
        if (jobs_.size() >= Capacity()) throw std::logic_error("a frame submitted to a full quantizer pool");
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

PalettedFrame QuantizerPool::TakeOldest() {
    std::unique_lock lock(mutex_);
    if (jobs_.empty()) throw std::logic_error("no frame to take from the quantizer pool");
    changed_.wait(lock, [this] { return jobs_.front().done; });
    Job oldest = std::move(jobs_.front());
    jobs_.pop_front();
    --started_;
    lock.unlock();
    if (oldest.error) std::rethrow_exception(oldest.error);
    return std::move(oldest.result);
}

void QuantizerPool::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || started_ < jobs_.size(); });
        if (stopping_) return;
        Job& job = jobs_[started_++];
        lock.unlock();
        // Only this worker touches the job until it is marked done.
        try {
            job.result = quantize_(job.frame);
        } catch (...) {
            job.error = std::current_exception();
        }
        job.frame = Bitmap();  // the result is all that is needed now
        lock.lock();
        job.done = true;
        changed_.notify_all();
    }
}

}  // namespace kavrell
