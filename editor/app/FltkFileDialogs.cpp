#include "editor/app/FltkFileDialogs.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <filesystem>

#include "formats/TextConv.h"

namespace editor {

std::optional<std::string> ChooseMapFile(const FileDialogTexts& texts, const std::string& preset, bool save) {
    Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                        : Fl_Native_File_Chooser::BROWSE_FILE);
    const std::string title = SjisToUtf8(texts.titleSjis);
    const std::string filter = ChooserFilter(texts);
    chooser.title(title.c_str());
    chooser.filter(filter.c_str());
    const std::filesystem::path presetPath(preset);
    if (presetPath.has_parent_path()) chooser.directory(presetPath.parent_path().c_str());
    chooser.preset_file(presetPath.filename().c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr) return std::nullopt;
    return std::string(chooser.filename());
}

}  // namespace editor
