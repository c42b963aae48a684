#pragma once
// The toolkit's own texts (its file chooser's and its message boxes' buttons) in the editor's
// language, set once before the first window opens.

namespace editor {

void UseEditorToolkitTexts();

}  // namespace editor
