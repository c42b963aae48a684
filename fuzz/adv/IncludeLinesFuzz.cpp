// Any bytes as a script: the include scanner reads only inside the text, reports names that
// lie within one line, and changes nothing but the first two bytes of an include line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "source/adv/IncludeLines.h"
#include "source/adv/ScriptNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::string text = original;
    std::size_t includes = 0;
    adv::ScanIncludeLines(text, [&](const std::string& name) {
        if (name.find('\n') != std::string::npos || name.find('"') != std::string::npos) std::abort();
        adv::IsDataLookupName(name);
        ++includes;
    });
    if (text.size() != original.size()) std::abort();
    std::size_t changedLines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == original[i]) continue;
        // Only a line's first two bytes change, and they become "//".
        const bool lineStart = i == 0 || original[i - 1] == '\n';
        const bool second = i >= 1 && (i == 1 || original[i - 2] == '\n');
        if (text[i] != '/' || !(lineStart || second)) std::abort();
        if (lineStart) ++changedLines;
    }
    if (changedLines > includes) std::abort();
    return 0;
}
