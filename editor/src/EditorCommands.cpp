/*
 * Maps key presses and menu ids to one Command and carries it out. Both paths go through Run,
 * which sends scrolling, new map and clear to the document, palettes and dialogs to the UI, and
 * file commands to Open, Save and SaveAs. Those three ask the UI for a path and call the document.
 * On failure they build a Japanese message from errno or from checks on the file.
 */
#include "editor/src/EditorCommands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace editor {

Command CommandForKey(int key, bool ctrl, bool shift) {
    switch (key) {
        // The settings dialogs hide on Esc before calling the editor, so Esc quits only from other
        // windows.
        case keys::kEscape: return Command::kQuit;
        case keys::kLeft: return Command::kScrollLeft;
        case keys::kUp: return Command::kScrollUp;
        case keys::kRight: return Command::kScrollRight;
        case keys::kDown: return Command::kScrollDown;
        // N, O and S act only with Ctrl; Shift matters only for S.
        case keys::kN: return ctrl ? Command::kNewMap : Command::kNone;
        case keys::kO: return ctrl ? Command::kOpen : Command::kNone;
        case keys::kS: return !ctrl ? Command::kNone : shift ? Command::kSaveAs : Command::kSave;
        case keys::kF1: return Command::kShowPalette40;
        // Function keys are counted on from F1: F2 is kF1 + 1, and F5 to F7 have no command.
        case keys::kF1 + 1: return Command::kShowPalette80;
        case keys::kF1 + 2: return Command::kSizeDialog;
        case keys::kF1 + 3: return Command::kDollDialog;
        case keys::kF1 + 7: return Command::kClearMap;
        case keys::kF1 + 8: return Command::kCommentDialog;
        case keys::kF1 + 9: return Command::kConfigDialog;
        default: return Command::kNone;
    }
}

Command CommandForMenu(int id) {
    switch (id) {
        case menu::kOpen: return Command::kOpen;
        case menu::kSaveAs: return Command::kSaveAs;
        case menu::kSave: return Command::kSave;
        case menu::kQuit: return Command::kQuit;
        case menu::kPalette40: return Command::kShowPalette40;
        case menu::kSizeDialog: return Command::kSizeDialog;
        case menu::kPalette80: return Command::kShowPalette80;
        case menu::kClearMap: return Command::kClearMap;
        case menu::kNewMap: return Command::kNewMap;
        case menu::kDollDialog: return Command::kDollDialog;
        case menu::kCommentDialog: return Command::kCommentDialog;
        case menu::kConfigDialog: return Command::kConfigDialog;
        default: return Command::kNone;
    }
}

bool EditorCommands::HandleKey(int key, bool ctrl, bool shift) {
    const Command command = CommandForKey(key, ctrl, shift);
    Run(command);
    // kNone is run too, doing nothing. The result tells the calling window whether the key was
    // used.
    return command != Command::kNone;
}

void EditorCommands::Run(Command command) {
    switch (command) {
        case Command::kNone: break;
        case Command::kQuit: ui_.Quit(); break;
        case Command::kScrollLeft: document_.ScrollLeft(); break;
        case Command::kScrollUp: document_.ScrollUp(); break;
        case Command::kScrollRight: document_.ScrollRight(); break;
        case Command::kScrollDown: document_.ScrollDown(); break;
        case Command::kNewMap: document_.NewMap(); break;
        case Command::kOpen: Open(); break;
        case Command::kSave: Save(); break;
        case Command::kSaveAs: SaveAs(); break;
        case Command::kShowPalette40: ui_.ShowPalette(PaletteId::kChips40); break;
        case Command::kShowPalette80: ui_.ShowPalette(PaletteId::kChips80); break;
        case Command::kSizeDialog: ui_.ShowDialog(DialogId::kSize); break;
        case Command::kDollDialog: ui_.ShowDialog(DialogId::kDoll); break;
        case Command::kClearMap: document_.ClearMap(); break;
        case Command::kCommentDialog: ui_.ShowDialog(DialogId::kComment); break;
        case Command::kConfigDialog: ui_.ShowDialog(DialogId::kConfig); break;
    }
}

