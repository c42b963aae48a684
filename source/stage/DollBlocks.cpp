#include "source/stage/DollBlocks.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/StageInput.h"
#include "source/stage/StageServices.h"
#include "source/stage/View.h"

namespace {

// Trail values that stand for "no cursor yet": the map's missing cursor start and the empty
// trail. A path from one of them is no movement of the doll.
bool IsTrailSentinel(float v) { return v == 2400.0f || v == StageView::kEmptyTrail; }

// Edges in the order that wins a tie.
enum Edge { Left, Right, Bottom, Top, EdgeCount };

struct Candidate {
    bool found = false;
    float x = 0.0f;
    float y = 0.0f;
};

bool Within(float v, float low, float high) { return low <= v && v <= high; }

struct PathEntry {
    float x = 0.0f;
    float y = 0.0f;
    float along = 0.0f;
};

// Where the path from P to C first enters the box, and how far along the path that is
// (along x unless the path is vertical, so entries into different boxes compare too).
std::optional<PathEntry> EntryIntoBox(const StageRect& box, float px, float py, float cx, float cy) {
    const float L = box.x, T = box.y, R = box.x + box.w, B = box.y + box.h;
    const float xmin = std::fmin(px, cx), xmax = std::fmax(px, cx);
    const float ymin = std::fmin(py, cy), ymax = std::fmax(py, cy);
    const bool vertical = px == cx;
    // The path as y = m X + c, for a path that is not vertical.
    const float m = vertical ? 0.0f : (py - cy) / (px - cx);
    const float c = cy - m * cx;

    Candidate at[EdgeCount];
    if (!vertical) {
        if (const float yL = m * L + c; Within(L, xmin, xmax) && Within(yL, T, B)) at[Left] = {true, L, yL};
        if (const float yR = m * R + c; Within(R, xmin, xmax) && Within(yR, T, B)) at[Right] = {true, R, yR};
    }
    if (Within(T, ymin, ymax)) {
        if (vertical) {
            if (Within(cx, L, R)) at[Top] = {true, cx, T};
        } else if (m != 0.0f) {
            if (const float xT = (T - c) / m; Within(xT, L, R)) at[Top] = {true, xT, T};
        }
    }
    if (Within(B, ymin, ymax)) {
        if (vertical || m == 0.0f) {
            if (Within(cx, L, R)) at[Bottom] = {true, cx, B};
        } else if (const float xB = (B - c) / m; Within(xB, L, R)) {
            at[Bottom] = {true, xB, B};
        }
    }

    // The candidate nearest to where the cursor came from; all lie on the path, so the
    // distance along x decides unless the path is vertical (then along y). A pair of top and
    // bottom alone goes by y as well, which for a sloped path orders them the same way.
    const bool alongX = !vertical && (at[Left].found || at[Right].found);
    int best = -1;
    float bestDistance = 0.0f;
    for (int e = 0; e < EdgeCount; ++e) {
        if (!at[e].found) continue;
        const float d = alongX ? std::fabs(at[e].x - px) : std::fabs(at[e].y - py);
        if (best < 0 || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    if (best < 0) return std::nullopt;
    const float along = vertical ? std::fabs(at[best].y - py) : std::fabs(at[best].x - px);
    return PathEntry{at[best].x, at[best].y, along};
}

bool IsDollBlock(const CBase_Object& object) {
    return object.kind == ObjectKind::DollBlockL || object.kind == ObjectKind::DollBlockS;
}

// Where in the object list the doll block that makes the frame's pass stands. Every doll
// block updates once a frame, so the pass runs once a frame, in the update of the block found
// there; should that entry be no doll block (a new stage), the first doll block to update
// makes the pass and finds the place again.
std::size_t passMaker = 0;

}  // namespace

void StopDollAtBlocks(const CBase_Object& caller) {
    const auto& objects = GameWorld::objects;
    const bool makerKnown = passMaker < objects.size() && IsDollBlock(*objects[passMaker]);
    if (makerKnown && objects[passMaker].get() != &caller) return;

    const float px = View.CursorHistoryX[1], py = View.CursorHistoryY[1];
    const float cx = float(Input.now.x), cy = float(Input.now.y);
    if (px == cx && py == cy) return;
    if (IsTrailSentinel(px) || IsTrailSentinel(py)) return;

    // Every doll block on the path, in view or not: the one the doll reaches first stops it,
    // whatever their order in the list, so no wall of doll blocks can be crossed in one swipe.
    std::optional<PathEntry> first;
    bool makerFound = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CBase_Object& object = *objects[i];
        if (!IsDollBlock(object)) continue;
        if (!makerFound) {
            passMaker = i;
            makerFound = true;
        }
        if (object.state <= 0) continue;
        const auto entry = EntryIntoBox(object.ScreenBox(), px, py, cx, cy);
        if (entry && (!first || entry->along < first->along)) first = entry;
    }
    if (!first) return;

    // One pixel back toward where the cursor came from.
    const float sx = first->x + (cx >= px ? -1.0f : 1.0f);
    const float sy = first->y + (cy >= py ? -1.0f : 1.0f);
    StageServices::Current().WarpMouse(sx, sy);
    View.CursorHistoryX.fill(sx);
    View.CursorHistoryY.fill(sy);
}

void CTassikBlockB::Init(int, double x, double y) {
    Place(x, y, ObjectKind::DollBlockL, 1, 0);
    mark = 0;
}

void CTassikBlockB::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsLarge, 320.0f, 80.0f);
}

void CTassikBlockS::Init(int, double x, double y) {
    Place(x, y, ObjectKind::DollBlockS, 1, 0);
    mark = 0;
}

void CTassikBlockS::Draw() {
    if (state > 0) DrawChip(StageSheet::ChipsSmall, 160.0f, 120.0f);
}
