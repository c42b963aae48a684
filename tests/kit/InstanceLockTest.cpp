#include "kit/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/NonOwner.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file's permission bits as chmod writes them, such as "660".
std::string Mode(const fs::path& path) {
    char text[8];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(fs::status(path).permissions()));
    return text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

// The lock file is open to whoever may write the save folder, and to nobody else, a new one
// and one an older run left open to more or to fewer: anyone who could open it could hold it
// and keep the game from starting, and anyone who may save must be able to start the game.
TEST(InstanceLock, TheLockFileIsOpenToTheSaveFoldersWritersOnly) {
    using P = fs::perms;
    constexpr P kOwner = P::owner_read | P::owner_write;
    constexpr P kGroup = P::group_read | P::group_write;
    constexpr P kOthers = P::others_read | P::others_write;
    constexpr P kOwnerOnly = P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec;
    constexpr P kGroupToo = kOwnerOnly | P::group_write;
    constexpr P kEveryone = P::all;
    struct Case {
        const char* what;
        P program;
        std::optional<P> saves;  // none: no save folder yet
        std::optional<P> left;   // the mode an older run left, none: no lock file yet
        const char* expected;
    };
    const Case cases[] = {
        {"a new lock, only the owner writes", kOwnerOnly, kOwnerOnly, std::nullopt, "600"},
        {"left open to group and others", kOwnerOnly, kOwnerOnly, kOwner | P::group_read | P::others_read, "600"},
        {"left open to its group", kOwnerOnly, kOwnerOnly, kOwner | P::group_read, "600"},
        {"left open to others", kOwnerOnly, kOwnerOnly, kOwner | P::others_read, "600"},
        {"a new lock, the group writes the saves", kOwnerOnly, kGroupToo | P::set_gid, std::nullopt, "660"},
        {"left closed, the group writes the saves", kOwnerOnly, kGroupToo, kOwner, "660"},
        {"left open to all, the group writes the saves", kOwnerOnly, kGroupToo, kOwner | kGroup | kOthers,
         "660"},
        {"everyone writes the saves", kOwnerOnly, kEveryone, kOwner, "666"},
        {"no save folder: the program folder's writers", kGroupToo, std::nullopt, std::nullopt, "660"},
        {"the save folder's writers, not the program folder's", kEveryone, kOwnerOnly, std::nullopt, "600"},
    };
    const fs::path base = FreshFolder("kit-lock-mode");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path game = base / std::to_string(n++);
        fs::create_directories(game);
        if (c.left) {
            { std::ofstream(game / kit::InstanceLock::kFileName); }
            fs::permissions(game / kit::InstanceLock::kFileName, *c.left);
        }
        if (c.saves) {
            fs::create_directories(game / "savedata");
            fs::permissions(game / "savedata", *c.saves);
        }
        fs::permissions(game, c.program);
        std::string error;
        kit::InstanceLock lock("savedata");
        ASSERT_EQ(lock.Acquire(game.string(), error), kit::InstanceLock::Result::Acquired) << error;
        EXPECT_EQ(Mode(game / kit::InstanceLock::kFileName), c.expected);
    }
}

