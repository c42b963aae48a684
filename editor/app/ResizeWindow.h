#pragma once
// The size dialog: the map's width and height in pixels; OK makes them a whole number of
// cells within the editor's limits and resizes the map.

#include <FL/Fl_Input.H>

#include <cstdint>

#include "editor/app/SettingsDialog.h"

namespace editor {

class ResizeWindow : public SettingsDialog {
public:
    explicit ResizeWindow(EditorApp& app);
    void SetTexts(std::int32_t width, std::int32_t height);

private:
    Fl_Input* width_;
    Fl_Input* height_;
};

}  // namespace editor
