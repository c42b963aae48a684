#pragma once
// Boss Yarrik (world 3), who shows and hides its blocks. Kind 82 is its variant.

#include "source/stage/Enemy.h"

// Never walks. `hp` is its phase: 3 before the first fall (it shows the blocks of kind 141),
// 2 after it (kind 142), 0 beaten. `counter` is the 600-frame cycle, `animCounter` the
// two-picture fall.
class CYarrik : public CEnemyBASE {
public:
    static constexpr int kShowAt = 300;
    static constexpr int kCycle = 600;

    CYarrik() : CEnemyBASE(65, 78) {}
    // Kind 82 stays 82, any other becomes 80.
    void Init(int unused, double x, double y);
    void Update() override;
    void Draw() override;

private:
    // The 7-frame step of the fall and sinking pictures.
    void Animate();
};
