#include "kit/InstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(InstanceLock, OneHolderAtATimePerNameAndFolder) {
    const std::string dir = testing::TempDir();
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

TEST(InstanceLock, RefusesALockFileThatIsASymbolicLink) {
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path link = dir / "kit-lock-link";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(dir / "elsewhere", link);
    kit::InstanceLock lock;
    EXPECT_FALSE(lock.Acquire(link.string()));
    std::filesystem::remove(link);
}

}  // namespace
