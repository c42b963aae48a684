#include "editor/app/CursorWindow.h"

#include <FL/Fl_Box.H>

#include <string>

#include "editor/app/EditorApp.h"

namespace editor {

CursorWindow::CursorWindow(EditorApp& app) : SettingsDialog(app, 99, 106, "タッシク表示位置設定") {
    x_ = new Fl_Int_Input(X(35), Y(15), X(42), Y(16));
    y_ = new Fl_Int_Input(X(35), Y(37), X(43), Y(16));
    new Fl_Box(X(4), Y(15), X(30), Y(16), "X 座標");
    new Fl_Box(X(4), Y(37), X(30), Y(16), "Y 座標");
    notSet_ = new Fl_Check_Button(X(4), Y(61), X(92), Y(12), "タッシクの初期位置を指定しない");
    notSet_->callback([](Fl_Widget* box, void* data) {
        static_cast<EditorApp*>(data)->Document().SetDollNotSet(static_cast<Fl_Check_Button*>(box)->value() != 0);
    }, &app);
    AddButton(14, 81, 35, 16, "OK", [](SettingsDialog& dialog) {
        auto& self = static_cast<CursorWindow&>(dialog);
        self.app_.Document().ApplyDollDialog(self.x_->value(), self.y_->value());
        self.hide();
    });
    AddButton(52, 81, 35, 16, "CANCEL", Cancel);
    end();
    firstBox_ = x_;
    ShowDoll(320, 240, true);
}

void CursorWindow::ShowDoll(std::int32_t x, std::int32_t y, bool notSet) {
    x_->value(std::to_string(x).c_str());
    y_->value(std::to_string(y).c_str());
    notSet_->value(notSet ? 1 : 0);
}

}  // namespace editor
