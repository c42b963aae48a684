/*
 * Places the plain blocks and the goal and draws them from the chip sheets. Each Init calls Place
 * with its kind, state 1 and solidity 2, and turns the variant into a chip number. Each Draw skips
 * any state of 0 or below.
 */
#include "source/stage/PlainBlocks.h"

#include "source/stage/GameWorld.h"
#include "source/stage/View.h"

StageRect LargeChipSource(int chip) { return {float(chip * 80), 0.0f, 80.0f, 80.0f}; }

StageRect SmallChipSource(int chip) {
    // Chip 12 maps to x 400 and chip 13 to x 440, on the row at y 40.
    if (chip == 12 || chip == 13) return {float((chip - 2) * 40), 40.0f, 40.0f, 40.0f};
    return {float(chip * 40), 0.0f, 40.0f, 40.0f};
}

void CNormalBlock_B::Init(int variant, double x, double y) {
    Place(x, y, 1, 1, 2);
    // Variants 0 to 5 keep their number; from 6 on they drop by 3, so variant 6 draws chip 3.
    chip = variant < 6 ? variant : variant - 3;
}

void CNormalBlock_B::Draw() {
    if (state <= 0) return;
    const StageRect src = LargeChipSource(chip);
    DrawChip(StageSheet::ChipsLarge, src.x, src.y);
}

void CNormalBlock_S::Init(int variant, double x, double y) {
    Place(x, y, 2, 1, 2);
    // From variant 6 on the chip rises by 3, so variant 9 becomes chip 12 on the second row at x
    // 400.
    chip = variant < 6 ? variant : variant + 3;
}

void CNormalBlock_S::Draw() {
    if (state <= 0) return;
    const StageRect src = SmallChipSource(chip);
    DrawChip(StageSheet::ChipsSmall, src.x, src.y);
}

void CNormalGoal::Init(int, double x, double y) { Place(x, y, 21, 1, 2); }

void CNormalGoal::Draw() {
    if (state <= 0) return;
    const CPlayer* p = GameWorld::player.get();
    const bool reached = p && p->goal;
    const int counter = reached ? p->counter : 0;
    float frame = 0.0f;
    // By her counter, below 30 shows frame 80, 30 to 49 frame 160, and from 50 on frame 240.
    if (reached) frame = counter < 30 ? 80.0f : counter < 50 ? 160.0f : 240.0f;
    DrawChip(StageSheet::Partner, frame, 0.0f);
    // The small figure rises one pixel a frame from 30 pixels below the goal's top.
    if (reached && counter >= 50 && counter < 120) {
        const StageRect box = ScreenBox();
        // At counter 50 the figure's top is box.y + 30; at 119 it is box.y - 39.
        StageCanvas::Current().DrawRect(StageSheet::Partner, {box.x + 65.0f, box.y - float(counter) + 80.0f, 20.0f, 20.0f},
                                        {320.0f, 0.0f, 20.0f, 20.0f});
    }
}
