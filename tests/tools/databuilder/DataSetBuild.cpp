#include "tests/tools/databuilder/DataSetBuild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the shared build depends on: the tool binary (its path too, should two build trees
// share a scratch folder) and every source file, by size and time.
std::string Signature() {
    std::ostringstream out;
    std::error_code ec;
    out << SORNEL_DATA_TOOL << '\n';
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

// A lock on a file, exclusive or shared, held while the object lives.
class FileLock {
public:
    explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    void Exclusive() { Take(LOCK_EX); }
    void Shared() { Take(LOCK_SH); }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    void Take(int kind) {
        if (fd_ >= 0)
            while (::flock(fd_, kind) != 0 && errno == EINTR) {
            }
    }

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
        // Held until the process ends: readers share it, and a rebuild waits for all of them.
        static FileLock lock(root / "lock");
        const std::string signature = Signature();
        const fs::path stamp = root / "stamp";
        for (;;) {
            lock.Exclusive();
            if (fs::exists(result.folder) && ReadText(stamp) == signature) {
                result.run = {0, "(built by an earlier test process)"};
            } else {
                fs::remove(stamp);
                fs::remove_all(result.folder);
                result.run = RunDataTool("build --content " + ContentFolder().string() + " --out " +
                                         result.folder.string() + " --pack");
                if (result.run.status == 0) std::ofstream(stamp, std::ios::binary) << signature;
            }
            // Turning the lock shared lets go of it for a moment; a process that rebuilt from
            // other sources meanwhile sends this one round again.
            lock.Shared();
            if (result.run.status != 0 || ReadText(stamp) == signature) return result;
        }
    }();
    return build;
}

CurrentFolder::CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }

CurrentFolder::~CurrentFolder() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}
