#pragma once
// All live sounds and the mix of them. The game's thread loads, plays, stops and releases
// sounds under one lock while the audio device's thread mixes; the mixing thread decodes each
// stream ahead outside that lock and takes the lock only to sum what is decoded, so a game
// call never waits on a decode. A sound is a handle with one or more copies (voices) of the
// same stream. The mix is the plain sum of the voices, clamped to 16 bits: the same sounds and
// calls always give the same samples.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/sound/Voice.h"

namespace kit::sound {

class Mixer {
public:
    // rate: frames a second of the output (stereo, 16-bit). Handles count up from
    // firstHandle, so that a mixer made after another never reuses its handles.
    explicit Mixer(int rate, int firstHandle = 0);
    ~Mixer();

    int Rate() const { return rate_; }
    // The handle the next sound will get.
    int NextHandle();

    // Takes the copies of a new sound; returns its handle (0 and up, never reused).
    int Add(std::vector<std::unique_ptr<Voice>> copies);
    // Stops the sound and frees it; safe while another thread mixes.
    void Release(int handle);

    // The operations of one copy; an unknown handle or copy does nothing (false).
    bool IsPlaying(int handle, int copy);
    void Play(int handle, int copy);
    void PlayLoop(int handle, int loops, int64_t loopStart, int copy);
    void Stop(int handle, int copy);
    void TogglePause(int handle, int copy);

    // Writes the next frames of the mix to out (two values a frame).
    void Mix(int16_t* out, int frames);

private:
    Voice* Find(int handle, int copy);
    void MixChunk(int frames);

    const int rate_;
    std::mutex mutex_;  // the sounds and their play states
    std::map<int, std::vector<std::shared_ptr<Voice>>> sounds_;
    int nextHandle_ = 0;

    // The mixing thread's own: one mix at a time, never taken by a game call.
    std::mutex mixing_;
    std::vector<int32_t> sum_;
    std::vector<std::shared_ptr<Voice>> waiting_;  // voices of the chunk still to be mixed
};

}  // namespace kit::sound
