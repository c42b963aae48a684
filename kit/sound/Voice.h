#pragma once
// One playing copy of a sound: its play state and its way through the decoded stream,
// converted to the mixer's rate. Not locked: the mixer calls it under its own lock, except
// Prefetch, which only the mixing thread calls, outside that lock.
//
// States: a stopped voice stands at its start (a one-shot that reaches its end rewinds);
// Play starts a stopped voice once, resumes a paused one and lets a playing one run on;
// PlayLoop starts a stopped voice looping, resumes a paused one looping, and restarts a
// playing one from its start; TogglePause swaps playing and paused and leaves a stopped voice
// alone; Stop stops, rewinds and forgets the pause.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/sound/DecodeAhead.h"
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

    // A mix chunk of `frames` output frames at outRate begins; under the lock.
    void BeginChunk(int frames, int outRate);
    // Decodes what the rest of the chunk needs; the mixing thread calls it without the lock.
    void Prefetch();
    // Adds the rest of the chunk of a playing voice, as stereo, to mix (two values a frame,
    // the chunk's first frame first). A one-shot that ends inside stops and rewinds; the rest
    // of its frames stay silent. False when it waits on frames not yet decoded: the mixer
    // prefetches and calls again, and the voice goes on where it stopped.
    bool MixChunk(int32_t* mix);

private:
    enum class State { Stopped, Playing, Paused };
    enum class Step { Ready, Waiting, Finished };

    // Makes the frame under the position and the one after it ready.
    Step Advance();
    // False while waiting on the decoder.
    bool Refill();
    void Rewind();
    void Finish();

    DecodeAhead ahead_;
    State state_ = State::Stopped;
    int loopsLeft_ = 0;  // repeats still to come; negative loops without end
    int64_t loopStart_ = 0;
    bool rewind_ = false;  // the stream must go back to the start before the next frame

    // Decoded stereo frames; position_ is a 32.32 fixed-point frame index into them.
    std::vector<int16_t> frames_;
    int count_ = 0;
    uint64_t position_ = 0;
    bool ended_ = false;  // the stream has ended and a silent frame closes the buffer
    int64_t decodedThisPass_ = 0;

    // The chunk being mixed: its size, how far this voice got, and the position step.
    int chunk_ = 0;
    int mixed_ = 0;
    uint64_t step_ = 0;
};

}  // namespace kit::sound