// Another user who may write the saves, through the save folder's group or as anyone, may
// take the lock that the game made and left: the whole point of a shared program folder.
TEST(InstanceLock, AnotherUserWhoMayWriteTheSavesMayTakeTheLock) {
    const fs::path base = FreshFolder("kit-lock-shared");
    constexpr gid_t kNogroup = 65534;  // the group of the child of RunAsNonOwner when it runs as root
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        fs::perms saves;
        bool toTheGroup;
    } cases[] = {
        {"through the save folder's group", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_exec, true},
        {"as anyone", fs::perms::all, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path game = base / (c.toTheGroup ? "group" : "anyone");
        fs::create_directories(game / "savedata");
        fs::permissions(game / "savedata", c.saves);
        if (c.toTheGroup && root) {
            ASSERT_EQ(::chown((game / "savedata").c_str(), 0, kNogroup), 0);
        }
        {
            std::string error;
            kit::InstanceLock maker("savedata");
            ASSERT_EQ(maker.Acquire(game.string(), error), kit::InstanceLock::Result::Acquired) << error;
        }
        const std::string folder = game.string();
        const int status = testsupport::RunAsNonOwner(
            [&folder] {
                std::string error;
                kit::InstanceLock lock("savedata");
                const kit::InstanceLock::Result result = lock.Acquire(folder, error);
                std::fprintf(stderr, "%s\n", error.c_str());
                return result == kit::InstanceLock::Result::Acquired ? 0 : 1;
            },
            (base / "errors.txt").string());
        EXPECT_EQ(status, 0) << ReadText(base / "errors.txt");
    }
}

// A lock file that is a symbolic link or no regular file is refused with its path named, and
// nothing is made where a link points.
TEST(InstanceLock, RefusesALockFileThatIsASymbolicLinkOrNoFile) {
    const fs::path base = FreshFolder("kit-lock-odd");
    fs::create_directories(base / "linked");
    fs::create_symlink(base / "elsewhere", base / "linked" / kit::InstanceLock::kFileName);
    fs::create_directories(base / "folder" / kit::InstanceLock::kFileName);

    for (const char* game : {"linked", "folder", "missing"}) {
        SCOPED_TRACE(game);
        std::string error;
        kit::InstanceLock lock("savedata");
        EXPECT_EQ(lock.Acquire((base / game).string(), error), kit::InstanceLock::Result::Failed);
        EXPECT_NE(error.find((base / game / kit::InstanceLock::kFileName).string()), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(base / "elsewhere"));
}

// A lock file with other hard links, as a backup made with hard links leaves one in the copy
// and in the original, is locked as it is: its mode, group and bytes stay what they were, where
// a lock file of one link would be given the save folder's writers (here everyone and another
// group, or the owner alone). The copy and the original then share one lock.
TEST(InstanceLock, TakesALockFileWithOtherHardLinksAsItIs) {
    using P = fs::perms;
    constexpr gid_t kNogroup = 65534;
    const struct {
        const char* what;
        P saves;
        bool otherGroup;  // the save folder's group is not the lock file's (only root can give it)
    } cases[] = {
        {"everyone and another group write the saves", P::all, true},
        {"only the owner writes the saves", P::owner_all, false},
    };
    const fs::path base = FreshFolder("kit-lock-hard-linked");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path backup = base / std::to_string(n) / "backup";
        const fs::path game = base / std::to_string(n++) / "game";
        fs::create_directories(backup);
        fs::create_directories(game / "savedata");
        fs::permissions(game / "savedata", c.saves);
        if (c.otherGroup && ::geteuid() == 0) {
            ASSERT_EQ(::chown((game / "savedata").c_str(), 0, kNogroup), 0);
        }
        const fs::path original = backup / kit::InstanceLock::kFileName;
        { std::ofstream(original) << "a lock file's old bytes\n"; }
        fs::permissions(original, P::owner_read | P::owner_write | P::group_read);
        fs::create_hard_link(original, game / kit::InstanceLock::kFileName);
        struct stat before {};
        ASSERT_EQ(::stat(original.c_str(), &before), 0);

        std::string error;
        kit::InstanceLock lock("savedata");
        ASSERT_EQ(lock.Acquire(game.string(), error), kit::InstanceLock::Result::Acquired) << error;
        for (const fs::path& folder : {game, backup}) {
            kit::InstanceLock second("savedata");
            EXPECT_EQ(second.Acquire(folder.string(), error), kit::InstanceLock::Result::HeldElsewhere) << folder;
        }
        struct stat after {};
        ASSERT_EQ(::stat((game / kit::InstanceLock::kFileName).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(Mode(original), "640");
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(ReadText(original), "a lock file's old bytes\n");
    }
}

}  // namespace
