/*
 * PaintLandscape makes a blank canvas of the asked size, wraps it in a Plan and hands the plan to
 * one painter function chosen by the Landscape kind. Every painter works on a fixed 1280 x 960
 * plan, and the Plan converts each coordinate, size and thickness to canvas pixels, so one scene
 * fits any canvas size. Painters draw back to front, sky first and ground last, and each later
 * shape covers the earlier ones, so the order of calls within a painter decides what shows. All
 * positions come from integer formulas or a fixed number sequence, so the same kind and size
 * always give the same pixels.
 */
#include "tools/databuilder/Landscapes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace databuilder::scene {

namespace {

constexpr int kPlanW = 1280;
constexpr int kPlanH = 960;

// Paints on the 1280 x 960 plan, scaled to the canvas.
class Plan {
public:
    explicit Plan(Canvas& canvas) : c_(canvas) {}

    // Multiplies before dividing, so a 640-wide canvas maps plan x 300 to 150 rather than losing
    // the fraction first.
    int X(int v) const { return v * c_.Width() / kPlanW; }
    int Y(int v) const { return v * c_.Height() / kPlanH; }
    // Scaled by width alone and never below 1, so a thin outline still shows on a small canvas: at
    // 640 wide, T(1) is 1 and T(3) is also 1.
    int T(int v) const { return std::max(1, v * c_.Width() / kPlanW); }

    // The gradient stops at toY and the colour below is solid bottom; with the default toY of 960
    // the fill is zero pixels high.
    void Sky(std::uint32_t top, std::uint32_t bottom, int toY = kPlanH) {
        c_.Gradient(0, 0, c_.Width(), Y(toY), top, bottom);
        c_.Fill(0, Y(toY), c_.Width(), c_.Height() - Y(toY), bottom);
    }
    // Sizes are taken as X(x + w) - X(x), not X(w), so shapes that meet on the plan also meet on
    // the canvas after rounding, with no gap or overlap between them.
    void Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
        c_.Gradient(X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y), top, bottom);
    }
    void Fill(int x, int y, int w, int h, std::uint32_t argb) {
        c_.Fill(X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y), argb);
    }
    void Frame(int x, int y, int w, int h, std::uint32_t argb, int thickness) {
        c_.Frame(X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y), argb, T(thickness));
    }
    void Ellipse(int x, int y, int w, int h, std::uint32_t fill, std::uint32_t outline = 0, int thickness = 2) {
        c_.Ellipse(X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y), fill, outline, T(thickness));
    }
    void Line(int x0, int y0, int x1, int y1, std::uint32_t argb, int thickness) {
        c_.Line(X(x0), Y(y0), X(x1), Y(y1), argb, T(thickness));
    }
    // Each plan point is mapped on its own before the polygon is filled, so the vertices land
    // where the matching rectangles and lines do.
    void Polygon(std::initializer_list<Point> plan, std::uint32_t fill, std::uint32_t outline = 0, int thickness = 2) {
        std::vector<Point> points;
        for (const Point p : plan) points.push_back({X(p.x), Y(p.y)});
        c_.Polygon(points, fill, outline, T(thickness));
    }

    // A row of overlapping round hills whose tops lie near `top`.
    void Hills(int top, int width, std::uint32_t fill, std::uint32_t outline, int offset) {
        // Each hill starts three quarters of a width after the last, so neighbours overlap.
        // Starting at -offset shifts the row, so two rows of hills do not line up, and the first
        // hill sits partly off the left edge.
        for (int x = -offset; x < kPlanW + width; x += width * 3 / 4) {
            // x + offset is never negative, so the lift is 0 to 59 plan units. With offset 90 and
            // width 520, the first hill has lift 0 and the second (x + offset = 390) has 14430 /
            // 11 = 1311, and 1311 % 60 = 51.
            const int lift = ((x + offset) * 37 / 11) % 60;
            // The ellipse is twice as tall as the space below its top, so its lower half falls
            // below the plan and is clipped, and only the round top shows.
            Ellipse(x - width / 2, top + lift, width, (kPlanH - top) * 2, fill, outline);
        }
    }
    // A row of pointed mountains with their feet on `base`.
    void Peaks(int base, int height, int width, std::uint32_t fill, std::uint32_t cap, int offset) {
        for (int x = -offset; x < kPlanW + width; x += width * 2 / 3) {
            // The cut is below height / 3, so peaks range from just over two thirds of `height` up
            // to all of it. `height` must be at least 3, or the modulo divides by zero. In Crags
            // the first peak (x + offset = 0) is the full 420.
            const int h = height - ((x + offset) * 53 / 7) % (height / 3);
            Polygon({{x - width / 2, base}, {x, base - h}, {x + width / 2, base}}, fill, 0xFF303040, 2);
            // A cap of 0 draws no snow; otherwise a narrow triangle covers the top quarter of the
            // peak.
            if (cap) Polygon({{x - width / 8, base - h * 3 / 4}, {x, base - h}, {x + width / 8, base - h * 3 / 4}}, cap);
        }
    }
    // The trunk is a fifth of `size` wide and reaches `size` above the ground. The crown circle
    // spans 1.5 to 0.5 sizes above the ground, so it hides the top half of the trunk.
    void RoundTree(int x, int ground, int size, std::uint32_t crown) {
        Fill(x - size / 10, ground - size, size / 5, size, 0xFF6E4628);
        Ellipse(x - size / 2, ground - size * 3 / 2, size, size, crown, 0xFF1E3C1E, 3);
    }
    // The trunk and branches get thinner outward (10, 6, then 4), and the last branch grows from
    // the end of the left one.
    void BareTree(int x, int ground, int size, std::uint32_t argb) {
        Line(x, ground, x, ground - size, argb, 10);
        Line(x, ground - size / 2, x - size / 3, ground - size * 4 / 5, argb, 6);
        Line(x, ground - size * 2 / 3, x + size / 3, ground - size, argb, 6);
        Line(x - size / 3, ground - size * 4 / 5, x - size / 2, ground - size, argb, 4);
    }
    // Scattered points of light; a fixed sequence, so every build gives the same sky.
    void Stars(int count, int bottom, std::uint32_t argb) {
        // A fixed seed and a linear congruential step make the same stars on every build. Each
        // star takes two steps: x from the first, and y and the radius (2 to 4) from the second.
        // `bottom` must be above 0.
        std::uint32_t s = 12345u;
        for (int i = 0; i < count; ++i) {
            s = s * 1103515245u + 12345u;
            const int x = int((s >> 8) % std::uint32_t(kPlanW));
            s = s * 1103515245u + 12345u;
            const int y = int((s >> 8) % std::uint32_t(bottom));
            const int r = 2 + int((s >> 4) % 3u);
            Ellipse(x, y, r, r, argb);
        }
    }
    // The middle puff is taller and higher than the two side puffs, which overlap it by a quarter
    // width each.
    void Cloud(int x, int y, int w, std::uint32_t argb) {
        Ellipse(x, y + w / 8, w / 2, w / 4, argb);
        Ellipse(x + w / 4, y, w / 2, w / 3, argb);
        Ellipse(x + w / 2, y + w / 8, w / 2, w / 4, argb);
    }

