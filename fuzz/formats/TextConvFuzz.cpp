// Text conversion on arbitrary bytes: the lenient forms always finish, and wherever the exact
// form succeeds the lenient one agrees with it.
#include "formats/TextConv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = SjisToUtf8(text);
    if (const auto exact = SjisToUtf8Exact(text); exact && *exact != utf8) std::abort();
    const std::string sjis = Utf8ToSjis(text);
    if (const auto exact = Utf8ToSjisExact(text); exact && *exact != sjis) std::abort();
    return 0;
}
