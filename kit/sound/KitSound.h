#pragma once
// The kit's sounds: Ogg Vorbis files found through the data lookup, streamed as they play
// (an entry of a pack archive is read in place) and mixed in the background. A sound is an
// int handle; -1 is no sound, and every operation ignores it, as it ignores a released
// handle or a copy the sound does not have.
//
// A sound plays once or in a loop and can be paused. Play on a playing sound lets it run on
// and resumes a paused one; a sound that plays once rewinds when it reaches its end;
// PlayLoop restarts a playing sound from its start and resumes a paused one, looping;
// TogglePause swaps playing and paused and leaves a stopped sound alone; Stop stops,
// rewinds and clears the pause; IsPlaying is false while paused. Loops join seamlessly.
//
// The audio device opens with the first sound created. Without a window, or when no device
// opens (said in one line on standard error), the sounds play silently on the kit's frame clock (each frame moves them on by
// 1 / frame rate seconds), so that a one-shot ends after as many frames every time.

class KitSound {
public:
    // A new sound for the Ogg Vorbis file `file` (one or two channels), with `copies`
    // independent copies of it (1 to 16; copy 0 is the first); -1 when the file cannot be
    // found or is not such a stream. `option`, `stream` and `control` are taken as callers
    // pass them and change nothing: every sound streams.
    static int CreateFromFile(const char* file, int option, int stream, int control, int copies);
    // Stops every copy and frees the sound; safe while it plays.
    static void Release(int handle);

    static bool IsPlaying(int handle, int copy);
    static void Play(int handle, int copy);
    // loops: repeats after the first pass, -1 without end; each repeat resumes at loopStart
    // frames from the sound's start.
    static void PlayLoop(int handle, int loops, int loopStart, int copy);
    static void Stop(int handle, int copy);
    static void TogglePause(int handle, int copy);
};
