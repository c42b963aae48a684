#pragma once
// Include lines of a story script: `#include "name"` as the first word of a line (blanks
// and tabs may come before it and between the keyword and the name).

#include <functional>
#include <string>

namespace adv {

// Walks the text line by line; for every include line calls onInclude with the name, then
// overwrites the line's first two bytes with "//" so that the compiler skips it. Other
// lines stay as they are. The callback gets its own copy of the name.
void ScanIncludeLines(std::string& text, const std::function<void(const std::string& name)>& onInclude);

}  // namespace adv
