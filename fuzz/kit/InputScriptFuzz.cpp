// The headless kit's input script parser on arbitrary text.

#include "kit/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kit::InputScript script;
    std::string error;
    if (kit::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error)) {
        auto ordered = [](const std::vector<kit::ScriptEvent>& events) {
            std::int64_t previous = 0;
            for (const kit::ScriptEvent& e : events) {
                if (e.frame < previous) return false;
                previous = e.frame;
            }
            return true;
        };
        // Every part comes in frame order, and none goes on past the wait that ends it.
        if (!ordered(script.events)) __builtin_trap();
        const std::vector<kit::ScriptEvent>* before = &script.events;
        for (const kit::CaptionWait& wait : script.waits) {
            if (!before->empty() && before->back().frame > wait.frame) __builtin_trap();
            if (wait.caption.empty() || !ordered(wait.events)) __builtin_trap();
            before = &wait.events;
        }
    } else if (error.rfind("line ", 0) != 0) {
        __builtin_trap();  // every refusal names its line
    }
    return 0;
}
