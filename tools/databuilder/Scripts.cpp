// Story scripts of the sample data set: every content/scripts/*.as (UTF-8, so it reads and
// diffs well) is converted to Shift-JIS, the game's text form, and written to data/script.
// The scripts named in content/scripts/lzss.txt are stored as "LZSS" containers.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "formats/ShiftJis.h"
#include "formats/TextConv.h"
#include "tools/databuilder/DataBuilder.h"
#include "tools/pack/LzssEncoder.h"

namespace databuilder {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> PackedNames(const fs::path& list) {
    std::set<std::string> names;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        line.erase(0, line.find_first_not_of(" \t"));
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    return names;
}

// The line of the first double-byte character whose trail byte is 0x5C inside an ordinary
// "..." or '...' literal, where the compiler would read that byte as a backslash escape; 0 when
// there is none. Triple-quoted literals and comments carry such characters safely.
int BackslashTrailLine(std::string_view sjis) {
    enum class In { Code, Line, Block, Quote, Apostrophe, Heredoc } in = In::Code;
    int line = 1;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::string_view rest = sjis.substr(i);
        std::uint16_t code = 0;
        const std::size_t length = std::size_t(SjisNextChar(rest, &code));
        const char c = rest[0];
        if (c == '\n') ++line;
        if (length == 2 && (code & 0xFF) == 0x5C && (in == In::Quote || in == In::Apostrophe)) return line;
        std::size_t step = length;
        switch (in) {
        case In::Code:
            if (rest.starts_with("//")) in = In::Line, step = 2;
            else if (rest.starts_with("/*")) in = In::Block, step = 2;
            else if (rest.starts_with("\"\"\"")) in = In::Heredoc, step = 3;
            else if (c == '"') in = In::Quote;
            else if (c == '\'') in = In::Apostrophe;
            break;
        case In::Line: if (c == '\n') in = In::Code; break;
        case In::Block: if (rest.starts_with("*/")) in = In::Code, step = 2; break;
        case In::Heredoc: if (rest.starts_with("\"\"\"")) in = In::Code, step = 3; break;
        case In::Quote:
        case In::Apostrophe:
            if (length == 1 && c == '\\') step = std::min<std::size_t>(2, rest.size());
            else if ((in == In::Quote && c == '"') || (in == In::Apostrophe && c == '\'') || c == '\n') in = In::Code;
            break;
        }
        i += step;
    }
    return 0;
}

}  // namespace

void BuildScripts(const fs::path& content, Output& out) {
    const fs::path folder = content / "scripts";
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".as") files.push_back(it->path());
    if (files.empty()) return out.Error("no scripts in " + folder.string());
    std::sort(files.begin(), files.end());

    std::set<std::string> packed = PackedNames(folder / "lzss.txt");
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const std::optional<std::string> sjis = Utf8ToSjisExact(ReadText(file));
        if (!sjis) {
            out.Error(name + ": not UTF-8, or a character has no Shift-JIS form");
            continue;
        }
        if (const int line = BackslashTrailLine(*sjis)) {
            out.Error(name + ":" + std::to_string(line) +
                      ": a character whose second byte is a backslash inside a \"...\" literal; use a \"\"\"...\"\"\" one");
            continue;
        }
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(sjis->data()), sjis->size());
        if (packed.erase(name) != 0) out.Write("data/script/" + name, LzssPack(bytes));
        else out.Write("data/script/" + name, bytes);
    }
    for (const std::string& name : packed) out.Error("lzss.txt names " + name + ", which is no script");
}

}  // namespace databuilder
