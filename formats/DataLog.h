#pragma once
// Where the file layer writes its few messages (Shift-JIS text). The kit installs its log
// here at start-up; with no sink the messages are dropped.

#include <string_view>

using DataLogSink = void (*)(std::string_view sjisText);

void SetDataLogSink(DataLogSink sink);
void WriteDataLog(std::string_view sjisText);
