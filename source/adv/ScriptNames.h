#pragma once
// File names that story scripts supply (includes, music, sound effects, pictures) are only
// ever looked up inside the program's data: an absolute name or one that climbs out with a
// ".." component counts as missing.

#include <string_view>

namespace adv {

// True when the name may be looked up. '\' and '/' both separate folders, except a 0x5C
// that is the trail byte of a Shift-JIS character.
bool IsDataLookupName(std::string_view name);

}  // namespace adv
