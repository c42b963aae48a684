#include "kit/InstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own, writable by nobody else.
fs::path PrivateFolder(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all);
    return dir;
}

TEST(InstanceLock, OneHolderAtATimePerNameAndFolder) {
    const std::string dir = PrivateFolder("kit-lock-runtime").string();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const std::string path = kit::InstanceLock::PathFor("Game -Title-", "/games/a");
    EXPECT_EQ(path.rfind(dir, 0), 0u);
    EXPECT_NE(path, kit::InstanceLock::PathFor("Game -Title-", "/games/b"));
    EXPECT_NE(path, kit::InstanceLock::PathFor("Other -Title-", "/games/a"));

    kit::InstanceLock first;
    kit::InstanceLock second;
    ASSERT_TRUE(first.Acquire(path));
    EXPECT_FALSE(second.Acquire(path));
    first.Release();
    EXPECT_TRUE(second.Acquire(path));
}

TEST(InstanceLock, WithoutARuntimeFolderTheLockLivesInAFolderOfTheUsersOwn) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string path = kit::InstanceLock::PathFor("Game -Title-", "/games/a");
    EXPECT_EQ(path.rfind("/tmp/sornel-" + std::to_string(getuid()) + "/", 0), 0u) << path;

    // The folder is made when missing, for its user alone.
    const fs::path missing = PrivateFolder("kit-lock-made") / "runtime";
    kit::InstanceLock lock;
    ASSERT_TRUE(lock.Acquire((missing / "game.lock").string()));
    EXPECT_EQ(fs::status(missing).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(InstanceLock, RefusesAFolderOthersCouldWriteTo) {
    const fs::path base = PrivateFolder("kit-lock-unsafe");
    fs::create_directories(base / "shared");
    fs::permissions(base / "shared", fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(base / "group");
    fs::permissions(base / "group", fs::perms::owner_all | fs::perms::group_all);
    fs::create_directory_symlink(base / "shared", base / "link");
    for (const char* folder : {"shared", "group", "link"}) {
        kit::InstanceLock lock;
        EXPECT_FALSE(lock.Acquire((base / folder / "game.lock").string())) << folder;
        EXPECT_FALSE(fs::exists(base / folder / "game.lock")) << folder;
    }
}

TEST(InstanceLock, RefusesALockFileThatIsASymbolicLink) {
    const std::filesystem::path dir = PrivateFolder("kit-lock-symlink");
    const std::filesystem::path link = dir / "kit-lock-link";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(dir / "elsewhere", link);
    kit::InstanceLock lock;
    EXPECT_FALSE(lock.Acquire(link.string()));
    std::filesystem::remove(link);
}

}  // namespace
