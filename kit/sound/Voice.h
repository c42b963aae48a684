#pragma once
// One playing copy of a sound: its play state and its way through the decoded stream,
// converted to the mixer's rate. Not locked: the mixer calls it under its own lock.
//
// States: a stopped voice stands at its start (a one-shot that reaches its end rewinds);
// Play starts a stopped voice once, resumes a paused one and lets a playing one run on;
// PlayLoop starts a stopped voice looping, resumes a paused one looping, and restarts a
// playing one from its start; TogglePause swaps playing and paused and leaves a stopped voice
// alone; Stop stops, rewinds and forgets the pause.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sound/OggDecoder.h"

namespace kit::sound {

class Voice {
public:
    explicit Voice(std::unique_ptr<OggDecoder> decoder);

    void Play();
    // loops: repeats after the first pass, negative for no end; each repeat resumes at
    // loopStart frames from the start. A loop seam is seamless.
    void PlayLoop(int loops, int64_t loopStart);
    void Stop();
    void TogglePause();
    bool IsPlaying() const { return state_ == State::Playing; }

    // Adds the next frames of a playing voice, as stereo at outRate, to mix (two values a
    // frame). A one-shot that ends inside stops and rewinds; the rest of its frames stay silent.
    void MixInto(int32_t* mix, int frames, int outRate);

private:
    enum class State { Stopped, Playing, Paused };

    // Makes the frame under the position and the one after it ready; false when a one-shot
    // has run out (the voice is then stopped).
    bool Advance();
    void Refill();
    void Finish();

    std::unique_ptr<OggDecoder> decoder_;
    State state_ = State::Stopped;
    int loopsLeft_ = 0;  // repeats still to come; negative loops without end
    int64_t loopStart_ = 0;
    bool rewind_ = false;  // the decoder must go back to the start before the next frame

    // Decoded stereo frames; position_ is a 32.32 fixed-point frame index into them.
    std::vector<int16_t> frames_;
    int count_ = 0;
    uint64_t position_ = 0;
    bool ended_ = false;  // the stream has ended and a silent frame closes the buffer
    int64_t decodedThisPass_ = 0;
};

}  // namespace kit::sound
