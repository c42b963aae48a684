/*
 * Writes a trace line for three codes of the in-stage scene, whose first code is 21: codes 21, 23
 * and 25 are its MsgLoadRegister, MsgInit and MsgExit. Any other message is ignored, and each call
 * returns 0.
 */
#include "source/schedule/zq/_zq_interface.h"

#include "kit/Trace.h"

#include <cstdio>

namespace {

void TraceAt(int line, const char* text) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "[%s,%d]\n%s\n", ".\\source\\schedule\\zq\\_zq_interface", line, text);
    kit::Trace(buffer);
}

}  // namespace

std::int32_t ZqModuleHandler(std::int32_t message) {
    // Shift-JIS: "game load registration", "game initialisation", "game end".
    switch (message) {
        case 21: TraceAt(41, "\x83\x51\x81\x5B\x83\x80\x83\x8D\x81\x5B\x83\x68\x93\x6F\x98\x5E\x8F\x88\x97\x9D"); break;
        case 23: TraceAt(47, "\x83\x51\x81\x5B\x83\x80\x8F\x89\x8A\xFA\x89\xBB\x8F\x88\x97\x9D"); break;
        case 25: TraceAt(54, "\x83\x51\x81\x5B\x83\x80\x8F\x49\x97\xB9\x8F\x88\x97\x9D"); break;
        default: break;
    }
    return 0;
}
