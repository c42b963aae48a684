/*
 * Script globals for music and sound effects, each forwarding to a function that works on the
 * SceneSounds of CScriptLoader::Host. Sounds are kit handles held as ints, with -1 for none: one
 * for the music and one per effect slot. Loading stops and releases whatever the target held
 * before it loads. A rejected name leaves -1, after which play and stop do nothing.
 */
#include "source/adv/SoundFunctions.h"

#include "kit/sound/KitSound.h"
#include "source/adv/SceneSounds.h"
#include "source/adv/ScriptLoader.h"
#include "source/adv/ScriptNames.h"
#include "source/adv/types/ScriptStrings.h"

#include <angelscript.h>

namespace adv {

using namespace AngelScript;

namespace {

// Streamed, one copy.
int LoadSound(const std::string& file) {
    // A name that IsDataLookupName rejects gives -1 without touching the kit.
    return IsDataLookupName(file) ? KitSound::CreateFromFile(file.c_str(), 0, 1, 0, 1) : -1;
}

// A sound is stopped before it is released, so none plays on unowned.
void StopAndRelease(int& handle) {
    if (handle == -1) return;
    KitSound::Stop(handle, 0);
    KitSound::Release(handle);
    // Resetting to -1 makes a second call, or a later play, do nothing.
    handle = -1;
}

int* EffectSlot(SceneSounds& sounds, int slot) {
    // Returns null for a negative slot or for one at kEffectSlots or beyond, so callers ignore it.
    return slot >= 0 && slot < SceneSounds::kEffectSlots ? &sounds.effects[slot] : nullptr;
}

// Without a published host, every script sound call does nothing.
SceneSounds* HostSounds() { return CScriptLoader::Host ? &CScriptLoader::Host->Sounds() : nullptr; }

void LoadBGM(asIScriptGeneric* gen) {
    if (SceneSounds* sounds = HostSounds()) LoadMusic(*sounds, CopyScriptString(gen->GetArgAddress(0)));
}

void PlayBGM(asIScriptGeneric*) {
    if (SceneSounds* sounds = HostSounds()) PlayMusic(*sounds);
}

void StopBGM(asIScriptGeneric*) {
    if (SceneSounds* sounds = HostSounds()) StopMusic(*sounds);
}

void LoadSE(asIScriptGeneric* gen) {
    if (SceneSounds* sounds = HostSounds())
        LoadEffect(*sounds, CopyScriptString(gen->GetArgAddress(0)), static_cast<int>(gen->GetArgDWord(1)));
}

void PlaySE(asIScriptGeneric* gen) {
    if (SceneSounds* sounds = HostSounds()) PlayEffect(*sounds, static_cast<int>(gen->GetArgDWord(0)));
}

void StopSE(asIScriptGeneric* gen) {
    if (SceneSounds* sounds = HostSounds()) StopEffect(*sounds, static_cast<int>(gen->GetArgDWord(0)));
}

}  // namespace

void LoadMusic(SceneSounds& sounds, const std::string& file) {
    StopAndRelease(sounds.music);
    sounds.music = LoadSound(file);
}

void PlayMusic(SceneSounds& sounds) {
    // The kit's loop restarts a playing sound; the script's music goes on where it is.
    if (sounds.music != -1 && !KitSound::IsPlaying(sounds.music, 0)) KitSound::PlayLoop(sounds.music, -1, 0, 0);
}

void StopMusic(SceneSounds& sounds) {
    // Only stops; the handle is kept, so a later PlayMusic loops it again.
    if (sounds.music != -1) KitSound::Stop(sounds.music, 0);
}

void LoadEffect(SceneSounds& sounds, const std::string& file, int slot) {
    if (int* handle = EffectSlot(sounds, slot)) {
        // For an out-of-range slot LoadSound is never called.
        StopAndRelease(*handle);
        *handle = LoadSound(file);
    }
}

void PlayEffect(SceneSounds& sounds, int slot) {
    // A single play, unlike the music's loop.
    if (int* handle = EffectSlot(sounds, slot); handle && *handle != -1) KitSound::Play(*handle, 0);
}

void StopEffect(SceneSounds& sounds, int slot) {
    if (int* handle = EffectSlot(sounds, slot); handle && *handle != -1) KitSound::Stop(*handle, 0);
}

void RegisterSoundFunctions(asIScriptEngine* engine) {
    // All six use the generic convention and read their arguments from the asIScriptGeneric.
    engine->RegisterGlobalFunction("void LoadBGM(string &in)", asFUNCTION(LoadBGM), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void PlayBGM()", asFUNCTION(PlayBGM), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void StopBGM()", asFUNCTION(StopBGM), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void LoadSE(string &in, int)", asFUNCTION(LoadSE), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void PlaySE(int)", asFUNCTION(PlaySE), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void StopSE(int)", asFUNCTION(StopSE), asCALL_GENERIC);
}

}  // namespace adv
