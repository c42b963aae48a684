/*
 * Keeps one process-wide flag that gates Trace; the environment can only turn it on, and each
 * traced text is converted and flushed at once.
 */
#include "Trace.h"

#include "formats/TextConv.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kit {

namespace {
bool traceOn = false;
}

void SetTraceEnabled(bool on) { traceOn = on; }

bool TraceEnabled() { return traceOn; }

void EnableTraceFromEnvironment() {
    const char* value = std::getenv("SORNEL_TRACE");
    // An empty value or "0" leaves the flag as it was.
    if (value && *value && std::string_view(value) != "0") traceOn = true;
}

void Trace(std::string_view sjis) {
    if (!traceOn) return;
    const std::string utf8 = SjisToUtf8(sjis);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

}  // namespace kit
