/*
 * Builds the doll dialog: X and Y integer boxes and a not-set check box. The check box reports to
 * the document as soon as it is clicked, while the two boxes reach it only through OK, which also
 * hides the dialog. ShowDoll and ShowNotSet only refill the widgets from values the app passes in.
 */
#include "editor/app/CursorWindow.h"

#include <FL/Fl_Box.H>

#include <string>

#include "editor/app/EditorApp.h"

namespace editor {

CursorWindow::CursorWindow(EditorApp& app) : SettingsDialog(app, 280, 166, "タッシク表示位置設定") {
    x_ = new Fl_Int_Input(80, 14, 100, kRowHeight);
    y_ = new Fl_Int_Input(80, 50, 100, kRowHeight);
    new Fl_Box(kMargin, 14, 60, kRowHeight, "X 座標");
    new Fl_Box(kMargin, 50, 60, kRowHeight, "Y 座標");
    notSet_ = new Fl_Check_Button(kMargin, 86, 280 - 2 * kMargin, kRowHeight, "タッシクの初期位置を指定しない");
    // The callback's data is the app, so the box reaches the document without going through the
    // dialog.
    notSet_->callback([](Fl_Widget* box, void* data) {
        static_cast<EditorApp*>(data)->Document().SetDollNotSet(static_cast<Fl_Check_Button*>(box)->value() != 0);
    }, &app);
    AddOkAndCancel([](SettingsDialog& dialog) {
        auto& self = static_cast<CursorWindow&>(dialog);
        self.app_.Document().ApplyDollDialog(self.x_->value(), self.y_->value());
        self.hide();
    }, "CANCEL");
    end();
    firstBox_ = x_;
    // Shows 320, 240 and not set until the app's DollChanged passes the document's values.
    ShowDoll(320, 240, true);
}

void CursorWindow::ShowDoll(std::int32_t x, std::int32_t y, bool notSet) {
    x_->value(std::to_string(x).c_str());
    y_->value(std::to_string(y).c_str());
    ShowNotSet(notSet);
}

// Leaves X and Y as typed; the app calls this from DollBoxChanged.
void CursorWindow::ShowNotSet(bool notSet) { notSet_->value(notSet ? 1 : 0); }

}  // namespace editor
