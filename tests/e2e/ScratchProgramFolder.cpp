/*
 * Builds a separate program folder for each game run: the folder is wiped, "data" and "editmap"
 * become links into the built game's folder, and "savedata" starts empty. SampleMapPaths lists the
 * map files relative to that game folder.
 */
#include "ScratchProgramFolder.h"

#include <algorithm>
#include <filesystem>

#include "Process.h"

namespace e2e {

namespace fs = std::filesystem;

std::string ScratchProgramFolder(const std::string& gameFolder, const std::string& name) {
    const std::string root = FreshFolder(name);
    // Absolute targets keep the links valid whatever the working folder is.
    for (const char* linked : {"data", "editmap"})
        fs::create_directory_symlink(fs::absolute(fs::path(gameFolder) / linked), fs::path(root) / linked);
    fs::create_directories(fs::path(root) / "savedata");
    return root;
}

std::vector<std::string> SampleMapPaths(const std::string& gameFolder) {
    std::vector<std::string> paths;
    for (const char* folder : {"data/mainmap", "data/bossmap", "editmap"}) {
        // An error code makes a missing folder contribute no paths instead of throwing.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(gameFolder) / folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".bin")
                paths.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace e2e
