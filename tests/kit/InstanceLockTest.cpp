#include "kit/InstanceLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// However the program folder is spelled, one folder has one lock.
TEST(InstanceLock, OneHolderPerFolderWhateverItsSpelling) {
    const fs::path base = FreshFolder("kit-lock-spellings");
    const fs::path game = base / "game";
    fs::create_directories(game / "sub");
    fs::create_directory_symlink(game, base / "link-to-game");

    std::string error;
    kit::InstanceLock first;
    ASSERT_EQ(first.Acquire(game.string(), error), kit::InstanceLock::Result::Acquired) << error;
    const std::string spellings[] = {game.string() + "/", game.string() + "/./", game.string() + "/sub/..",
                                     (base / "link-to-game").string()};
    for (const std::string& spelling : spellings) {
        kit::InstanceLock second;
        EXPECT_EQ(second.Acquire(spelling, error), kit::InstanceLock::Result::HeldElsewhere) << spelling;
    }

    // Another folder has its own lock; the lock goes with its holder.
    fs::create_directories(base / "other");
    kit::InstanceLock other;
    EXPECT_EQ(other.Acquire((base / "other").string(), error), kit::InstanceLock::Result::Acquired) << error;
    first.Release();
    kit::InstanceLock again;
    EXPECT_EQ(again.Acquire((base / "link-to-game").string(), error), kit::InstanceLock::Result::Acquired) << error;
}

// The lock file is its owner's alone, a new one and one an older run left readable: anyone who
// could open it could hold it and keep the game from starting.
TEST(InstanceLock, OnlyItsOwnerMayOpenTheLockFile) {
    const fs::path base = FreshFolder("kit-lock-mode");
    fs::create_directories(base / "old");
    { std::ofstream(base / "old" / kit::InstanceLock::kFileName); }
    fs::permissions(base / "old" / kit::InstanceLock::kFileName, fs::perms::owner_read | fs::perms::owner_write |
                                                                     fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(base / "new");
    for (const char* game : {"new", "old"}) {
        SCOPED_TRACE(game);
        std::string error;
        kit::InstanceLock lock;
        ASSERT_EQ(lock.Acquire((base / game).string(), error), kit::InstanceLock::Result::Acquired) << error;
        EXPECT_EQ(fs::status(base / game / kit::InstanceLock::kFileName).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A lock file that is not a plain file of its own is refused with its path named, and nothing
// is made where a link points.
TEST(InstanceLock, RefusesALockFileThatIsALinkOrNoFile) {
    const fs::path base = FreshFolder("kit-lock-odd");
    fs::create_directories(base / "linked");
    fs::create_symlink(base / "elsewhere", base / "linked" / kit::InstanceLock::kFileName);
    fs::create_directories(base / "folder" / kit::InstanceLock::kFileName);
    for (const char* game : {"linked", "folder", "missing"}) {
        SCOPED_TRACE(game);
        std::string error;
        kit::InstanceLock lock;
        EXPECT_EQ(lock.Acquire((base / game).string(), error), kit::InstanceLock::Result::Failed);
        EXPECT_NE(error.find((base / game / kit::InstanceLock::kFileName).string()), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(base / "elsewhere"));
}

}  // namespace
