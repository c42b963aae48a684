#pragma once

#include <cstdint>
#include <string_view>

namespace zql::schedule {

// Hash of a schedule name: h = h * 37 + c over the bytes taken as signed chars, with 32-bit
// wrap-around, then made non-negative. The one value without a positive counterpart,
// -2147483648, gives 2147483647, so the result is always in 0..2147483647.
std::int32_t NameHash(std::string_view name);

}  // namespace zql::schedule