private:
    Canvas& c_;
};

void Meadow(Plan& p) {
    p.Sky(0xFF5AA0F0, 0xFFC8E6FF, 620);
    p.Ellipse(1020, 80, 120, 120, 0xFFFFF08C, 0xFFF0C850, 4);
    for (int i = 0; i < 4; ++i) p.Cloud(80 + i * 310, 90 + (i % 2) * 90, 220, 0xFFF8FCFF);
    p.Hills(430, 520, 0xFF8CC878, 0xFF5A9650, 90);
    p.Hills(600, 440, 0xFF5AAF50, 0xFF3C7832, 0);
    // Ground and size vary with x: x = 60 gives ground 700 and size 120, and x = 250 gives ground
    // 730 and size 120.
    for (int x = 60; x < kPlanW; x += 190) p.RoundTree(x, 700 + (x % 3) * 30, 120 + (x % 5) * 12, 0xFF3C9B3C);
    p.Fill(0, 820, kPlanW, 140, 0xFF4B8C3C);
    for (int x = 20; x < kPlanW; x += 70) p.Ellipse(x, 850 + (x % 4) * 20, 14, 14, 0xFFFFFFFF, 0xFFE6B400, 2);
}

void Town(Plan& p) {
    p.Sky(0xFF78B4E6, 0xFFFFE6B4, 700);
    p.Cloud(150, 110, 260, 0xFFFFF8F0);
    p.Cloud(800, 60, 300, 0xFFFFF8F0);
    // Houses in front of the great wall, then the wall and its gate towers.
    p.Fill(0, 420, kPlanW, 330, 0xFFA08C78);
    // Battlements are 50 wide at an 80 pitch on the wall top at 420. They share the wall colour,
    // and the frame after them outlines only the wall body.
    for (int x = 0; x < kPlanW; x += 80) p.Fill(x, 390, 50, 40, 0xFFA08C78);
    p.Frame(0, 420, kPlanW, 330, 0xFF5A4B3C, 4);
    // The two gate towers, at x 300 and 860, rise above the wall. Each has a pointed roof and a
    // dark arch, drawn after the wall so they sit in front of it.
    for (int t = 0; t < 2; ++t) {
        const int x = 300 + t * 560;
        p.Fill(x, 250, 120, 500, 0xFFB4A08C);
        p.Frame(x, 250, 120, 500, 0xFF5A4B3C, 4);
        p.Polygon({{x - 20, 250}, {x + 60, 150}, {x + 140, 250}}, 0xFF6450A0, 0xFF3C2D64, 3);
        p.Ellipse(x + 35, 300, 50, 70, 0xFF3C3228);
    }
    const std::uint32_t roofs[3] = {0xFFC8503C, 0xFF3C64B4, 0xFF5A9650};
    // Eight houses at a 170 pitch, starting at x = -40, so the first is cut by the left edge.
    // Their tops step down by i % 3.
    for (int i = 0; i < 8; ++i) {
        const int x = i * 170 - 40;
        const int top = 600 + (i % 3) * 30;
        p.Fill(x, top, 150, 360, 0xFFF0E6C8);
        p.Frame(x, top, 150, 360, 0xFF5A4B3C, 3);
        p.Polygon({{x - 15, top}, {x + 75, top - 90}, {x + 165, top}}, roofs[i % 3], 0xFF3C2D28, 3);
        p.Fill(x + 25, top + 40, 35, 45, 0xFF8CB4DC);
        p.Fill(x + 90, top + 40, 35, 45, 0xFF8CB4DC);
    }
    p.Fill(0, 900, kPlanW, 60, 0xFF8C8278);
}

