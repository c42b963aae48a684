#include "kit/render/DrawLog.h"

namespace kit {

namespace {

struct DrawLogState {
    bool on = false;
    std::vector<LoggedQuad> quads;
};

DrawLogState& State() {
    static DrawLogState state;
    return state;
}

}  // namespace

void EnableDrawLog(bool on) {
    State().on = on;
    State().quads.clear();
}

bool DrawLogEnabled() { return State().on; }

const std::vector<LoggedQuad>& DrawLog() { return State().quads; }

void ClearDrawLog() { State().quads.clear(); }

void LogQuad(LoggedQuad quad) {
    if (State().on) State().quads.push_back(std::move(quad));
}

}  // namespace kit
