#pragma once
// Strings handed over by scripts. The engine keeps value objects on its script stack at
// 4-byte alignment, so a `string` argument need not sit where a std::string may be
// accessed; it is read through an aligned copy of its bytes instead.

#include <string>

namespace adv {

// A copy of the std::string that lives at `address`, however it is aligned.
std::string CopyScriptString(const void* address);

}  // namespace adv