void Crags(Plan& p) {
    p.Sky(0xFF3C285A, 0xFFE68C78, 700);
    p.Ellipse(200, 140, 90, 90, 0xFFFFE6C8);
    p.Peaks(720, 420, 420, 0xFF5A5064, 0, 100);
    p.Peaks(860, 360, 300, 0xFF787082, 0, 30);
    p.Fill(0, 840, kPlanW, 120, 0xFF3C3446);
    for (int x = 40; x < kPlanW; x += 160)
        p.Polygon({{x, 840}, {x + 30, 790}, {x + 70, 800}, {x + 90, 840}}, 0xFF5A5064, 0xFF28202E, 2);
}

void Marsh(Plan& p) {
    p.Sky(0xFF8CC8D2, 0xFFE6F0D2, 560);
    p.Hills(420, 600, 0xFF7896A0, 0xFF5A7882, 200);
    p.Fill(0, 560, kPlanW, 400, 0xFF6E8C46);
    // The river winds toward the viewer and widens.
    p.Polygon({{560, 560}, {660, 560}, {760, 700}, {1000, 960}, {340, 960}, {520, 700}}, 0xFF3C82C8, 0xFF285A8C, 4);
    // Ripple lines widen with distance, as the river does: at y = 620 they run from 540 to 620.
    for (int y = 620; y < 960; y += 60) p.Line(560 - (y - 560) / 3, y, 600 + (y - 560) / 3, y, 0xFF8CC8F0, 3);
    for (int x = 30; x < kPlanW; x += 60) {
        // Reeds between x 330 and 1000 are skipped, which keeps them off the river polygon and on
        // its banks.
        if (x > 330 && x < 1000) continue;
        const int h = 90 + (x % 7) * 12;
        p.Line(x, 960, x + 10, 960 - h, 0xFF46642D, 6);
        p.Ellipse(x + 4, 940 - h, 14, 44, 0xFF8C5A32);
    }
}

void Moor(Plan& p) {
    p.Sky(0xFFB4C8D2, 0xFFF0F0E6, 600);
    for (int i = 0; i < 3; ++i) p.Cloud(100 + i * 420, 100 + i * 40, 280, 0xFFFFFFFF);
    p.Hills(500, 700, 0xFFA0B48C, 0xFF7D8C6E, 300);
    p.Hills(660, 560, 0xFF8CA06E, 0xFF64784B, 120);
    for (int m = 0; m < 2; ++m) {
        const int x = 330 + m * 600;
        const int base = 700 - m * 80;
        p.Polygon({{x - 40, base}, {x - 20, base - 220}, {x + 20, base - 220}, {x + 40, base}}, 0xFFE6D2B4, 0xFF5A4B3C, 3);
        p.Polygon({{x - 30, base - 220}, {x, base - 270}, {x + 30, base - 220}}, 0xFFB4463C, 0xFF5A4B3C, 3);
        // Two crossed lines make the sails of each windmill, centred above its body.
        p.Line(x - 130, base - 370, x + 130, base - 110, 0xFF644B32, 10);
        p.Line(x - 130, base - 110, x + 130, base - 370, 0xFF644B32, 10);
    }
    p.Fill(0, 880, kPlanW, 80, 0xFF6E7D50);
}

