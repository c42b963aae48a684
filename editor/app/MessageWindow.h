#pragma once
// The comment dialog: the stage's comment, several lines, wrapped at the box's width and
// scrolled up and down; OK keeps at most 255 bytes of it (as the map file stores it).

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <string>

#include "editor/app/SettingsDialog.h"

namespace editor {

class MessageWindow : public SettingsDialog {
public:
    explicit MessageWindow(EditorApp& app);
    ~MessageWindow() override;
    // Shows a comment kept as Shift-JIS bytes with CR LF line breaks.
    void SetText(const std::string& sjis);

private:
    Fl_Text_Buffer buffer_;
    Fl_Text_Editor* text_;
};

}  // namespace editor
