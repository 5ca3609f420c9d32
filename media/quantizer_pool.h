#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "media/gif_quantizer.h"
#include "platform/bitmap.h"

namespace kavrell {

// Quantises an animation's frames on worker threads, several at once, and
// hands the results back in the order the frames came: each frame's palette
// depends on that frame alone, so the file is the same as when the frames
// are quantised one after another. At most Capacity() frames are held
// (queued, in work, or done and not yet taken), so memory does not grow with
// the frame count.
class QuantizerPool {
public:
    using Quantize = std::function<PalettedFrame(const Bitmap&)>;

    // threads workers (at least one), each running quantize; one more frame
    // than workers may be held, so that the workers stay busy while the
    // oldest result is written.
    QuantizerPool(Quantize quantize, int32_t threads);
    // Waits for the frames in work and drops every result not taken.
    ~QuantizerPool();
    QuantizerPool(const QuantizerPool&) = delete;
    QuantizerPool& operator=(const QuantizerPool&) = delete;

    size_t Capacity() const { return workers_.size() + 1; }
    // Frames submitted and not yet taken.
    size_t Held() const;

    // Queues a copy of frame. Call only while Held() < Capacity().
    void Submit(const Bitmap& frame);

    // The oldest held frame's result, waiting until it is found; throws
    // what quantising that frame threw. Call only while Held() > 0.
    PalettedFrame TakeOldest();

private:
    struct Job {
        Bitmap frame;
        PalettedFrame result;
        std::exception_ptr error;
        bool done = false;
    };

    void Work();
    // Lets the workers end their frames and joins them.
    void Stop();

    const Quantize quantize_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Oldest first; the first started_ of them have been given to a worker.
    // A deque keeps a job in place while later ones are added.
    std::deque<Job> jobs_;
    size_t started_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace kavrell
