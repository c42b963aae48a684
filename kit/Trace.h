#pragma once
// The trace sink: lines the program writes where nobody looks (module traces, script
// loading, story-scene begin and end). They are printed, converted to UTF-8, only while
// tracing is on (--trace, or SORNEL_TRACE set to anything but "0" or empty).

#include <string_view>

namespace kit {

void SetTraceEnabled(bool on);
bool TraceEnabled();
// Reads SORNEL_TRACE once; called by the application frame.
void EnableTraceFromEnvironment();
// Writes Shift-JIS text to standard output when tracing is on.
void Trace(std::string_view sjis);

}  // namespace kit
