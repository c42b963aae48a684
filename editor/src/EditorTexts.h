#pragma once
// The editor's own texts. They stay Shift-JIS bytes inside the program and are converted
// to UTF-8 only where they meet the window system or the file system; each constant is
// spelled byte by byte, with its reading in the comment above it.

#include <string_view>

namespace editor {

// "そるねるエディタ": the program's title, also the first half of the caption.
inline constexpr std::string_view kTitleSjis =
    "\x82\xbb\x82\xe9\x82\xcb\x82\xe9\x83\x47\x83\x66\x83\x42\x83\x5e";

// "そるねるマップ": the file name of a new map (a save without a dialog writes this file).
inline constexpr std::string_view kDefaultFileNameSjis =
    "\x82\xbb\x82\xe9\x82\xcb\x82\xe9\x83\x7d\x83\x62\x83\x76";

// "<ステージ名>\r\n<適当に説明などを３行以内で>": the comment of a fresh editor (42 bytes).
inline constexpr std::string_view kDefaultCommentSjis =
    "\x3c\x83\x58\x83\x65\x81\x5b\x83\x57\x96\xbc\x3e"
    "\r\n"
    "\x3c\x93\x4b\x93\x96\x82\xc9\x90\xe0\x96\xbe\x82\xc8\x82\xc7\x82\xf0\x82\x52\x8d\x73"
    "\x88\xc8\x93\xe0\x82\xc5\x3e";

// "ソルヴィンはかわいい": the comment a text map brings (text maps carry none of their own).
inline constexpr std::string_view kTextMapCommentSjis =
    "\x83\x5c\x83\x8b\x83\x94\x83\x42\x83\x93\x82\xcd\x82\xa9\x82\xed\x82\xa2\x82\xa2";

// "マップデータファイルを開く": title of the open dialog.
inline constexpr std::string_view kOpenDialogTitleSjis =
    "\x83\x7d\x83\x62\x83\x76\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0"
    "\x8a\x4a\x82\xad";

// "マップデータファイルを保存": title of the save dialog.
inline constexpr std::string_view kSaveDialogTitleSjis =
    "\x83\x7d\x83\x62\x83\x76\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0"
    "\x95\xdb\x91\xb6";

}  // namespace editor
