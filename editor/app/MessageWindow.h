#pragma once
// The comment dialog: the stage's comment, several lines; OK keeps at most 255 bytes of it
// (as the map file stores it).

#include <FL/Fl_Multiline_Input.H>

#include <string>

#include "editor/app/SettingsDialog.h"

namespace editor {

class MessageWindow : public SettingsDialog {
public:
    explicit MessageWindow(EditorApp& app);
    // Shows a comment kept as Shift-JIS bytes with CR LF line breaks.
    void SetText(const std::string& sjis);

private:
    Fl_Multiline_Input* text_;
};

}  // namespace editor
