#pragma once

#include <string>

namespace kit {

// Reports a failure of the frame: on standard error, and in a box titled "ERROR" unless the
// kit is headless or no display can show one. The text is UTF-8.
void ShowErrorBox(const std::string& utf8);

}  // namespace kit
