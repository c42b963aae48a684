#pragma once
// The doll dialog: where the doll starts, or the box that leaves it unset. OK reads and clamps
// the position into the view; the box takes effect as it is clicked and changes nothing else.

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Int_Input.H>

#include <cstdint>

#include "editor/app/SettingsDialog.h"

namespace editor {

class CursorWindow : public SettingsDialog {
public:
    explicit CursorWindow(EditorApp& app);
    void ShowDoll(std::int32_t x, std::int32_t y, bool notSet);
    void ShowNotSet(bool notSet);

private:
    Fl_Int_Input* x_;
    Fl_Int_Input* y_;
    Fl_Check_Button* notSet_;
};

}  // namespace editor
