#pragma once
// The story-scene task: one script host for one script file, driven in the scene phase of
// the scene that started it, until the script's main ends or the player skips the scene.
// At most one exists at a time.

#include "zql/schedule/Function.h"

#include <cstdint>
#include <memory>
#include <string>

namespace adv {
class CScriptLoader;
}  // namespace adv

class CTaskAdv : public zql::schedule::CFunction {
public:
    // The live story-scene task: set from construction to destruction.
    static CTaskAdv* Current;

    explicit CTaskAdv(std::string file);
    ~CTaskAdv() override;

    // Creates the host, loads and builds the script; failures only show as a scene that
    // ends in its first frame.
    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;

private:
    std::unique_ptr<adv::CScriptLoader> loader_;
    std::string file_;
};

// Starts the story scene of a script file as a process in the calling scene's group; false,
// doing nothing, while one exists.
bool StartAdv(const char* file);
// True once no story scene exists (after the ended task has been deleted).
bool IsAdvFinished();
// Ends the live story scene, if any: it runs no further frame, and is deleted at the end of
// the next pass.
void EndAdv();
