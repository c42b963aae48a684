/*
 * Keeps a pointer to the attached scene and, when none is attached, sends every call to a
 * do-nothing implementation, so stage code never has to check for a scene.
 */
#include "source/stage/StageServices.h"

namespace stage_detail {

class NoScene final : public StageServices {
public:
    void PlaySe(int) override {}
    void PauseSe(int) override {}
    void StopSe(int) override {}
    void SetBossFlag(int) override {}
    bool BossFlag(int) const override { return false; }
    void ComputeBossScore() override {}
    void WarpMouse(float, float) override {}
};

}  // namespace stage_detail

namespace {
stage_detail::NoScene noScene;
StageServices* attached = nullptr;
}  // namespace

// This never gives null: with nothing attached, calls reach noScene, which reports false for every
// boss flag.
StageServices& StageServices::Current() { return attached ? *attached : noScene; }

void StageServices::Attach(StageServices* services) { attached = services; }
