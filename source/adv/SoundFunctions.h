#pragma once
// The story scene's music and sound effects as scripts drive them: loading a file into the
// music or an effect slot, playing and stopping. They act on the host's SceneSounds.

#include <string>

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

struct SceneSounds;

// Replaces the music (the old one is stopped first); it waits for PlayMusic.
void LoadMusic(SceneSounds& sounds, const std::string& file);
// Loops the music; music that already plays runs on.
void PlayMusic(SceneSounds& sounds);
// Stops and rewinds the music.
void StopMusic(SceneSounds& sounds);
// Slots outside 0 to 9 are ignored by all three.
void LoadEffect(SceneSounds& sounds, const std::string& file, int slot);
void PlayEffect(SceneSounds& sounds, int slot);
void StopEffect(SceneSounds& sounds, int slot);

// Registers LoadBGM, PlayBGM, StopBGM, LoadSE, PlaySE and StopSE; each acts on the published
// host's sounds and does nothing without one.
void RegisterSoundFunctions(AngelScript::asIScriptEngine* engine);

}  // namespace adv
