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
    // Width and height in pixels; the editor places the dialog before it is first shown.
    SettingsDialog(EditorApp& app, int width, int height, const char* title);

    // Shows the dialog with its first box focused.
    void ShowFocused();

    int handle(int event) override;

protected:
    // The dialogs' layout, in pixels, for the editor's 14-pixel face: every label and button
    // text fits whole.
    static constexpr int kMargin = 12;
    static constexpr int kRowHeight = 24;
    static constexpr int kButtonWidth = 90;
    static constexpr int kButtonHeight = 28;

    // OK, which runs `ok` on this dialog, and CANCEL side by side, centred at the dialog's foot.
    void AddOkAndCancel(void (*ok)(SettingsDialog&), const char* cancelLabel);

    EditorApp& app_;
    Fl_Widget* firstBox_ = nullptr;

private:
    void AddButton(int x, int y, const char* label, void (*action)(SettingsDialog&));
};

}  // namespace editor
