#pragma once
// The editor's commands, as the menu and the keys of every window give them, carried out on
// the document through a narrow view of the window shell (tests put a fake in its place).

#include <optional>
#include <string>

#include "editor/src/MapDocument.h"
#include "editor/src/MapFiles.h"

namespace editor {

enum class Command {
    kNone,
    kQuit,
    kScrollLeft,
    kScrollUp,
    kScrollRight,
    kScrollDown,
    kNewMap,
    kOpen,
    kSave,
    kSaveAs,
    kShowPalette40,
    kShowPalette80,
    kSizeDialog,
    kDollDialog,
    kClearMap,
    kCommentDialog,
    kConfigDialog,
};

// Key codes as the key commands number them (the window shell translates its own).
namespace keys {
inline constexpr int kEscape = 27;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kN = 78;
inline constexpr int kO = 79;
inline constexpr int kS = 83;
inline constexpr int kF1 = 112;
}  // namespace keys

// The menu's command ids.
namespace menu {
inline constexpr int kOpen = 40001;
inline constexpr int kSaveAs = 40002;
inline constexpr int kSave = 40003;
inline constexpr int kQuit = 40004;
inline constexpr int kPalette40 = 40008;
inline constexpr int kSizeDialog = 40010;
inline constexpr int kPalette80 = 40011;
inline constexpr int kClearMap = 40013;
inline constexpr int kNewMap = 40015;
inline constexpr int kDollDialog = 40017;
inline constexpr int kCommentDialog = 40020;
inline constexpr int kConfigDialog = 40022;
}  // namespace menu

// What a key does; kNone for every key without a command. Ctrl+S is kSave whatever the
// current file name; the command itself skips a save without a name.
Command CommandForKey(int key, bool ctrl, bool shift);
Command CommandForMenu(int id);

enum class DialogId { kSize, kDoll, kComment, kConfig };

// What the commands ask of the window shell.
class EditorUi {
public:
    virtual ~EditorUi() = default;
    virtual void ShowPalette(PaletteId id) = 0;
    // Shows a settings dialog with its first box focused.
    virtual void ShowDialog(DialogId id) = 0;
    // Ends the program without saving.
    virtual void Quit() = 0;
    // A box with the caption "ERROR" and an OK button (UTF-8 text).
    virtual void ErrorBox(const std::string& message) = 0;
    // Asks whether an existing file may be replaced.
    virtual bool ConfirmOverwrite(const std::string& path) = 0;
    // The file dialogs: the chosen path, or nothing on cancel. `preset` is the current name.
    virtual std::optional<std::string> ChooseOpenFile(const FileDialogTexts& texts, const std::string& preset) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogTexts& texts, const std::string& preset) = 0;
};

class EditorCommands {
public:
    EditorCommands(MapDocument& document, EditorUi& ui) : document_(document), ui_(ui) {}

    void Run(Command command);
    // A key press in any window; true when it was a command.
    bool HandleKey(int key, bool ctrl, bool shift);
    void HandleMenu(int id) { Run(CommandForMenu(id)); }

private:
    void Open();
    void Save();
    void SaveAs();

    MapDocument& document_;
    EditorUi& ui_;
};

}  // namespace editor
