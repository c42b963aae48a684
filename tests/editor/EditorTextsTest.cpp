/*
 * Decodes each built-in Shift JIS text of the editor to UTF-8 and checks it against the expected
 * words; the default comment's byte length is also pinned at 42.
 */
#include "editor/src/EditorTexts.h"

#include <gtest/gtest.h>

#include "formats/TextConv.h"

namespace editor {
namespace {

TEST(EditorTexts, ReadAsWritten) {
    EXPECT_EQ(SjisToUtf8(kTitleSjis), "そるねるエディタ");
    EXPECT_EQ(SjisToUtf8(kDefaultFileNameSjis), "そるねるマップ");
    EXPECT_EQ(kDefaultCommentSjis.size(), 42u);
    EXPECT_EQ(SjisToUtf8(kDefaultCommentSjis), "<ステージ名>\r\n<適当に説明などを３行以内で>");
    EXPECT_EQ(SjisToUtf8(kTextMapCommentSjis), "ソルヴィンはかわいい");
    EXPECT_EQ(SjisToUtf8(kOpenDialogTitleSjis), "マップデータファイルを開く");
    EXPECT_EQ(SjisToUtf8(kSaveDialogTitleSjis), "マップデータファイルを保存");
}

}  // namespace
}  // namespace editor
