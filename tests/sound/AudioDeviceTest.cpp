// The mixer fed by a real audio device thread (SDL's silent "dummy" driver), with sounds
// made, played and released while it runs.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "SoundFixtures.h"
#include "kit/sound/AudioDevice.h"

namespace {

TEST(AudioDevice, PlaysAndReleasesWhileTheDeviceThreadMixes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = kit::sound::AudioDevice::Open(error);
    if (!device) GTEST_SKIP() << "no audio driver: " << error;
    kit::sound::Mixer mixer(device->Rate());
    device->Start(&mixer);
    const std::vector<uint8_t> bytes = audio::EncodeOgg(soundtest::Distinct(0.05));

    std::vector<std::unique_ptr<kit::sound::Voice>> one;
    one.push_back(soundtest::VoiceOf(bytes));
    const int shot = mixer.Add(std::move(one));
    mixer.Play(shot, 0);
    for (int round = 0; round < 100; ++round) {
        std::vector<std::unique_ptr<kit::sound::Voice>> copies;
        copies.push_back(soundtest::VoiceOf(bytes));
        const int h = mixer.Add(std::move(copies));
        mixer.PlayLoop(h, -1, 0, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        mixer.Release(h);
    }
    // The device thread carries the one-shot to its end (50 ms of sound).
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer.IsPlaying(shot, 0) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.IsPlaying(shot, 0));
    device.reset();  // the device thread stops before the mixer goes
}

}  // namespace
