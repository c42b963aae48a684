/*
 * Replaces the FLTK file chooser's labels and the message-box button texts with the editor's
 * Japanese ones. Each assignment stores a pointer to a string literal, which lasts for the whole
 * program.
 */
#include "editor/app/ToolkitTexts.h"

#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

namespace editor {

void UseEditorToolkitTexts() {
    Fl_File_Chooser::add_favorites_label = "お気に入りに追加";
    Fl_File_Chooser::all_files_label = "すべてのファイル (*)";
    Fl_File_Chooser::custom_filter_label = "フィルタを指定";
    Fl_File_Chooser::existing_file_label = "存在するファイルを選んでください。";
    Fl_File_Chooser::favorites_label = "お気に入り";
    Fl_File_Chooser::filename_label = "ファイル名:";
    Fl_File_Chooser::filesystems_label = "ファイルシステム";
    Fl_File_Chooser::hidden_label = "隠しファイルを表示";
    Fl_File_Chooser::manage_favorites_label = "お気に入りの整理";
    Fl_File_Chooser::new_directory_label = "新しいフォルダの名前:";
    Fl_File_Chooser::new_directory_tooltip = "新しいフォルダを作ります。";
    Fl_File_Chooser::preview_label = "プレビュー";
    Fl_File_Chooser::save_label = "保存";
    Fl_File_Chooser::show_label = "種類:";
    // OK stays in Latin letters, and so does the error box's single button below.
    fl_ok = "OK";
    fl_cancel = "キャンセル";
    fl_yes = "はい";
    fl_no = "いいえ";
    fl_close = "OK";  // the one button of an error box
}

}  // namespace editor
