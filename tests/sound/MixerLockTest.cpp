// Game calls on the mixer never wait on a decode: with the mixing thread held inside the
// stream's reader, the calls of the game's thread still return.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "SoundFixtures.h"
#include "kit/sound/Mixer.h"

namespace {

using namespace std::chrono_literals;

// Memory bytes whose reads and seeks, once the gate is shut, wait until it opens again.
class GatedSource final : public kit::sound::ByteSource {
public:
    // bytes_ is declared before view_, so it is built first, and view_ reads from the copy this
    // object owns.
    explicit GatedSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), view_(bytes_.data(), bytes_.size()) {}

    // Shutting only raises the flag. Calls already inside view_ finish, and the next Read or Seek
    // waits.
    void Shut() { shut_ = true; }
    // The flag is cleared under the same mutex that Wait uses, so a waiter cannot miss the
    // notification.
    void Open() {
        std::lock_guard lock(mutex_);
        shut_ = false;
        opened_.notify_all();
    }
    bool Holding() const { return holding_; }

    size_t Read(void* destination, size_t count) override {
        Wait();
        return view_.Read(destination, count);
    }
    bool Seek(int64_t offset, Origin origin) override {
        Wait();
        return view_.Seek(offset, origin);
    }
    int64_t Tell() const override { return view_.Tell(); }

private:
    // holding_ is true while a call waits at a shut gate, which lets the test see that the mixing
    // thread is stuck in the stream's reader.
    void Wait() {
        std::unique_lock lock(mutex_);
        holding_ = shut_.load();
        opened_.wait(lock, [&] { return !shut_; });
        holding_ = false;
    }

    std::vector<uint8_t> bytes_;
    kit::sound::MemorySource view_;
    std::atomic<bool> shut_{false}, holding_{false};
    std::mutex mutex_;
    std::condition_variable opened_;
};

TEST(MixerLock, GameCallsReturnWhileTheMixingThreadDecodes) {
    // Long enough that the decoder reads from its source again after opening.
    const std::vector<uint8_t> bytes = audio::EncodeOgg(soundtest::Distinct(6.0));
    auto owned = std::make_unique<GatedSource>(bytes);
    // The raw pointer is kept before ownership moves into the decoder, so the test can still shut
    // and open the gate.
    GatedSource* gate = owned.get();
    auto decoder = kit::sound::OggDecoder::Open(std::move(owned));
    ASSERT_TRUE(decoder);

    kit::sound::Mixer mixer(44100);
    std::vector<std::unique_ptr<kit::sound::Voice>> gated;
    gated.push_back(std::make_unique<kit::sound::Voice>(std::move(decoder)));
    const int slow = mixer.Add(std::move(gated));
    std::vector<std::unique_ptr<kit::sound::Voice>> plain;
    plain.push_back(soundtest::VoiceOf(bytes));
    const int other = mixer.Add(std::move(plain));
    // The slow sound loops, so the mixing thread keeps coming back to the gated source to read
    // more.
    mixer.PlayLoop(slow, -1, 0, 0);

    // The gate is shut before the mixing thread starts, so its first read after opening blocks.
    gate->Shut();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<int16_t> out(2 * 512);
        while (!done) mixer.Mix(out.data(), 512);
    });
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!gate->Holding() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(gate->Holding()) << "the mixing thread never reached the stream's reader";

    // The game calls run on another thread, so a call that waited on the decode could not hang the
    // test itself.
    auto calls = std::async(std::launch::async, [&] {
        EXPECT_TRUE(mixer.IsPlaying(slow, 0));
        mixer.Play(other, 0);
        EXPECT_TRUE(mixer.IsPlaying(other, 0));
        mixer.TogglePause(slow, 0);
        EXPECT_FALSE(mixer.IsPlaying(slow, 0));
        mixer.Stop(other, 0);
        std::vector<std::unique_ptr<kit::sound::Voice>> more;
        more.push_back(soundtest::VoiceOf(bytes));
        mixer.Release(mixer.Add(std::move(more)));
    });
    const bool returned = calls.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(returned) << "a game call waited on the decode";
    // The gate is still holding, which shows the calls returned while the decode was blocked and
    // not after it resumed.
    EXPECT_TRUE(gate->Holding());
    // The gate must open before joining. Otherwise the mixing thread stays in Read, and the async
    // calls or join never finish.
    gate->Open();
    calls.wait();
    done = true;
    audio.join();
}

}  // namespace
