#include "media/quantizer_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "media/encode_error.h"

namespace kavrell {
namespace {

// A 1 x 1 frame whose red byte names it.
Bitmap Named(uint8_t name) {
    Bitmap frame(1, 1);
    frame.Pixel(0, 0)[0] = name;
    return frame;
}

uint8_t NameOf(const PalettedFrame& result) { return result.indexes.at(0); }

// Gives back the frame's name; the first frame is held until every later
// one is done, so that results are found out of order.
class OutOfOrderQuantizer {
public:
    explicit OutOfOrderQuantizer(int later) : later_(later) {}

    PalettedFrame operator()(const Bitmap& frame) {
        const uint8_t name = frame.Pixel(0, 0)[0];
        std::unique_lock lock(mutex_);
        if (name == 0) {
            done_.wait(lock, [this] { return finished_ == later_; });
        } else {
            ++finished_;
            done_.notify_all();
        }
        return {{}, {name}};
    }

private:
    const int later_;
    std::mutex mutex_;
    std::condition_variable done_;
    int finished_ = 0;
};

// Results come back in the order the frames came, each from a copy of its
// frame: the caller reuses one picture.
TEST(QuantizerPoolTest, HandsBackResultsInOrderFromCopies) {
    OutOfOrderQuantizer quantizer(2);
    QuantizerPool pool([&quantizer](const Bitmap& frame) { return quantizer(frame); }, 3);
    Bitmap picture;
    for (uint8_t name = 0; name < 3; ++name) {
        picture.CopyFrom(Named(name));
        pool.Submit(picture);
    }
    picture.CopyFrom(Named(9));
    EXPECT_EQ(pool.Held(), 3u);
    for (uint8_t name = 0; name < 3; ++name) EXPECT_EQ(NameOf(pool.TakeOldest()), name);
    EXPECT_EQ(pool.Held(), 0u);
}

// A frame that fails throws when its turn comes, not before; the frames
// around it still come back.
TEST(QuantizerPoolTest, AFailureComesInItsTurn) {
    QuantizerPool pool(
        [](const Bitmap& frame) -> PalettedFrame {
            if (frame.Pixel(0, 0)[0] == 1) throw EncodeError("frame 1 failed");
            return {{}, {frame.Pixel(0, 0)[0]}};
        },
        2);
    for (uint8_t name = 0; name < 3; ++name) pool.Submit(Named(name));
    EXPECT_EQ(NameOf(pool.TakeOldest()), 0);
    EXPECT_THROW(pool.TakeOldest(), EncodeError);
    EXPECT_EQ(NameOf(pool.TakeOldest()), 2);
}

// Holds at most one frame more than it has workers, and says so rather
// than growing.
TEST(QuantizerPoolTest, RefusesMoreThanItsCapacity) {
    QuantizerPool pool([](const Bitmap&) { return PalettedFrame{}; }, 2);
    ASSERT_EQ(pool.Capacity(), 3u);
    for (int k = 0; k < 3; ++k) pool.Submit(Named(0));
    EXPECT_THROW(pool.Submit(Named(0)), std::logic_error);
    pool.TakeOldest();
    EXPECT_NO_THROW(pool.Submit(Named(0)));
}

// Destroyed with a frame in work and one queued, it waits for the one in
// work to end: no worker is left running.
TEST(QuantizerPoolTest, DestroyedEarlyWaitsForTheFrameInWork) {
    std::atomic<int> started = 0;
    std::atomic<int> ended = 0;
    std::atomic<bool> released = false;
    {
        QuantizerPool pool(
            [&](const Bitmap&) {
                ++started;
                while (!released) std::this_thread::yield();
                ++ended;
                return PalettedFrame{};
            },
            1);
        pool.Submit(Named(0));
        pool.Submit(Named(1));
        while (started == 0) std::this_thread::yield();
        released = true;
    }
    EXPECT_GE(started, 1);
    EXPECT_EQ(started, ended);
}

}  // namespace
}  // namespace kavrell
