/*
 * Turns a map source text into a MapFile plus a list of line-numbered errors. ParseMapSource runs
 * one Parser. Parse splits the text into lines, treats a line that is exactly a layer name as the
 * header of an art block read by ReadArt, and hands every other non-blank, non-'#' line to
 * Setting. Settings are written into result_.map as they are read, while legends and art rows are
 * only stored; Finish draws them with DrawArt once every line is seen, so a legend line may come
 * after the art it serves. Most errors do not stop parsing, and the map is returned even when
 * errors were found.
 */
#include "tools/mapsource/MapSource.h"

#include <array>
#include <charconv>
#include <optional>
#include <set>

#include "tools/mapsource/MapArt.h"

namespace mapsource {
namespace {

// The sizes the editor makes, so every source map also opens in the editor.
constexpr int kMinColumns = 16, kMaxColumns = 60;
constexpr int kMinRows = 12, kMaxRows = 60;
constexpr std::size_t kMaxNameBytes = 63;   // the longest name the stage select shows whole
constexpr std::size_t kMaxInfoLines = 3;
constexpr std::size_t kMaxTextBytes = 256;  // the editor's comment box
// Cursor accepts x from 0 to kClientWidth - 1 and y from 0 to kClientHeight - 1.
constexpr int kClientWidth = 640, kClientHeight = 480;

// headerLine is the 1-based source line of the layer's header, and Finish uses it to turn art row
// indexes into source line numbers.
struct LayerArt {
    int headerLine = 0;  // 0 = not drawn
    std::vector<std::string> rows;
};

// Splits on '\n' and drops one trailing '\r', so "a\r\nb\n" gives ["a", "b"]; a final newline adds
// no empty line, but "a\n\n" gives ["a", ""]. Index i is source line i + 1.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Only spaces and tabs separate words, and runs of them give no empty words: "  size 20\t15 "
// gives ["size", "20", "15"].
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a decimal int. "12x", "+5" and values that overflow int give nullopt,
// while "-3" parses, so range checks are left to the callers.
std::optional<int> Number(std::string_view word) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<Layer> LayerNamed(std::string_view word) {
    if (word == "large") return Layer::Large;
    if (word == "block") return Layer::Block;
    if (word == "object") return Layer::Object;
    return std::nullopt;
}

// The text after the keyword and one separating blank, trailing blanks dropped.
std::string_view RestOfLine(std::string_view line, std::string_view keyword) {
    // For example, "name   Big Cave  " gives "Big Cave".
    std::string_view rest = line.substr(keyword.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    return rest;
}

// Accepts only bytes 0x20 to 0x7E. A tab fails, and so does any byte of 0x80 or more, whether char
// is signed (it reads as negative) or unsigned.
bool PrintableAscii(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// One Parser serves one Parse call, because Parse moves result_ out at the end.
class Parser {
public:
    ParsedMap Parse(std::string_view text) {
        const std::vector<std::string_view> lines = Lines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = int(i) + 1;
            const std::string_view line = lines[i];
            // Skipping lines that have no words keeps words[0] valid inside Setting.
            if (line.empty() || line.front() == '#' || Words(line).empty()) continue;
            // The whole line is compared, so a header with a blank around the name is not a header
            // and becomes an unknown line.
            if (const auto layer = LayerNamed(line)) {
                // ReadArt returns the last line it used, and the loop's ++i continues after the
                // art. When it returns lines.size(), the loop ends and the rest of the source is
                // not read.
                i = ReadArt(*layer, lines, i);
                continue;
            }
            Setting(number, line);
        }
        // Finish runs even after errors, so a missing name or size and the art problems are
        // reported together with line errors.
        Finish();
        return std::move(result_);
    }

private:
    void Fail(int line, std::string message) { result_.errors.push_back({line, std::move(message)}); }

    // Marks the keyword as seen. The caller applies only the first occurrence, so a repeat is
    // reported and the earlier value stays. Finish also checks seen_ for "name", so a name line
    // counts as given even when its value was rejected.
    bool Once(int line, std::string_view keyword) {
        if (seen_.insert(std::string(keyword)).second) return true;
        Fail(line, "'" + std::string(keyword) + "' given twice");
        return false;
    }

    // One number within [low, high] after the keyword.
    std::optional<int> Value(int line, const std::vector<std::string_view>& words, int low, int high) {
        if (words.size() != 2) {
            Fail(line, "'" + std::string(words[0]) + "' takes one number");
            return std::nullopt;
        }
        const auto value = Number(words[1]);
        if (!value || *value < low || *value > high) {
            Fail(line, "'" + std::string(words[1]) + "' is not a number from " + std::to_string(low) +
                           " to " + std::to_string(high));
            return std::nullopt;
        }
        return value;
    }

    void Setting(int line, std::string_view text) {
        const std::vector<std::string_view> words = Words(text);
        const std::string_view keyword = words[0];
        mapfile::MapSettings& settings = result_.map.settings;
        if (keyword == "name") {
            if (Once(line, keyword)) Name(line, RestOfLine(text, keyword));
        } else if (keyword == "info") {
            // Info has no Once check: each line appends one more info line, and Info caps them at
            // kMaxInfoLines.
            Info(line, RestOfLine(text, keyword));
        } else if (keyword == "size") {
            if (Once(line, keyword)) Size(line, words);
        } else if (keyword == "cursor") {
            if (Once(line, keyword)) Cursor(line, words);
        } else if (keyword == "par") {
            // par and limit take 0 to 9999; background and music take 0 to 99.
            if (Once(line, keyword)) settings.par = Value(line, words, 0, 9999).value_or(settings.par);
        } else if (keyword == "limit") {
            if (Once(line, keyword))
                settings.timeLimit = Value(line, words, 0, 9999).value_or(settings.timeLimit);
        } else if (keyword == "background") {
            if (Once(line, keyword))
                settings.background = Value(line, words, 0, 99).value_or(settings.background);
        } else if (keyword == "music") {
            if (Once(line, keyword)) settings.music = Value(line, words, 0, 99).value_or(settings.music);
        } else if (keyword == "legend") {
            LegendEntry(line, words);
        } else {
            Fail(line, "unknown line '" + std::string(keyword) + "'");
        }
    }

    void Name(int line, std::string_view name) {
        // Fail returns void, so `return Fail(...)` reports the error and leaves the name unset.
        if (name.empty()) return Fail(line, "the name is empty");
        if (name.size() > kMaxNameBytes)
            return Fail(line, "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes");
        if (!PrintableAscii(name)) return Fail(line, "the name is not printable ASCII");
        name_ = name;
    }

    void Info(int line, std::string_view info) {
        // A bare "info" line is accepted and adds an empty line to the stage text.
        if (info_.size() == kMaxInfoLines)
            return Fail(line, "more than " + std::to_string(kMaxInfoLines) + " info lines");
        if (!PrintableAscii(info)) return Fail(line, "the info line is not printable ASCII");
        info_.emplace_back(info);
    }

    void Size(int line, const std::vector<std::string_view>& words) {
        // Only "size C R" with exactly three words yields numbers; any other count leaves both
        // nullopt and fails.
        const auto columns = words.size() == 3 ? Number(words[1]) : std::nullopt;
        const auto rows = words.size() == 3 ? Number(words[2]) : std::nullopt;
        if (!columns || !rows || *columns < kMinColumns || *columns > kMaxColumns || *rows < kMinRows ||
            *rows > kMaxRows)
            return Fail(line, "'size' takes columns from 16 to 60 and rows from 12 to 60");
        mapfile::MapFile& map = result_.map;
        // The map stores its size in pixels, kCellPixels per cell.
        map.width = *columns * mapfile::kCellPixels;
        map.height = *rows * mapfile::kCellPixels;
        const std::size_t cells = std::size_t(*columns) * std::size_t(*rows);
        // All three layers are resized and filled with code 0, which is what DrawArt leaves in
        // place for '.' and blank cells.
        map.largeLayer.assign(cells, 0);
        map.blockLayer.assign(cells, 0);
        map.objectLayer.assign(cells, 0);
        // A nonzero sizeLine_ marks an accepted size line; ReadArt and Finish both need it. A
        // rejected size line leaves it 0.
        sizeLine_ = line;
    }

    void Cursor(int line, const std::vector<std::string_view>& words) {
        mapfile::MapSettings& settings = result_.map.settings;
        if (words.size() == 2 && words[1] == "none") {
            settings.cursorX = settings.cursorY = mapfile::kNoCursor;
            return;
        }
        const auto x = words.size() == 3 ? Number(words[1]) : std::nullopt;
        const auto y = words.size() == 3 ? Number(words[2]) : std::nullopt;
        // Out-of-range or malformed coordinates fail, and the cursor keeps its current value.
        if (!x || !y || *x < 0 || *x >= kClientWidth || *y < 0 || *y >= kClientHeight)
            return Fail(line, "'cursor' takes 'none' or x from 0 to 639 and y from 0 to 479");
        settings.cursorX = *x;
        settings.cursorY = *y;
    }

    void LegendEntry(int line, const std::vector<std::string_view>& words) {
        // Expects "legend LAYER C CODE", for example "legend block # 5". A '#' works here because
        // only the first character of a line decides whether it is a comment.
        const auto layer = words.size() == 4 ? LayerNamed(words[1]) : std::nullopt;
        const auto code = words.size() == 4 ? Number(words[3]) : std::nullopt;
        if (!layer || words[2].size() != 1 || !code)
            return Fail(line, "'legend' takes a layer (large, block, object), one character and a code");
        const char c = words[2][0];
        // Only '.' can reach this check, since a blank never forms a word.
        if (IsEmptyCell(c)) return Fail(line, "'.' always means an empty cell");
        // The layers start filled with 0, so a code of 0 could not be told apart from an empty
        // cell.
        if (*code <= 0) return Fail(line, "a legend code must be above 0");
        // legends_ is indexed in Layer enum order. A character may be given once per layer, and
        // the same character can mean different codes on different layers.
        if (!legends_[std::size_t(*layer)].emplace(c, *code).second)
            Fail(line, std::string("'") + c + "' is already in the legend of this layer");
    }

    // Takes the `rows` lines after the layer's header as its art; returns the last line used.
    std::size_t ReadArt(Layer layer, const std::vector<std::string_view>& lines, std::size_t header) {
        const int headerLine = int(header) + 1;
        const std::string name(lines[header]);
        // The art's row count and row width come from the size line. A layer before 'size'
        // therefore cannot be read and ends the parse.
        if (sizeLine_ == 0) {
            Fail(headerLine, "the " + name + " layer comes before 'size'");
            return lines.size();
        }
        LayerArt& art = art_[std::size_t(layer)];
        // A second block for the same layer also ends the parse, because its rows cannot be told
        // apart from settings.
        if (art.headerLine != 0) {
            Fail(headerLine, "the " + name + " layer is drawn twice");
            return lines.size();
        }
        art.headerLine = headerLine;
        const std::size_t rows = std::size_t(result_.map.Rows());
        const std::size_t columns = std::size_t(result_.map.Columns());
        std::size_t i = header + 1;
        // Exactly `rows` lines are taken, whatever they contain, so blank or '#' lines inside the
        // art count as rows. The loop stops early only at the end of the text.
        for (; i < lines.size() && art.rows.size() < rows; ++i) {
            // A row of the wrong length is still kept. Extra cells of a long row are then reported
            // as outside the map by DrawArt, and the missing cells of a short row stay empty.
            if (lines[i].size() != columns)
                Fail(int(i) + 1, "the row has " + std::to_string(lines[i].size()) + " cells, not " +
                                     std::to_string(columns));
            art.rows.emplace_back(lines[i]);
        }
        if (art.rows.size() < rows)
            Fail(headerLine, "the " + name + " layer has " + std::to_string(art.rows.size()) + " of " +
                                 std::to_string(rows) + " rows");
        // With the header at index 4 and 12 rows, the art is at indexes 5 to 16 and 16 is
        // returned.
        return i - 1;
    }

    void Finish() {
        if (!seen_.contains("name")) Fail(0, "no 'name' line");
        // Without a size the layers were never sized, so drawing and the stage text are skipped.
        if (sizeLine_ == 0) return Fail(0, "no 'size' line");
        // Layer(layer) relies on the enum order matching the indexes of art_ and legends_. A layer
        // that was never drawn has no rows, so DrawArt does nothing for it.
        for (std::size_t layer = 0; layer < art_.size(); ++layer) {
            const LayerArt& art = art_[layer];
            for (const ArtProblem& problem : DrawArt(result_.map, Layer(layer), legends_[layer], art.rows))
                Fail(art.headerLine + 1 + problem.row, problem.message);
        }
        std::string text = name_;
        // Name "Cave" with one info line "Deep" gives "Cave\r\nDeep".
        for (const std::string& info : info_) text += "\r\n" + info;
        // A text that is too long is reported but still stored.
        if (text.size() > kMaxTextBytes)
            Fail(0, "the stage text is longer than " + std::to_string(kMaxTextBytes) + " bytes");
        result_.map.text = std::move(text);
        // This runs after every layer is drawn, so the star count always matches the object
        // layer's final cells.
        result_.map.settings.starCount = mapfile::CountStars(result_.map.objectLayer);
    }

    // result_ collects the map and the errors. seen_ holds the keywords for Once. legends_ and
    // art_ are indexed by Layer. sizeLine_ stays 0 until a size line is accepted.
    ParsedMap result_;
    std::set<std::string> seen_;
    std::array<Legend, 3> legends_;
    std::array<LayerArt, 3> art_;
    std::string name_;
    std::vector<std::string> info_;
    int sizeLine_ = 0;
};

}  // namespace

// Each call gets a fresh Parser, so no state carries over between sources.
ParsedMap ParseMapSource(std::string_view text) { return Parser().Parse(text); }

std::string FormatError(const std::string& where, const SourceError& error) {
    if (error.line == 0) return where + ": " + error.message;
    return where + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace mapsource
