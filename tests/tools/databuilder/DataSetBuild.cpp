#include "tests/tools/databuilder/DataSetBuild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the shared build depends on: the tool binary and every source file, by size and time.
std::string Signature() {
    std::ostringstream out;
    std::error_code ec;
    const auto describe = [&](const fs::path& path, const std::string& name) {
        out << name << ' ' << fs::file_size(path, ec) << ' '
            << fs::last_write_time(path, ec).time_since_epoch().count() << '\n';
    };
    describe(SORNEL_DATA_TOOL, "tool");
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(ContentFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) describe(file, file.lexically_relative(ContentFolder()).string());
    return out.str();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

}  // namespace

ToolRun RunDataTool(const std::string& args) {
    const std::string command = std::string(SORNEL_DATA_TOOL) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run;
    if (!pipe) return run;
    char chunk[512];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

fs::path ContentFolder() {
    const char* source = std::getenv("SORNEL_SOURCE_DIR");
    return fs::path(source ? source : ".") / "content";
}

const SharedBuild& SharedDataSet() {
    static const SharedBuild build = [] {
        const fs::path root = fs::path(::testing::TempDir()) / "sornel_dataset";
        fs::create_directories(root);
        SharedBuild result{root / "game", {}};
        FileLock lock(root / "lock");
        const std::string signature = Signature();
        const fs::path stamp = root / "stamp";
        if (fs::exists(result.folder) && ReadText(stamp) == signature) {
            result.run = {0, "(built by an earlier test process)"};
            return result;
        }
        fs::remove(stamp);
        fs::remove_all(result.folder);
        result.run = RunDataTool("build --content " + ContentFolder().string() + " --out " +
                                 result.folder.string() + " --pack");
        if (result.run.status == 0) std::ofstream(stamp, std::ios::binary) << signature;
        return result;
    }();
    return build;
}

CurrentFolder::CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }

CurrentFolder::~CurrentFolder() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}
