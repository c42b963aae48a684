#include "editor/app/ResizeWindow.h"

#include <FL/Fl_Box.H>

#include <string>

#include "editor/app/EditorApp.h"

namespace editor {

ResizeWindow::ResizeWindow(EditorApp& app) : SettingsDialog(app, 83, 86, "エディットエリアの変更") {
    width_ = new Fl_Input(X(30), Y(15), X(42), Y(16));
    height_ = new Fl_Input(X(30), Y(37), X(43), Y(16));
    new Fl_Box(X(4), Y(15), X(24), Y(16), "幅");
    new Fl_Box(X(4), Y(37), X(24), Y(16), "高さ");
    AddButton(4, 63, 35, 16, "OK", [](SettingsDialog& dialog) {
        auto& self = static_cast<ResizeWindow&>(dialog);
        self.app_.Document().ApplySizeDialog(self.width_->value(), self.height_->value());
        self.hide();
    });
    AddButton(42, 63, 35, 16, "CANCEL", Cancel);
    end();
    firstBox_ = width_;
    SetTexts(640, 480);
}

void ResizeWindow::SetTexts(std::int32_t width, std::int32_t height) {
    width_->value(std::to_string(width).c_str());
    height_->value(std::to_string(height).c_str());
}

}  // namespace editor
