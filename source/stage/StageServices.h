#pragma once
// What stage code asks of the running in-stage scene: sound effects by id, boss flags, the boss
// score and the cursor warp. The scene attaches itself while it runs; tests attach a recorder.

class StageServices {
public:
    virtual ~StageServices() = default;

    virtual void PlaySe(int id) = 0;
    virtual void PauseSe(int id) = 0;
    virtual void StopSe(int id) = 0;          // 0 stops the music
    virtual void SetBossFlag(int kind) = 0;   // reported by the map loader for every boss cell
    virtual bool BossFlag(int kind) const = 0;
    virtual void ComputeBossScore() = 0;
    virtual void WarpMouse(float x, float y) = 0;  // client pixels, truncated toward zero

    // The attached scene, or a stand-in that plays nothing and reports nothing when no scene
    // is attached (a stage built outside the scene).
    static StageServices& Current();
    // Attaches `services` (null detaches); the caller keeps ownership.
    static void Attach(StageServices* services);
};
