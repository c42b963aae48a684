#include "editor/app/MessageWindow.h"

#include <cstdlib>
#include <memory>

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

MessageWindow::MessageWindow(EditorApp& app) : SettingsDialog(app, 400, 234, "コメントの設定 （半角256文字まで）") {
    text_ = new Fl_Text_Editor(kMargin, kMargin, 400 - 2 * kMargin, 170);
    text_->buffer(&buffer_);
    text_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    AddOkAndCancel([](SettingsDialog& dialog) {
        auto& self = static_cast<MessageWindow&>(dialog);
        const std::unique_ptr<char, void (*)(void*)> utf8(self.buffer_.text(), std::free);
        const std::string text = Replace(Replace(utf8.get(), "\r\n", "\n"), "\n", "\r\n");
        self.app_.Document().ApplyCommentDialog(Utf8ToSjis(text));
        self.hide();
    }, "キャンセル");
    end();
    firstBox_ = text_;
    SetText(std::string(kDefaultCommentSjis));
}

// The box lets go of the buffer before the buffer goes.
MessageWindow::~MessageWindow() { delete text_; }

void MessageWindow::SetText(const std::string& sjis) {
    buffer_.text(Replace(SjisToUtf8(sjis), "\r\n", "\n").c_str());
}

}  // namespace editor
