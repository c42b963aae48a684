#pragma once
// The story scripts the debug menu's run list offers: the regular files of a folder whose
// names end in ".as" (any letter case).

#include <string>
#include <string_view>
#include <vector>

// The Shift-JIS names of the scripts in `folder` (a program path, '\' or '/' separated),
// sorted by their ASCII-upper-cased bytes, ties by their raw bytes, so the list does not
// depend on the order the files were made in. A name with no Shift-JIS form is left out; a
// missing folder lists nothing.
std::vector<std::string> ListScriptFiles(std::string_view folder);
