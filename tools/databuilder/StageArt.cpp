/*
 * Paints the stage sheet art. A SheetPainter gathers labelled rectangles while drawing goes onto
 * its canvas, then hands both over as one SheetArt. PaintChip, PaintGhostChip and PaintFigure draw
 * single cells onto a Canvas from a position, a size and colours. Rect calls must all come before
 * Finish, which moves the rectangles out and takes the canvas picture.
 */
#include "tools/databuilder/StageArt.h"

#include <algorithm>
#include <array>
#include <utility>

namespace databuilder::stage {

void SheetPainter::Rect(int x, int y, int w, int h, std::string label) {
    rects_.push_back({x, y, w, h, std::move(label)});
}

// Fields go in SheetArt's order (file, entry, picture, rects, packed); rects_ is moved out, so
// later Rect calls would start a new list.
SheetArt SheetPainter::Finish(std::string file, std::string entry, bool packed) {
    return {std::move(file), std::move(entry), canvas_.TakePicture(), std::move(rects_), packed};
}

void PaintChip(Canvas& c, int x, int y, int w, int h, std::uint32_t fill) {
    // Edge thickness grows with width: w=64 gives t=3, a 3-pixel light strip inset at the top, a
    // dark one at the bottom and a 3-pixel ink frame; below w=40 it stays 1.
    const int t = std::max(1, w / 20);
    c.Fill(x, y, w, h, fill);
    c.Fill(x + t, y + t, w - 2 * t, t, Lighten(fill));
    c.Fill(x + t, y + h - 2 * t, w - 2 * t, t, Darken(fill));
    c.Frame(x, y, w, h, kInk, t);
}

void PaintGhostChip(Canvas& c, int x, int y, int w, int h, std::uint32_t colour) {
    const int t = std::max(2, w / 20);
    c.Fill(x + t, y + t, w - 2 * t, h - 2 * t, WithAlpha(colour, 56));
    // Dashes along the edge: six pixels drawn, four left out.
    for (int i = 0; i < w; i += 10) {
        // std::min trims the last dash to the cell: for w=32 the dash at i=30 is 2 pixels wide,
        // not 6.
        c.Fill(x + i, y, std::min(6, w - i), t, colour);
        c.Fill(x + i, y + h - t, std::min(6, w - i), t, colour);
    }
    for (int j = 0; j < h; j += 10) {
        c.Fill(x, y + j, t, std::min(6, h - j), colour);
        c.Fill(x + w - t, y + j, t, std::min(6, h - j), colour);
    }
}

void PaintFigure(Canvas& c, int x, int y, int w, int h, const FigureLook& look, const Pose& pose) {
    // Percent coordinates within the cell, mirrored when the figure faces left.
    const auto px = [&](int p) { return pose.facing > 0 ? x + w * p / 100 : x + w - 1 - w * p / 100; };
    const auto py = [&](int p) { return y + h * p / 100; };
    const int limb = std::max(2, w / 10);
    const int edge = std::max(1, w / 40);
    const std::uint32_t body = pose.dead ? Rgb(150, 150, 150) : look.body;
    const std::uint32_t skin = pose.dead ? Rgb(200, 200, 200) : look.skin;

    // Legs: the far leg darker, so the steps of a walk differ.
    static constexpr std::array<std::pair<int, int>, 3> kFeet = {{{42, 58}, {66, 30}, {30, 64}}};
    // step is clamped to 0..2 before indexing kFeet, so any step value picks one of the three foot
    // pairs; step 1 puts the near foot at 66 and the far at 30.
    const auto [nearFoot, farFoot] = kFeet[std::size_t(std::clamp(pose.step, 0, 2))];
    c.Line(px(54), py(72), px(farFoot), py(95), Darken(body), limb);
    c.Line(px(46), py(72), px(nearFoot), py(95), body, limb);
    // The smaller of the two mirrored ends is the left edge, whichever way the figure faces.
    c.Fill(std::min(px(nearFoot - 6), px(nearFoot + 6)), py(93), w * 12 / 100, std::max(2, h / 30), kInk);

    // Arms, by pose; the far arm first so the body covers its shoulder.
    int farHand[2] = {30, 62}, nearHand[2] = {70, 62};
    switch (pose.arms) {
        case Arms::Swing: {
            // Step 1 spreads the hands 12 percent outward, step 2 pulls them 12 percent inward,
            // other steps leave them.
            const int swing = pose.step == 1 ? 12 : pose.step == 2 ? -12 : 0;
            farHand[0] = 30 - swing;
            nearHand[0] = 70 + swing;
            break;
        }
        case Arms::Up: farHand[0] = 26, farHand[1] = 12, nearHand[0] = 74, nearHand[1] = 12; break;
        case Arms::Out: farHand[0] = 10, farHand[1] = 44, nearHand[0] = 90, nearHand[1] = 44; break;
        case Arms::Wave: nearHand[0] = 84, nearHand[1] = 8 + 10 * std::clamp(pose.step, 0, 2); break;
        case Arms::Hold: farHand[0] = 38, farHand[1] = 6, nearHand[0] = 62, nearHand[1] = 6; break;
        case Arms::Throw: farHand[0] = 22, farHand[1] = 56, nearHand[0] = 92, nearHand[1] = 36; break;
    }
    c.Line(px(38), py(44), px(farHand[0]), py(farHand[1]), Darken(skin), limb);

    const std::array<Point, 4> torso = {{{px(36), py(38)}, {px(64), py(38)}, {px(72), py(76)}, {px(28), py(76)}}};
    c.Polygon(torso, body, kInk, edge);
    // The near arm is drawn after the torso so it lies over the body.
    c.Line(px(62), py(44), px(nearHand[0]), py(nearHand[1]), skin, limb);

    // Head: hair behind, the face turned toward the facing side.
    const int hx = std::min(px(28), px(72)), hw = w * 44 / 100;
    c.Ellipse(hx, py(2), hw, h * 38 / 100, look.hair, kInk, edge);
    const int fx = std::min(px(38), px(74));
    c.Ellipse(fx, py(10), w * 36 / 100, h * 28 / 100, skin, kInk, edge);
    const int eye = std::max(2, w / 12);
    const int ex = px(62) - eye / 2, ey = py(20);
    // A dead figure gets crossed lines for an eye; a hurt one gets a flat eye and a yellow spark
    // by the head.
    if (pose.dead) {
        c.Line(ex - eye / 2, ey - eye / 2, ex + eye, ey + eye, kInk, std::max(1, edge));
        c.Line(ex - eye / 2, ey + eye, ex + eye, ey - eye / 2, kInk, std::max(1, edge));
    } else if (pose.hurt) {
        c.Fill(ex - eye / 2, ey + eye / 2, eye * 2, std::max(1, eye / 2), kInk);
        c.Polygon(std::array<Point, 3>{{{px(10), py(4)}, {px(22), py(10)}, {px(12), py(20)}}}, Rgb(255, 210, 40), kInk,
                  1);
    } else {
        c.Ellipse(ex, ey, eye, eye + eye / 2, kInk);
    }
    const int mx = std::min(px(54), px(66)), my = py(30);
    if (pose.face == Face::Happy) {
        c.Ellipse(mx, my - eye / 2, w * 12 / 100, eye, Rgb(200, 40, 60));
        c.Ellipse(std::min(px(44), px(52)), py(24), eye, eye / 2 + 1, Rgb(250, 140, 150));
    } else if (pose.face == Face::Surprised) {
        c.Ellipse(mx + 1, my - eye / 2, eye, eye, kInk);
    }
}

}  // namespace databuilder::stage