namespace {

// What went wrong with a file, in the editor's words; the system's own text for the rarer
// failures.
std::string SystemReason(int error) {
    // Common errno values get fixed messages; any other value falls back to strerror's text.
    switch (error) {
        case ENOENT: return "ファイルまたはフォルダがありません。";
        case EACCES:
        case EPERM: return "アクセスが許可されていません。";
        case EISDIR: return "フォルダです。";
        case ENOSPC: return "ディスクに空きがありません。";
        case EROFS: return "読み取り専用の場所です。";
        default: return std::string("システムのエラーです（") + std::strerror(error) + "）。";
    }
}

// Why a file could not be opened for reading.
std::string ReadProblem(const std::string& path) {
    std::error_code ec;
    // A path that exists but is a folder or another non-regular file gets its own message before
    // any open is tried.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        return "通常のファイルではありません。";
    }
    // errno is cleared so that a value left over from earlier calls is not reported.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    // A stream that failed without setting errno gets the generic message.
    if (!in) return errno != 0 ? SystemReason(errno) : "読み込めません。";
    if (IsTextMapPath(path)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // The limit is shown in MiB by shifting the byte count right by 20.
        if (!ec && size > kMaxTextMapBytes) return "テキストマップは " + std::to_string(kMaxTextMapBytes >> 20) + " MiB までです。";
    }
    // The file opened and no size limit applies, so the message given describes the range of a
    // complete map.
    return "640 x 480 から 2400 x 2400 ピクセルまでの完全なマップではありません。";
}

// Reads the errno left by the failed write; each caller clears errno just before saving.
std::string WriteProblem() { return errno != 0 ? SystemReason(errno) : "書き込めません。"; }

}  // namespace

void EditorCommands::Open() {
    // The chooser starts from the current name; cancelling it does nothing.
    const auto chosen = ui_.ChooseOpenFile(OpenMapDialogTexts(), document_.FileName());
    if (!chosen) return;
    if (!document_.OpenMap(*chosen)) {
        ui_.ErrorBox("マップ " + *chosen + " を開けませんでした。\n" + ReadProblem(*chosen));
    }
}

void EditorCommands::Save() {
    // With no current name, Save does nothing and shows no dialog.
    if (document_.FileName().empty()) return;
    // A text map is never overwritten with binary bytes: its name goes through the save
    // dialog first.
    if (IsTextMapPath(document_.FileName())) {
        SaveAs();
        return;
    }
    // Cleared so that WriteProblem reports only this save's error.
    errno = 0;
    if (!document_.SaveToCurrentFile()) {
        ui_.ErrorBox("マップを " + document_.FileName() + " に保存できませんでした。\n" + WriteProblem());
    }
}

void EditorCommands::SaveAs() {
    const FileDialogTexts& texts = SaveMapDialogTexts();
    std::string preset = document_.FileName();
    // A name ending in ".txt" is offered with its last three letters replaced by the default
    // extension, keeping the dot.
    if (preset.size() >= 4 && preset.compare(preset.size() - 4, 4, ".txt") == 0) {
        preset.replace(preset.size() - 3, 3, texts.defaultExtension);
    }
    const auto chosen = ui_.ChooseSaveFile(texts, preset);
    if (!chosen) return;
    // The default extension is applied before the text-map check, so the check sees the final
    // name.
    const std::string path = ApplyDefaultExtension(*chosen, texts.defaultExtension);
    if (IsTextMapPath(path)) {
        // Opening reads any name holding ".txt" as a text map, so a binary map saved under
        // such a name could never be opened again.
        ui_.ErrorBox("マップを保存しませんでした。\n名前に「.txt」を含むファイルはテキストマップとして開かれます。"
                     "「.txt」を含まない名前を選んでください。");
        return;
    }
    std::error_code ec;
    // Only an existing file asks for confirmation; if exists() fails, the file counts as absent.
    if (std::filesystem::exists(path, ec) && !ui_.ConfirmOverwrite(path)) return;
    errno = 0;
    if (!document_.SaveMapAs(path)) {
        ui_.ErrorBox("マップを " + path + " に保存できませんでした。\n" + WriteProblem());
    }
}

}  // namespace editor