void Library(Plan& p) {
    p.Sky(0xFF5A3C28, 0xFF3C2818);
    const std::uint32_t spines[5] = {0xFFB43C3C, 0xFF3C64B4, 0xFF3C9650, 0xFFD2A032, 0xFF8C50A0};
    for (int col = 0; col < 4; ++col) {
        const int x = 30 + col * 320;
        p.Fill(x, 60, 280, 840, 0xFF82552D);
        p.Frame(x, 60, 280, 840, 0xFF3C2814, 5);
        for (int shelf = 0; shelf < 5; ++shelf) {
            const int y = 90 + shelf * 160;
            p.Fill(x + 15, y + 130, 250, 14, 0xFF5A3C1E);
            for (int b = 0; b < 10; ++b) {
                // Heights come out as 90 to 120. Ten books at a 24 pitch take 240 of the 250-wide
                // shelf.
                const int h = 90 + ((b * 7 + shelf * 3 + col) % 4) * 10;
                p.Fill(x + 20 + b * 24, y + 130 - h, 20, h, spines[(b + shelf + col) % 5]);
                p.Frame(x + 20 + b * 24, y + 130 - h, 20, h, 0xFF281E14, 1);
            }
        }
    }
    p.Fill(0, 900, kPlanW, 60, 0xFF4B321E);
}

void Shrine(Plan& p) {
    p.Sky(0xFFE6643C, 0xFFFFD28C, 640);
    p.Ellipse(560, 300, 200, 200, 0xFFFFF0B4);
    p.Peaks(640, 260, 360, 0xFF8C4650, 0, 60);
    p.Fill(0, 640, kPlanW, 320, 0xFF967864);
    p.Polygon({{560, 640}, {720, 640}, {900, 960}, {380, 960}}, 0xFFC8B496, 0xFF6E5A46, 3);
    // The gate: two posts and two beams, the upper one curving up at its ends.
    p.Fill(460, 380, 40, 320, 0xFFC83228);
    p.Fill(780, 380, 40, 320, 0xFFC83228);
    p.Fill(430, 450, 420, 30, 0xFFC83228);
    // The upper beam is a six-point polygon whose ends rise above its straight top, giving the
    // upturned tips.
    p.Polygon({{380, 340}, {900, 340}, {920, 310}, {880, 380}, {400, 380}, {360, 310}}, 0xFF3C2828, 0xFF1E1414, 2);
    // A stone lantern on each side, at x 200 and 1000, each with a lit window and a roof.
    for (int side = 0; side < 2; ++side) {
        const int x = side ? 1000 : 200;
        p.Fill(x, 760, 50, 120, 0xFFA0A096);
        p.Fill(x - 20, 700, 90, 70, 0xFFBEBEB4);
        p.Fill(x, 720, 50, 30, 0xFFFFE68C);
        p.Polygon({{x - 40, 700}, {x + 25, 650}, {x + 90, 700}}, 0xFF8C8C82, 0xFF505046, 2);
    }
}

void Citadel(Plan& p) {
    p.Sky(0xFF140A28, 0xFF50283C, 760);
    p.Stars(80, 500, 0xFFE6E6FF);
    p.Ellipse(900, 90, 180, 180, 0xFFE6463C, 0xFF8C1E1E, 4);
    for (int i = 0; i < 6; ++i) {
        const int x = 60 + i * 210;
        const int top = 300 + (i % 3) * 90;
        p.Fill(x, top, 110, 960 - top, 0xFF281E32);
        p.Frame(x, top, 110, 960 - top, 0xFF0A0514, 4);
        p.Polygon({{x - 15, top}, {x + 55, top - 130}, {x + 125, top}}, 0xFF3C2846, 0xFF0A0514, 3);
        p.Fill(x + 40, top + 60, 30, 45, 0xFFFFC850);
    }
    p.Fill(0, 860, kPlanW, 100, 0xFF1E1428);
}

