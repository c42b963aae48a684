#include "editor/app/MessageWindow.h"

#include <FL/Fl_Button.H>

#include "editor/app/EditorApp.h"
#include "editor/src/EditorTexts.h"
#include "formats/TextConv.h"

namespace editor {
namespace {

// The box shows line breaks as LF; the comment keeps them as CR LF.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

MessageWindow::MessageWindow(EditorApp& app) : SettingsDialog(app, 250, 130, "コメントの設定 （半角256文字まで）") {
    text_ = new Fl_Multiline_Input(X(7), Y(7), X(236), Y(101));
    AddButton(122, 109, 50, 14, "OK", [](SettingsDialog& dialog) {
        auto& self = static_cast<MessageWindow&>(dialog);
        const std::string text = Replace(Replace(self.text_->value(), "\r\n", "\n"), "\n", "\r\n");
        self.app_.Document().ApplyCommentDialog(Utf8ToSjis(text));
        self.hide();
    });
    AddButton(179, 109, 50, 14, "キャンセル", Cancel);
    end();
    firstBox_ = text_;
    SetText(std::string(kDefaultCommentSjis));
}

void MessageWindow::SetText(const std::string& sjis) {
    text_->value(Replace(SjisToUtf8(sjis), "\r\n", "\n").c_str());
}

}  // namespace editor
