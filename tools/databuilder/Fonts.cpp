// Glyph fonts of the sample data set: each font that content/fonts/fonts.txt describes is drawn
// from the Japanese gothic system face (named as the game names it, so fontconfig matches the
// same face) and written as data/font/NAME.lfd with its sheets NAME0.tga, NAME1.tga, ...
//
//   font FILE.lfd SIZE regular|bold     a font; its characters follow on indented lines:
//     chars ascii                       every printable ASCII character, space to '~'
//     chars texts                       every character of the built maps' stage texts and of
//                                       the built scripts (so maps and scripts build first)
//     chars TEXT                        the characters of TEXT (UTF-8)
//
// '#' at the start of a line begins a comment.

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "formats/Lzss.h"
#include "formats/ShiftJis.h"
#include "formats/TextConv.h"
#include "formats/mapfile/MapFile.h"
#include "formats/mapfile/MapFileIo.h"
#include "tools/databuilder/DataBuilder.h"
#include "tools/image/LfdWriter.h"
#include "tools/image/TgaWriter.h"

namespace databuilder {
namespace {

namespace fs = std::filesystem;

// The game's face name for its system font.
constexpr const char* kFaceUtf8 = "ＭＳ ゴシック";

struct FontRecipe {
    std::string file;
    int size = 0;
    bool bold = false;
    std::set<std::uint16_t> codes;  // Shift-JIS character codes, in code order
    std::string where;
};

void AddSjis(std::string_view sjis, std::set<std::uint16_t>& codes) {
    while (!sjis.empty()) {
        std::uint16_t code = 0;
        const int length = SjisNextChar(sjis, &code);
        // Line breaks and tabs move the pen; they are no glyphs.
        if (code >= 0x20 && code != 0x7F) codes.insert(code);
        sjis.remove_prefix(std::size_t(length));
    }
}

std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (it->is_regular_file() && ext == extension) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The stage texts of every built map and the whole of every built script, as the game reads them.
void AddBuiltTexts(const Output& out, std::set<std::uint16_t>& codes) {
    for (const char* folder : {"data/mainmap", "data/bossmap", "editmap"})
        for (const fs::path& map : FilesIn(out.Root() / folder, ".bin"))
            if (const auto trailer = mapfile::ReadMapTrailer(map.string())) AddSjis(trailer->text, codes);
    for (const fs::path& script : FilesIn(out.Root() / "data/script", ".as")) {
        auto bytes = mapfile::ReadFileBytes(script.string());
        if (bytes && UnpackIfLzss(*bytes)) AddSjis(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), codes);
    }
}

std::vector<FontRecipe> ReadRecipes(const fs::path& path, const Output& out, std::vector<std::string>& errors) {
    std::vector<FontRecipe> fonts;
    std::ifstream in(path);
    if (!in) errors.push_back("cannot read " + path.string());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string where = path.filename().string() + ":" + std::to_string(number);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (first == 0) {
            FontRecipe font;
            std::string weight;
            if (keyword != "font" || !(words >> font.file >> font.size >> weight) || font.size < 1 ||
                font.size > 255 || (weight != "regular" && weight != "bold") || !font.file.ends_with(".lfd")) {
                errors.push_back(where + ": expected 'font NAME.lfd SIZE regular|bold'");
                continue;
            }
            font.bold = weight == "bold";
            font.where = where;
            fonts.push_back(std::move(font));
            continue;
        }
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (keyword != "chars" || rest.empty() || fonts.empty()) {
            errors.push_back(where + ": expected 'chars ascii|texts|TEXT' under a font");
            continue;
        }
        std::set<std::uint16_t>& codes = fonts.back().codes;
        if (rest == "ascii") {
            for (std::uint16_t c = 0x20; c < 0x7F; ++c) codes.insert(c);
        } else if (rest == "texts") {
            AddBuiltTexts(out, codes);
        } else if (const auto sjis = Utf8ToSjisExact(rest)) {
            AddSjis(*sjis, codes);
        } else {
            errors.push_back(where + ": a character has no Shift-JIS form");
        }
    }
    return fonts;
}

std::string SjisText(const std::set<std::uint16_t>& codes) {
    std::string text;
    for (std::uint16_t code : codes) {
        if (code > 0xFF) text += char(code >> 8);
        text += char(code & 0xFF);
    }
    return text;
}

}  // namespace

void BuildFonts(const fs::path& content, Output& out) {
    std::vector<std::string> errors;
    const std::vector<FontRecipe> fonts = ReadRecipes(content / "fonts" / "fonts.txt", out, errors);
    for (const std::string& error : errors) out.Error(error);
    const std::string face = Utf8ToSjis(kFaceUtf8);
    for (const FontRecipe& recipe : fonts) {
        const std::string name = recipe.file.substr(0, recipe.file.size() - 4);
        std::string error;
        const auto font = BuildLfdFontFromFace(face, recipe.size, recipe.bold, SjisText(recipe.codes), name, &error);
        if (!font) {
            out.Error(recipe.where + ": " + recipe.file + ": " + error);
            continue;
        }
        const auto lfd = EncodeLfd(*font, &error);
        if (!lfd) {
            out.Error(recipe.where + ": " + recipe.file + ": " + error);
            continue;
        }
        out.Write("data/font/" + recipe.file, *lfd);
        for (std::size_t i = 0; i < font->sheets.size(); ++i)
            out.Write("data/font/" + font->sheetNames[i] + ".tga", EncodeTga(font->sheets[i]));
    }
}

}  // namespace databuilder
