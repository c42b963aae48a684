// The headless kit's input script parser on arbitrary text.

#include "kit/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kit::InputScript script;
    std::string error;
    if (kit::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error)) {
        std::int64_t previous = 0;
        for (const kit::ScriptEvent& e : script.events) {
            if (e.frame < previous) __builtin_trap();  // events come in frame order
            previous = e.frame;
        }
    } else if (error.rfind("line ", 0) != 0) {
        __builtin_trap();  // every refusal names its line
    }
    return 0;
}
