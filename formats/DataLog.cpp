/*
 * Keeps the single log function in an atomic pointer, read afresh on each write.
 */
#include "formats/DataLog.h"

#include <atomic>

namespace {
std::atomic<DataLogSink> gSink{nullptr};
}

void SetDataLogSink(DataLogSink sink) { gSink.store(sink); }

void WriteDataLog(std::string_view sjisText) {
    if (DataLogSink sink = gSink.load()) sink(sjisText);
}
