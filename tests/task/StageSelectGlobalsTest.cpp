/*
 * Checks two stage-select globals. SetStagePath copies a path into the StagePath buffer and
 * reports whether it fit. StageSelectCaption builds the caption from LessonMode and CurrentWorld.
 * The tests write these globals directly, so each case sets every global it reads before checking.
 */
#include "source/task/StageSelectGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StageSelectGlobals, StagePathTakesAtMost99Characters) {
    ASSERT_TRUE(SetStagePath("data/mainmap/1-1.bin"));
    EXPECT_STREQ(StagePath, "data/mainmap/1-1.bin");

    // 8 + 87 + 4 characters make 99, the longest path that still leaves room for the terminator.
    const std::string longest = "editmap/" + std::string(87, 'a') + ".bin";
    ASSERT_EQ(longest.size(), 99u);
    ASSERT_TRUE(SetStagePath(longest));
    EXPECT_EQ(std::string(StagePath), longest);

    // One more would lose its terminator or its ending; the old path stays.
    EXPECT_FALSE(SetStagePath(longest + "n"));
    EXPECT_EQ(std::string(StagePath), longest);

    // An empty path is accepted and leaves StagePath empty.
    ASSERT_TRUE(SetStagePath(""));
    EXPECT_STREQ(StagePath, "");
}

TEST(StageSelectGlobals, CaptionNamesTheModeOrTheWorld) {
    const std::pair<int, const char*> worlds[] = {
        {0, "Sorvin and Nelet V1.11b Stage Select - W1 - Quellwood"},
        {1, "Sorvin and Nelet V1.11b Stage Select - W2 - In Front of the Ravelholm"},
        {2, "Sorvin and Nelet V1.11b Stage Select - W3 - Ombrisk"},
        {3, "Sorvin and Nelet V1.11b Stage Select - W4 - Tessmire"},
        {4, "Sorvin and Nelet V1.11b Stage Select - W5 - Wendmoor"},
        {5, "Sorvin and Nelet V1.11b Stage Select - W6 - Lorvane"},
        {6, "Sorvin and Nelet V1.11b Stage Select - W7 - Varnhold Shrine"},
        {7, "Sorvin and Nelet V1.11b Stage Select - W8 - The Final Battle"},
        {8, "Sorvin and Nelet V1.11b -Stage Select-"},
        {-1, "Sorvin and Nelet V1.11b -Stage Select-"},
    };
    // With LessonMode 0 the caption follows CurrentWorld: worlds 0 to 7 give W1 to W8, and 8 or -1
    // fall back to the plain caption.
    LessonMode = 0;
    for (const auto& [world, caption] : worlds) {
        CurrentWorld = world;
        EXPECT_EQ(StageSelectCaption(), caption);
    }
    // In lesson mode the world is ignored: world 2 would otherwise give the W3 caption.
    LessonMode = 1;
    CurrentWorld = 2;
    EXPECT_EQ(StageSelectCaption(), "Sorvin and Nelet V1.11b -Stage Select - Lesson Mode-");
}

}  // namespace
