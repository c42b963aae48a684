/*
 * Base window for the settings dialogs. It is non-modal, hides instead of closing, hides on Esc
 * and gives other keys to the editor. It also lays out OK and cancel buttons. Each button's
 * callback carries a plain function pointer and finds its dialog through the button's window. A
 * subclass sets firstBox_ so that ShowFocused can focus it.
 */
#include "editor/app/SettingsDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include "editor/app/EditorApp.h"

namespace editor {

SettingsDialog::SettingsDialog(EditorApp& app, int width, int height, const char* title)
    : Fl_Double_Window(0, 0, width, height, title), app_(app) {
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
        // Keys the editor does not use fall through to the window's own handling.
        if (app_.HandleKeyEvent()) return 1;
    }
    return Fl_Double_Window::handle(event);
}

void SettingsDialog::AddButton(int x, int y, const char* label, void (*action)(SettingsDialog&)) {
    auto* button = new Fl_Button(x, y, kButtonWidth, kButtonHeight, label);
    button->callback([](Fl_Widget* widget, void* act) {
        // The action travels through FLTK's void* user data. widget->window() is this dialog
        // because the button is made before the subclass calls end().
        reinterpret_cast<void (*)(SettingsDialog&)>(act)(*static_cast<SettingsDialog*>(widget->window()));
    }, reinterpret_cast<void*>(action));
}

void SettingsDialog::AddOkAndCancel(void (*ok)(SettingsDialog&), const char* cancelLabel) {
    const int gap = kMargin;
    // Example: a 400-pixel dialog gives (400 - 180 - 12) / 2 = 104, so the buttons start at 104
    // and 206 and leave 104 pixels on the right.
    const int left = (w() - 2 * kButtonWidth - gap) / 2;
    // Example: a 134-pixel dialog puts the buttons' top at 134 - 12 - 28 = 94.
    const int top = h() - kMargin - kButtonHeight;
    AddButton(left, top, "OK", ok);
    AddButton(left + kButtonWidth + gap, top, cancelLabel, [](SettingsDialog& dialog) { dialog.hide(); });
}

}  // namespace editor
