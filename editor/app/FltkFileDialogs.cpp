#include "editor/app/FltkFileDialogs.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <filesystem>
#include <system_error>

#include "formats/TextConv.h"

namespace editor {

std::optional<std::string> ChooseMapFile(const FileDialogTexts& texts, const std::string& preset, bool save) {
    Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                        : Fl_Native_File_Chooser::BROWSE_FILE);
    const std::string title = SjisToUtf8(texts.titleSjis);
    const std::string filter = ChooserFilter(texts);
    chooser.title(title.c_str());
    chooser.filter(filter.c_str());
    // The chooser takes a bare name as one in the program's current folder; the whole path
    // opens the current map's folder with its name in the name box.
    std::error_code ec;
    const std::filesystem::path presetPath = std::filesystem::absolute(preset, ec);
    if (!ec) chooser.preset_file(presetPath.c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr) return std::nullopt;
    return std::string(chooser.filename());
}

}  // namespace editor
