// Stage maps: every content/maps/<folder>/<name>.txt becomes <target>/<name>.bin through the
// shared map codec, and every <name>.dat beside it is checked and copied as a boss data file.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/TextTokens.h"
#include "formats/mapfile/MapFile.h"
#include "tools/databuilder/DataBuilder.h"
#include "tools/mapsource/MapSource.h"

namespace databuilder {
namespace {

namespace fs = std::filesystem;

struct MapFolder {
    const char* source;  // under content/maps
    const char* target;  // under the program folder
};

constexpr MapFolder kFolders[] = {
    {"mainmap", "data/mainmap"},
    {"bossmap", "data/bossmap"},
    {"editmap", "editmap"},
};

// Object cells whose boss reads a data file beside its map, and the shared files of the
// world bosses.
constexpr mapfile::CellCode kKovviOwnData = 54;
constexpr mapfile::CellCode kIstrelOwnData = 64;
constexpr char kKovviData[] = "kovvi.dat";
constexpr char kKnifeData[] = "knife.dat";
constexpr char kSharedDataFolder[] = "data/bossmap";

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::vector<fs::path> SortedFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The integers of a boss data file, split and read as the game reads them, or nullopt when a
// token is not a decimal integer of at most six digits.
std::optional<std::vector<long>> BossDataIntegers(const std::string& text) {
    std::vector<long> values;
    TextTokens tokens(text);
    while (const auto token = tokens.Next()) {
        const std::size_t sign = (*token)[0] == '-' || (*token)[0] == '+' ? 1 : 0;
        const auto value = ParseDecimalInt32(*token);
        if (!value || token->size() - sign > 6) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// Kovvi's two teleport points, or Istrel's knives as (direction 2/4/6/8, x, y) triples.
std::optional<std::string> BossDataProblem(const std::vector<long>& values, bool knives) {
    if (!knives) {
        if (values.size() != 4) return "Kovvi's data holds 4 integers, not " + std::to_string(values.size());
        return std::nullopt;
    }
    if (values.empty() || values.size() % 3 != 0) return std::string("knife data holds whole triples");
    for (std::size_t i = 0; i < values.size(); i += 3)
        if (values[i] != 2 && values[i] != 4 && values[i] != 6 && values[i] != 8)
            return "knife " + std::to_string(i / 3 + 1) + " has direction " + std::to_string(values[i]);
    return std::nullopt;
}

class MapFolderBuild {
public:
    MapFolderBuild(const fs::path& source, std::string target, Output& out)
        : source_(source), target_(std::move(target)), out_(out) {}

    void Run() {
        if (!fs::is_directory(source_)) return out_.Error("no map folder " + source_.string());
        for (const fs::path& file : SortedFiles(source_)) {
            const std::string extension = file.extension().string();
            if (extension == ".txt") Map(file);
            else if (extension == ".dat") data_[file.filename().string()] = file;
            // A map's route is the test's input script, not data of the game.
            else if (extension != ".route")
                out_.Error(file.string() + ": neither a map source (.txt), boss data (.dat) nor a route (.route)");
        }
        for (const auto& [name, file] : data_) Data(name, file);
        for (const auto& [name, use] : uses_)
            if (!data_.contains(name)) out_.Error(use.map.string() + ": its boss needs " + name + " beside it");
    }

private:
    void Map(const fs::path& file) {
        const auto text = ReadText(file);
        if (!text) return out_.Error("cannot read " + file.string());
        const mapsource::ParsedMap parsed = mapsource::ParseMapSource(*text);
        for (const mapsource::SourceError& error : parsed.errors)
            out_.Error(mapsource::FormatError(file.string(), error));
        if (!parsed.Ok()) return;
        const auto bytes = mapfile::EncodeMap(parsed.map);
        if (!bytes) return out_.Error(file.string() + ": the map does not encode");
        const std::string stem = file.stem().string();
        out_.Write(target_ + "/" + stem + ".bin", *bytes);

        const auto& objects = parsed.map.objectLayer;
        const auto holds = [&](mapfile::CellCode code) {
            return std::find(objects.begin(), objects.end(), code) != objects.end();
        };
        if (holds(kKovviOwnData)) uses_[stem + ".dat"].knives = false;
        if (holds(kIstrelOwnData)) uses_[stem + ".dat"].knives = true;
        if (holds(kKovviOwnData) || holds(kIstrelOwnData)) uses_[stem + ".dat"].map = file;
        if (holds(kKovviOwnData) && holds(kIstrelOwnData))
            out_.Error(file.string() + ": Kovvi and Istrel would share one data file");
    }

    // Every data file belongs to a boss: the shared ones to the world bosses, the others to
    // the map of the same name.
    void Data(const std::string& name, const fs::path& file) {
        bool knives = name == kKnifeData;
        const bool shared = (name == kKnifeData || name == kKovviData) && target_ == kSharedDataFolder;
        if (!shared) {
            const auto use = uses_.find(name);
            if (use == uses_.end())
                return out_.Error(file.string() + ": no map of this name holds Kovvi 54 or Istrel 64");
            knives = use->second.knives;
        }
        const auto text = ReadText(file);
        if (!text) return out_.Error("cannot read " + file.string());
        const auto values = BossDataIntegers(*text);
        if (!values) return out_.Error(file.string() + ": not whitespace-separated decimal integers");
        if (const auto problem = BossDataProblem(*values, knives))
            return out_.Error(file.string() + ": " + *problem);
        out_.WriteText(target_ + "/" + name, *text);
    }

    struct OwnDataUse {
        fs::path map;
        bool knives = false;
    };

    fs::path source_;
    std::string target_;
    Output& out_;
    std::map<std::string, fs::path> data_;
    std::map<std::string, OwnDataUse> uses_;
};

}  // namespace

void BuildMaps(const fs::path& content, Output& out) {
    for (const MapFolder& folder : kFolders) {
        MapFolderBuild build(content / "maps" / folder.source, folder.target, out);
        build.Run();
    }
}

}  // namespace databuilder
