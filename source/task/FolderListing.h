#pragma once
// The listing of a program folder that the game's lists are numbered by (the stage maps, the
// story scripts): its regular files of one suffix in an order that does not depend on the order
// the files were made in nor on letter case.

#include <string>
#include <string_view>
#include <vector>

struct ListedSuffix {
    std::string_view text;       // the ending a listed name has, e.g. ".bin"
    bool anyLetterCase = false;  // whether ".BIN" ends a name too
    bool keep = false;           // whether the listed names keep it
};

// The Shift-JIS names of the regular files in `folder` (a program path, '\' or '/' separated)
// whose names end in `suffix`, sorted by their ASCII-upper-cased bytes, ties by their raw
// bytes. A file named just the suffix is listed under the empty name when the suffix is
// dropped, and left out when it is kept. A name is listed only when its Shift-JIS form opens
// it again (a name with no such form is left out); a missing folder lists nothing.
std::vector<std::string> ListFolder(std::string_view folder, const ListedSuffix& suffix);
