#include "editor/src/SjisText.h"

#include <gtest/gtest.h>

#include "editor/src/EditorTexts.h"

namespace editor {
namespace {

TEST(SjisText, TheEditorsTextsReadAsWritten) {
    EXPECT_EQ(SjisToUtf8(kTitleSjis), "そるねるエディタ");
    EXPECT_EQ(SjisToUtf8(kDefaultFileNameSjis), "そるねるマップ");
    EXPECT_EQ(kDefaultCommentSjis.size(), 42u);
    EXPECT_EQ(SjisToUtf8(kDefaultCommentSjis), "<ステージ名>\r\n<適当に説明などを３行以内で>");
    EXPECT_EQ(SjisToUtf8(kTextMapCommentSjis), "ソルヴィンはかわいい");
    EXPECT_EQ(SjisToUtf8(kOpenDialogTitleSjis), "マップデータファイルを開く");
    EXPECT_EQ(SjisToUtf8(kSaveDialogTitleSjis), "マップデータファイルを保存");
}

TEST(SjisText, BrokenBytesNeitherStopNorOverrun) {
    EXPECT_EQ(SjisToUtf8("ab\x82"), "ab");            // a lead byte at the end is dropped
    EXPECT_EQ(SjisToUtf8("a\x82\x20z"), "a? z");      // a lead byte with no trail byte
    EXPECT_EQ(SjisToUtf8("\x83\x5c\\"), "ソ\\");      // 0x5C as a trail byte and on its own
    EXPECT_EQ(SjisToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(SjisText, CutsKeepWholeCharacters) {
    const std::string text = "a\x83\x5c" "b";
    EXPECT_EQ(CutSjis(text, 10), text);
    EXPECT_EQ(CutSjis(text, 3), "a\x83\x5c");
    EXPECT_EQ(CutSjis(text, 2), "a");
    EXPECT_EQ(CutSjis(text, 0), "");
}

}  // namespace
}  // namespace editor
