// sornel-editor: the stage editor. Its pictures are read from beside the program; maps are
// opened and saved through file dialogs, or saved under the current name.
#include <FL/Fl.H>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "editor/app/EditorApp.h"
#include "editor/app/ToolkitTexts.h"
#include "editor/src/SheetFiles.h"

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

// A picture that cannot be read leaves an empty surface: the palette that needs it then
// fails to build and says so.
editor::Surface LoadPicture(const std::filesystem::path& path) {
    auto surface = editor::LoadSurfaceFile(path.string(), 0);
    if (!surface) return editor::Surface();
    std::puts("file load ok");
    return std::move(*surface);
}

}  // namespace

int main() {
    // FLTK's own chooser everywhere, and a face that has Japanese and Latin glyphs.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    Fl::set_font(FL_HELVETICA, " IPAPGothic");
    Fl::set_font(FL_HELVETICA_BOLD, "BIPAPGothic");  // the file chooser's name label
    editor::UseEditorToolkitTexts();

    const std::filesystem::path folder = ProgramFolder();
    editor::EditorSheets sheets;
    sheets.small = LoadPicture(folder / editor::kSmallSheetFile);
    sheets.large = LoadPicture(folder / editor::kLargeSheetFile);
    sheets.background = LoadPicture(folder / editor::kBackgroundFile);

    editor::EditorApp app(std::move(sheets));
    if (!app.Start()) return 1;
    return Fl::run();
}
