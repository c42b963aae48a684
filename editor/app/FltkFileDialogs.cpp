#include "editor/app/FltkFileDialogs.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <filesystem>

#include "formats/TextConv.h"

namespace editor {
namespace {

// "*.txt;*.bin" as the chooser's pattern "*.{txt,bin}" (one pattern stays as it is).
std::string ChooserPattern(const std::string& patterns) {
    if (patterns.find(';') == std::string::npos) return patterns;
    std::string braces = "*.{";
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(start, end - start);
        if (one.rfind("*.", 0) == 0) one.erase(0, 2);
        if (braces.size() > 3) braces += ',';
        braces += one;
        start = end + 1;
    }
    return braces + "}";
}

}  // namespace

std::optional<std::string> ChooseMapFile(const FileDialogTexts& texts, const std::string& preset, bool save) {
    Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                        : Fl_Native_File_Chooser::BROWSE_FILE);
    const std::string title = SjisToUtf8(texts.titleSjis);
    const std::string filter = std::string(texts.filterName) + "\t" + ChooserPattern(std::string(texts.patterns));
    chooser.title(title.c_str());
    chooser.filter(filter.c_str());
    const std::filesystem::path presetPath(preset);
    if (presetPath.has_parent_path()) chooser.directory(presetPath.parent_path().c_str());
    chooser.preset_file(presetPath.filename().c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr) return std::nullopt;
    return std::string(chooser.filename());
}

}  // namespace editor
