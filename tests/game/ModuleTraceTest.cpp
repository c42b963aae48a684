/*
 * TraceOf captures stdout while both module handlers take one message, returning whatever the pair
 * prints. The test sends every code from -2 to 66 with tracing on. Only 21, 23 and 25 must print,
 * each as a bracketed source path and line followed by one message line. With tracing off, code 21
 * prints nothing.
 */
#include "kit/Trace.h"
#include "source/schedule/qv/_qv_interface.h"
#include "source/schedule/zq/_zq_interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string TraceOf(std::int32_t message) {
    testing::internal::CaptureStdout();
    ZqModuleHandler(message);
    QvModuleHandler(message);
    return testing::internal::GetCapturedStdout();
}

// Every code a scene or the system broadcasts: only the in-stage scene's load, start and end
// are traced.
TEST(ModuleTrace, TheZqModuleTracesTheInStageScenesLoadStartAndEnd) {
    kit::SetTraceEnabled(true);
    for (std::int32_t message = -2; message <= 66; ++message) {
        SCOPED_TRACE(message);
        const std::string out = TraceOf(message);
        switch (message) {
            case 21: EXPECT_EQ(out, "[.\\source\\schedule\\zq\\_zq_interface,41]\nゲームロード登録処理\n"); break;
            case 23: EXPECT_EQ(out, "[.\\source\\schedule\\zq\\_zq_interface,47]\nゲーム初期化処理\n"); break;
            case 25: EXPECT_EQ(out, "[.\\source\\schedule\\zq\\_zq_interface,54]\nゲーム終了処理\n"); break;
            default: EXPECT_EQ(out, ""); break;
        }
    }
    kit::SetTraceEnabled(false);
    EXPECT_EQ(TraceOf(21), "") << "nothing is printed while tracing is off";
}

}  // namespace
