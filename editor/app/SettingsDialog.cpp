#include "editor/app/SettingsDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include "editor/app/EditorApp.h"

namespace editor {

SettingsDialog::SettingsDialog(EditorApp& app, int unitsWide, int unitsHigh, const char* title)
    // Over the main window's view, below its menu.
    : Fl_Double_Window(160, 160, X(unitsWide), Y(unitsHigh), title), app_(app) {
    xclass("sornel-dialog");
    set_non_modal();
    callback([](Fl_Widget* window, void*) { window->hide(); });
}

void SettingsDialog::ShowFocused() {
    show();
    if (firstBox_ != nullptr) firstBox_->take_focus();
}

int SettingsDialog::handle(int event) {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
        // Esc cancels the dialog instead of ending the program.
        if (Fl::event_key() == FL_Escape) {
            hide();
            return 1;
        }
        if (app_.HandleKeyEvent()) return 1;
    }
    return Fl_Double_Window::handle(event);
}

void SettingsDialog::AddButton(int x, int y, int w, int h, const char* label, void (*action)(SettingsDialog&)) {
    auto* button = new Fl_Button(X(x), Y(y), X(w), Y(h), label);
    button->callback([](Fl_Widget* widget, void* act) {
        reinterpret_cast<void (*)(SettingsDialog&)>(act)(*static_cast<SettingsDialog*>(widget->window()));
    }, reinterpret_cast<void*>(action));
}

}  // namespace editor
