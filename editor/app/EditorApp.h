#pragma once
// The running editor: the document, its pictures and commands, and the windows that show
// them. It is the shell the commands talk to and the listener that keeps every window in step
// with the document.

#include <memory>
#include <optional>
#include <string>

#include "editor/src/EditorCommands.h"
#include "editor/src/MapDocument.h"
#include "editor/src/MapView.h"

namespace editor {

class MainWindow;
class PaletteWindow;
class ResizeWindow;
class CursorWindow;
class MessageWindow;
class ConfigWindow;

class EditorApp final : public EditorUi, public DocumentEvents {
public:
    explicit EditorApp(EditorSheets sheets);
    ~EditorApp() override;

    // Creates and shows the main window, the palettes and the hidden dialogs. False (after an
    // "ERROR" box) when a palette cannot be built for its sheet.
    bool Start();

    MapDocument& Document() { return document_; }
    EditorCommands& Commands() { return commands_; }
    const EditorSheets& Sheets() const { return sheets_; }

    // A key event (FL_KEYBOARD or FL_SHORTCUT) from any of the editor's windows: true when
    // the key was a command.
    bool HandleKeyEvent();

    // EditorUi.
    void ShowPalette(PaletteId id) override;
    void ShowDialog(DialogId id) override;
    void Quit() override;
    void ErrorBox(const std::string& message) override;
    bool ConfirmOverwrite(const std::string& path) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogTexts& texts, const std::string& preset) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogTexts& texts, const std::string& preset) override;

    // DocumentEvents.
    void ViewChanged() override;
    void PalettesChanged() override;
    void CaptionChanged() override;
    void SizeChanged() override;
    void DollChanged() override;
    void DollBoxChanged() override;
    void SettingsChanged() override;
    void CommentChanged() override;

private:
    void PlaceDialogs();
    void PlaceMessageBox();

    EditorSheets sheets_;
    MapDocument document_;
    EditorCommands commands_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<PaletteWindow> palette40_;
    std::unique_ptr<PaletteWindow> palette80_;
    std::unique_ptr<ResizeWindow> resize_;
    std::unique_ptr<CursorWindow> cursor_;
    std::unique_ptr<MessageWindow> message_;
    std::unique_ptr<ConfigWindow> config_;
};

// The key code the commands know for an FLTK key (0 for keys without one).
int VirtualKeyOf(int flKey);

}  // namespace editor
