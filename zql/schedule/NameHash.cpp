#include "zql/schedule/NameHash.h"

#include <limits>

namespace zql::schedule {

std::int32_t NameHash(std::string_view name) {
    std::uint32_t h = 0;
    for (const char ch : name) {
        // Bytes above 0x7F count as negative: names made of Shift-JIS bytes hash that way.
        const auto c = static_cast<std::int32_t>(static_cast<signed char>(ch));  // NOLINT(bugprone-signed-char-misuse)
        h = h * 37u + static_cast<std::uint32_t>(c);
    }
    const auto value = static_cast<std::int32_t>(h);
    if (value == std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return value < 0 ? -value : value;
}

}  // namespace zql::schedule
