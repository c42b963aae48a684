#include "tools/databuilder/DataBuilder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace databuilder {

namespace fs = std::filesystem;

bool Output::Write(const std::string& relative, std::span<const std::uint8_t> bytes) {
    const fs::path path = root_ / fs::path(relative);
    files_.push_back(relative);
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin(),
                                                         [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }))
                return true;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            Error("cannot write " + path.string());
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        Error("cannot write " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool Output::WriteText(const std::string& relative, const std::string& text) {
    return Write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {

// The list of the files the last build wrote, one a line, relative to the root.
constexpr char kFileList[] = ".sornel-data-files";

// Only a plain file below the root, reached through real folders (a link may lead anywhere)
// and outside the save folder, is ever removed.
bool Removable(const fs::path& root, const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    if (*relative.begin() == "savedata") return false;
    fs::path at = root;
    std::error_code ec;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (*part == ".." || part->empty()) return false;
        at /= *part;
        const fs::file_status status = fs::symlink_status(at, ec);
        const bool last = std::next(part) == relative.end();
        if (ec || !(last ? fs::is_regular_file(status) : fs::is_directory(status))) return false;
    }
    return true;
}

}  // namespace

void Output::RemoveStale() {
    std::set<std::string> written;
    for (const std::string& file : files_) written.insert(fs::path(file).lexically_normal().generic_string());
    std::ifstream previous(root_ / kFileList);
    for (std::string line; std::getline(previous, line);) {
        // However the list spells a path, a file this build made is kept.
        const fs::path relative = fs::path(line).lexically_normal();
        if (written.count(relative.generic_string()) || !Removable(root_, relative)) continue;
        std::error_code ec;
        fs::remove(root_ / relative, ec);
    }
    std::string list;
    for (const std::string& file : written) list += file + "\n";
    WriteText(kFileList, list);
    files_.pop_back();  // the list is no file of the data set
}

}  // namespace databuilder
