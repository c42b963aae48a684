#pragma once
// The settings dialog: par, time limit, background and music numbers, each clamped to 0..999
// by OK.

#include <FL/Fl_Int_Input.H>

#include "editor/app/SettingsDialog.h"
#include "editor/src/MapDocument.h"

namespace editor {

class ConfigWindow : public SettingsDialog {
public:
    explicit ConfigWindow(EditorApp& app);
    void SetValues(const StageSettings& settings);

private:
    Fl_Int_Input* boxes_[4];  // par, time limit, background, music
};

}  // namespace editor
