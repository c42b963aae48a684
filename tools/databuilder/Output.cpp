#include "tools/databuilder/DataBuilder.h"

#include <fstream>
#include <iterator>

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

}  // namespace databuilder
