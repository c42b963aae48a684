#pragma once
// The toolkit's file chooser behind the editor's open and save dialogs.

#include <optional>
#include <string>

#include "editor/src/MapFiles.h"

namespace editor {

// The chosen path, or nothing on cancel. Replacing an existing file is confirmed by the
// caller, after the default extension has been added.
std::optional<std::string> ChooseMapFile(const FileDialogTexts& texts, const std::string& preset, bool save);

}  // namespace editor