void Lake(Plan& p) {
    p.Sky(0xFF64AAE6, 0xFFDCF0FF, 520);
    p.Peaks(520, 300, 380, 0xFF8296AA, 0xFFFFFFFF, 150);
    p.Gradient(0, 520, kPlanW, 440, 0xFF4682BE, 0xFF1E4678);
    for (int y = 560; y < 960; y += 50)
        for (int x = (y / 50 % 2) * 80; x < kPlanW; x += 160) p.Line(x, y, x + 60, y, 0xFFA0D2F0, 3);
    p.Fill(0, 900, kPlanW, 60, 0xFF6E8C50);
}

void Storm(Plan& p) {
    p.Sky(0xFF283241, 0xFF646E78, 720);
    for (int i = 0; i < 5; ++i) p.Cloud(i * 280 - 60, 40 + (i % 2) * 60, 360, 0xFF3C4650);
    // Three segments, each starting where the last ends, form a single zigzag bolt.
    p.Line(700, 120, 640, 300, 0xFFFFFFC8, 6);
    p.Line(640, 300, 700, 300, 0xFFFFFFC8, 6);
    p.Line(700, 300, 620, 480, 0xFFFFFFC8, 6);
    p.Hills(640, 600, 0xFF4B5041, 0xFF32372D, 50);
    for (int x = 100; x < kPlanW; x += 300) p.BareTree(x, 860, 240, 0xFF1E1E19);
    p.Fill(0, 860, kPlanW, 100, 0xFF32372D);
}

void Throne(Plan& p) {
    p.Sky(0xFF3C0A0A, 0xFF140505);
    for (int i = 0; i < 5; ++i) {
        const int x = 40 + i * 280;
        p.Gradient(x, 0, 120, 960, 0xFF6E3232, 0xFF3C1414);
        p.Frame(x, 0, 120, 960, 0xFF1E0505, 4);
        p.Fill(x - 20, 860, 160, 40, 0xFF502323);
        // A torch flame on each pillar, drawn after the pillar's gradient so it stays visible.
        p.Ellipse(x + 35, 300, 50, 80, 0xFFFF8C28, 0xFFFFD25A, 3);
    }
    p.Fill(0, 900, kPlanW, 60, 0xFF280A0A);
}

void Night(Plan& p) {
    p.Sky(0xFF0A1432, 0xFF28466E, 700);
    p.Stars(160, 640, 0xFFFFFFF0);
    p.Ellipse(160, 100, 130, 130, 0xFFFFFAD2);
    // A smaller disc near the sky colour, drawn over the moon and off its centre, leaves a
    // crescent. It must follow the moon.
    p.Ellipse(200, 90, 110, 110, 0xFF0E1838);
    p.Hills(560, 600, 0xFF1E3246, 0xFF0A141E, 220);
    p.Hills(720, 460, 0xFF142332, 0xFF0A141E, 60);
    p.Fill(0, 880, kPlanW, 80, 0xFF0F1923);
}

void Classroom(Plan& p) {
    p.Sky(0xFFD2BE96, 0xFFB49B73);
    p.Fill(80, 80, 1120, 660, 0xFF8C6438);
    p.Fill(110, 110, 1060, 600, 0xFF2D5A41);
    for (int i = 0; i < 5; ++i) p.Line(200 + i * 190, 180 + (i % 2) * 60, 320 + i * 190, 200 + (i % 2) * 60, 0xFFDCE6DC, 5);
    p.Fill(110, 710, 1060, 30, 0xFF6E4B28);
    p.Fill(0, 820, kPlanW, 140, 0xFF8C6E4B);
    for (int x = 0; x < kPlanW; x += 80) p.Line(x, 820, x, 960, 0xFF6E5032, 3);
}

}  // namespace

// Every case here names a Landscape value; any other value matches no case and returns the canvas
// still transparent.
Canvas PaintLandscape(Landscape kind, int width, int height) {
    Canvas canvas(width, height);
    Plan plan(canvas);
    switch (kind) {
        case Landscape::Meadow: Meadow(plan); break;
        case Landscape::Town: Town(plan); break;
        case Landscape::Crags: Crags(plan); break;
        case Landscape::Marsh: Marsh(plan); break;
        case Landscape::Moor: Moor(plan); break;
        case Landscape::Library: Library(plan); break;
        case Landscape::Shrine: Shrine(plan); break;
        case Landscape::Citadel: Citadel(plan); break;
        case Landscape::Lake: Lake(plan); break;
        case Landscape::Storm: Storm(plan); break;
        case Landscape::Throne: Throne(plan); break;
        case Landscape::Night: Night(plan); break;
        case Landscape::Classroom: Classroom(plan); break;
    }
    return canvas;
}

}  // namespace databuilder::scene
