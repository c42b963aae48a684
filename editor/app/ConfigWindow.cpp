/*
 * Builds the other-settings dialog: four labelled integer boxes filled from a StageSettings. OK
 * hands their four texts to the document and hides the dialog, and the app refills the boxes
 * through SetValues whenever the document's settings change.
 */
#include "editor/app/ConfigWindow.h"

#include <FL/Fl_Box.H>

#include <string>

#include "editor/app/EditorApp.h"

namespace editor {

ConfigWindow::ConfigWindow(EditorApp& app) : SettingsDialog(app, 260, 202, "その他の設定") {
    static const char* const kLabels[] = {"目標タイム", "制限時間", "マップ背景画像", "マップ音楽"};
    for (int i = 0; i < 4; ++i) {
        // Rows start 36 pixels apart from 14, so at 14, 50, 86 and 122.
        const int top = 14 + 36 * i;
        boxes_[i] = new Fl_Int_Input(140, top, 108, kRowHeight);
        auto* label = new Fl_Box(kMargin, top, 120, kRowHeight, kLabels[i]);
        label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    }
    AddOkAndCancel([](SettingsDialog& dialog) {
        // The callback is given the dialog as a SettingsDialog, so it casts back to reach boxes_.
        auto& self = static_cast<ConfigWindow&>(dialog);
        self.app_.Document().ApplyConfigDialog(self.boxes_[0]->value(), self.boxes_[1]->value(),
                                               self.boxes_[2]->value(), self.boxes_[3]->value());
        self.hide();
    }, "CANCEL");
    end();
    firstBox_ = boxes_[0];
    // Defaults show until the app's SettingsChanged passes the document's own settings.
    SetValues(StageSettings{});
}

void ConfigWindow::SetValues(const StageSettings& settings) {
    // Same order as boxes_ and the OK call: par, time limit, background, music.
    const int values[] = {settings.par, settings.timeLimit, settings.background, settings.music};
    for (int i = 0; i < 4; ++i) boxes_[i]->value(std::to_string(values[i]).c_str());
}

}  // namespace editor
