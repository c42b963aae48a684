// A build's files that the next build no longer makes are removed; nothing else is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"
#include "tools/databuilder/DataBuilder.h"

namespace {

namespace fs = std::filesystem;

void Build(const fs::path& root, std::initializer_list<const char*> files) {
    databuilder::Output out(root);
    for (const char* file : files) out.WriteText(file, file);
    out.RemoveStale();
    EXPECT_TRUE(out.Errors().empty());
    EXPECT_EQ(out.Files().size(), files.size()) << "the list of files is not one of them";
}

class DataBuilderOutput : public ::testing::Test {
protected:
    void SetUp() override { base = scratch.Enter("databuilder-output"); }
    void TearDown() override { scratch.Leave(); }
    testsupport::ScratchFolder scratch;
    fs::path base;
};

TEST_F(DataBuilderOutput, FilesNoLongerBuiltAreRemovedAndNothingElse) {
    const fs::path root = base;
    Build(root, {"data/mainmap/1-1.bin", "data/mainmap/9-9.bin", "editmap/lesson01.bin"});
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
    const fs::path root = base / "game";
    fs::create_directories(root);
    std::ofstream(base / "outside.txt") << "keep";
    std::ofstream(root / ".sornel-data-files") << "../outside.txt\n" << (base / "outside.txt").string() << "\n";
    Build(root, {"data/a.bin"});
    EXPECT_TRUE(fs::exists(base / "outside.txt"));
    EXPECT_TRUE(fs::exists(root / "data/a.bin"));
}

}  // namespace
