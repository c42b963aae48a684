#include "editor/app/ConfigWindow.h"

#include <FL/Fl_Box.H>

#include <string>

#include "editor/app/EditorApp.h"

namespace editor {

ConfigWindow::ConfigWindow(EditorApp& app) : SettingsDialog(app, 166, 126, "その他の設定") {
    static const char* const kLabels[] = {"目標タイム", "制限時間", "マップ背景画像", "マップ音楽"};
    const int rows[] = {14, 35, 56, 78};
    for (int i = 0; i < 4; ++i) {
        boxes_[i] = new Fl_Int_Input(X(90), Y(rows[i]), X(58), Y(13));
        auto* label = new Fl_Box(X(10), Y(rows[i]), X(78), Y(13), kLabels[i]);
        label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    }
    AddButton(41, 105, 50, 14, "OK", [](SettingsDialog& dialog) {
        auto& self = static_cast<ConfigWindow&>(dialog);
        self.app_.Document().ApplyConfigDialog(self.boxes_[0]->value(), self.boxes_[1]->value(),
                                               self.boxes_[2]->value(), self.boxes_[3]->value());
        self.hide();
    });
    AddButton(95, 105, 50, 14, "CANCEL", Cancel);
    end();
    firstBox_ = boxes_[0];
    SetValues(StageSettings{});
}

void ConfigWindow::SetValues(const StageSettings& settings) {
    const int values[] = {settings.par, settings.timeLimit, settings.background, settings.music};
    for (int i = 0; i < 4; ++i) boxes_[i]->value(std::to_string(values[i]).c_str());
}

}  // namespace editor
