#pragma once
// What the four settings dialogs share: they start hidden, stay above the main window, hide
// on their close box, CANCEL or Esc (keeping what their boxes show), and pass every other key
// that their boxes leave alone to the editor's key commands.

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

namespace editor {

class EditorApp;

class SettingsDialog : public Fl_Double_Window {
public:
    // Width and height in dialog units of the dialog's font.
    SettingsDialog(EditorApp& app, int unitsWide, int unitsHigh, const char* title);

    // Shows the dialog with its first box focused.
    void ShowFocused();

    int handle(int event) override;

protected:
    // Dialog units to pixels.
    static int X(int units) { return units * 3 / 2; }
    static int Y(int units) { return units * 13 / 8; }

    // Makes a push button that runs `action` on this dialog.
    void AddButton(int x, int y, int w, int h, const char* label, void (*action)(SettingsDialog&));
    static void Cancel(SettingsDialog& dialog) { dialog.hide(); }

    EditorApp& app_;
    Fl_Widget* firstBox_ = nullptr;
};

}  // namespace editor
