/*
 * Keeps the switch and both logs in one function-local static, built on first use, that every call
 * here shares; the loggers append only while the switch is on.
 */
#include "kit/render/DrawLog.h"

namespace kit {

namespace {

struct DrawLogState {
    bool on = false;
    std::vector<LoggedQuad> quads;
    std::vector<LoggedText> texts;
};

DrawLogState& State() {
    static DrawLogState state;
    return state;
}

}  // namespace

void EnableDrawLog(bool on) {
    State().on = on;
    // Either switch empties both logs, so after switching on they hold only what was rendered
    // later.
    ClearDrawLog();
}

bool DrawLogEnabled() { return State().on; }

const std::vector<LoggedQuad>& DrawLog() { return State().quads; }

const std::vector<LoggedText>& TextLog() { return State().texts; }

void ClearDrawLog() {
    State().quads.clear();
    State().texts.clear();
}

void LogQuad(LoggedQuad quad) {
    if (State().on) State().quads.push_back(std::move(quad));
}

void LogText(LoggedText text) {
    if (State().on) State().texts.push_back(std::move(text));
}

}  // namespace kit
