// A build's files that the next build no longer makes are removed; nothing else is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"
#include "tools/databuilder/DataBuilder.h"

namespace {

namespace fs = std::filesystem;

// Runs one build into root: each named file is written with its own path as its text, then
// RemoveStale runs. The build must record no error, and Files() must hold exactly the files
// written, so the list of files the build keeps is not counted among them.
void Build(const fs::path& root, std::initializer_list<const char*> files) {
    databuilder::Output out(root);
    for (const char* file : files) out.WriteText(file, file);
    out.RemoveStale();
    EXPECT_TRUE(out.Errors().empty());
    EXPECT_EQ(out.Files().size(), files.size()) << "the list of files is not one of them";
}

// Each test gets a fresh folder in base, entered in SetUp and left in TearDown, so files from one
// test never reach the next.
class DataBuilderOutput : public ::testing::Test {
protected:
    void SetUp() override { base = scratch.Enter("databuilder-output"); }
    void TearDown() override { scratch.Leave(); }
    testsupport::ScratchFolder scratch;
    fs::path base;
};

TEST_F(DataBuilderOutput, FilesNoLongerBuiltAreRemovedAndNothingElse) {
    const fs::path root = base;
    // The first build makes three files and the second drops 9-9.bin, so only that file may
    // disappear.
    Build(root, {"data/mainmap/1-1.bin", "data/mainmap/9-9.bin", "editmap/lesson01.bin"});
    // These files are made between the builds and belong to no build: one sits beside built files
    // in editmap, one in savedata. Both must outlive the second build.
    std::ofstream(root / "editmap" / "mine.bin") << "a map a person made";
    fs::create_directories(root / "savedata");
    std::ofstream(root / "savedata" / "flagA.dat") << "saved";

    Build(root, {"data/mainmap/1-1.bin", "editmap/lesson01.bin"});
    EXPECT_TRUE(fs::exists(root / "data/mainmap/1-1.bin"));
    EXPECT_FALSE(fs::exists(root / "data/mainmap/9-9.bin"));
    EXPECT_TRUE(fs::exists(root / "editmap/lesson01.bin"));
    EXPECT_TRUE(fs::exists(root / "editmap/mine.bin"));
    EXPECT_TRUE(fs::exists(root / "savedata/flagA.dat"));
}

TEST_F(DataBuilderOutput, AListNamingPlacesOutsideTheRootRemovesNothingThere) {
    // The root sits one level below base, so "../outside.txt" and the absolute path both name a
    // real file outside the root.
    const fs::path root = base / "game";
    fs::create_directories(root);
    std::ofstream(base / "outside.txt") << "keep";
    // The old list is written before any build and names the outside file twice, once relative
    // through ".." and once as an absolute path.
    std::ofstream(root / ".sornel-data-files") << "../outside.txt\n" << (base / "outside.txt").string() << "\n";
    Build(root, {"data/a.bin"});
    EXPECT_TRUE(fs::exists(base / "outside.txt"));
    EXPECT_TRUE(fs::exists(root / "data/a.bin"));
}

TEST_F(DataBuilderOutput, AFileThisBuildMadeStaysHoweverTheOldListSpellsIt) {
    const fs::path root = base;
    // Each old entry names a file this build makes, but spelled with "./", a doubled slash or an
    // "x/.." detour. Compared as raw text against the new names, they would look stale and be
    // deleted.
    std::ofstream(root / ".sornel-data-files") << "./data/a.bin\ndata//b.bin\ndata/x/../c.bin\n";
    Build(root, {"data/a.bin", "data/b.bin", "data/c.bin"});
    for (const char* file : {"data/a.bin", "data/b.bin", "data/c.bin"}) EXPECT_TRUE(fs::exists(root / file)) << file;
}

// Neither a file in a folder that is a link (its target lies outside the data set) nor the
// save files are ever removed, whatever the old list names.
TEST_F(DataBuilderOutput, NothingIsRemovedThroughALinkOrFromTheSaveFolder) {
    const fs::path root = base / "game";
    const fs::path elsewhere = base / "elsewhere";
    fs::create_directories(elsewhere / "maps");
    fs::create_directories(root / "data");
    fs::create_directories(root / "savedata");
    std::ofstream(elsewhere / "x.bin") << "keep";
    std::ofstream(elsewhere / "maps" / "y.bin") << "keep";
    std::ofstream(root / "savedata" / "flagA.dat") << "saved";
    std::ofstream(root / "savedata" / "countA.dat") << "saved";
    // root/linked points at elsewhere and root/data/maps at elsewhere/maps, so "linked/x.bin" and
    // "data/maps/y.bin" in the old list resolve to files outside the root.
    fs::create_directory_symlink(elsewhere, root / "linked");
    fs::create_directory_symlink(elsewhere / "maps", root / "data" / "maps");
    // countA.dat is spelled with a leading "./", so the save folder must stay protected however
    // its path is written.
    std::ofstream(root / ".sornel-data-files") << "linked/x.bin\ndata/maps/y.bin\nsavedata/flagA.dat\n"
                                                << "./savedata/countA.dat\n";
    Build(root, {"data/a.bin"});
    for (const fs::path& kept : {elsewhere / "x.bin", elsewhere / "maps" / "y.bin", root / "savedata" / "flagA.dat",
                                 root / "savedata" / "countA.dat"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace
