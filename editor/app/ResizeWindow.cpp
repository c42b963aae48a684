/*
 * Builds the size dialog: two text boxes with their labels, plus OK and CANCEL. OK passes both raw
 * strings to the document, which parses and clamps them, then hides the dialog.
 */
#include "editor/app/ResizeWindow.h"

#include <FL/Fl_Box.H>

#include <string>

#include "editor/app/EditorApp.h"

namespace editor {

ResizeWindow::ResizeWindow(EditorApp& app) : SettingsDialog(app, 300, 134, "エディットエリアの変更") {
    width_ = new Fl_Input(80, 14, 100, kRowHeight);
    height_ = new Fl_Input(80, 50, 100, kRowHeight);
    new Fl_Box(kMargin, 14, 60, kRowHeight, "幅");
    new Fl_Box(kMargin, 50, 60, kRowHeight, "高さ");
    AddOkAndCancel([](SettingsDialog& dialog) {
        auto& self = static_cast<ResizeWindow&>(dialog);
        self.app_.Document().ApplySizeDialog(self.width_->value(), self.height_->value());
        self.hide();
    }, "CANCEL");
    end();
    // ShowFocused puts the focus in the width box.
    firstBox_ = width_;
    // The boxes read 640 x 480 until SetTexts fills them again.
    SetTexts(640, 480);
}

void ResizeWindow::SetTexts(std::int32_t width, std::int32_t height) {
    width_->value(std::to_string(width).c_str());
    height_->value(std::to_string(height).c_str());
}

}  // namespace editor
