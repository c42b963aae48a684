// The folder listing behind the map and script lists: which files it takes, the names it gives
// them and their order.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "source/task/FolderListing.h"
#include "source/task/ScriptListing.h"
#include "tests/support/ScratchFolder.h"

namespace {

class FolderListing : public ::testing::Test {
protected:
    void SetUp() override { folder_.Enter("listing"); }
    void TearDown() override { folder_.Leave(); }

    static void Touch(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

private:
    testsupport::ScratchFolder folder_;
};

// Scripts: the suffix in any letter case, kept in the name (so it takes part in the order),
// Shift-JIS names for Japanese ones; a bare ".as", a folder, a name with no Shift-JIS form and
// other endings are left out. The program path may use '\'.
TEST_F(FolderListing, ScriptsKeepTheirSuffixInAnyLetterCase) {
    for (const char* name : {"b.as", "A.AS", "a-b.As", "\xE3\x81\x82.as", ".as", "x.asx", "\xF0\x9F\x98\x80.as"})
        Touch(std::filesystem::path("data/script") / name);
    std::filesystem::create_directories("data/script/dir.as");
    // With the suffix in the name, "a-b" comes before "a" ('-' sorts before '.').
    const std::vector<std::string> expected{"a-b.As", "A.AS", "b.as", "\x82\xA0.as"};
    EXPECT_EQ(ListScriptFiles("data\\script"), expected);
    EXPECT_TRUE(ListScriptFiles("data\\missing").empty());
}

// Only names that lead back to their own file are listed: a wave dash (U+301C) or a minus sign
// (U+2212) would come back as a full-width tilde or hyphen, and a backslash would become a
// separator, so a listed script could not be opened.
TEST_F(FolderListing, OnlyNamesThatOpenTheirFileAreListed) {
    for (const char* name : {"\xE3\x80\x9C.as", "\xE2\x88\x92.as", "a\\b.as", "\xEF\xBD\x9E.as", "ok.as"})
        Touch(std::filesystem::path("data/script") / name);
    const std::vector<std::string> expected{"ok.as", "\x81\x60.as"};
    EXPECT_EQ(ListScriptFiles("data/script"), expected);
}

// Maps drop the suffix, matched in its exact case, so a file named just ".bin" lists as the
// empty name first.
TEST_F(FolderListing, DroppedSuffixesMatchInTheirExactCase) {
    for (const char* name : {"m/b.bin", "m/a.BIN", "m/.bin", "m/c.bin"}) Touch(name);
    const std::vector<std::string> expected{"", "b", "c"};
    EXPECT_EQ(ListFolder("m", {.text = ".bin", .anyLetterCase = false, .keep = false}), expected);
}

// An empty folder lists the current one, each entry checked there rather than at the root.
TEST_F(FolderListing, EmptyFolderListsTheCurrentOne) {
    std::ofstream("here.bin") << "x";
    std::filesystem::create_directories("there.bin");
    EXPECT_EQ(ListFolder("", {.text = ".bin", .anyLetterCase = false, .keep = false}),
              std::vector<std::string>{"here"});
}

}  // namespace
