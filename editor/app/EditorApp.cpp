/*
 * Runs the editor's windows around one MapDocument and its EditorCommands. Start builds the main
 * window, the two palettes and the four dialogs and fills them from the document. The document
 * reports changes through the DocumentEvents methods, each of which pushes the new state into the
 * window that shows it and does nothing while that window does not exist yet. The commands reach
 * the windows and FLTK's message boxes and file choosers through the EditorUi methods.
 */
#include "editor/app/EditorApp.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <algorithm>
#include <iostream>

#include "editor/app/ConfigWindow.h"
#include "editor/app/CursorWindow.h"
#include "editor/app/FltkFileDialogs.h"
#include "editor/app/MainWindow.h"
#include "editor/app/MessageWindow.h"
#include "editor/app/PaletteWindow.h"
#include "editor/app/ResizeWindow.h"
#include "editor/src/EditorTexts.h"
#include "formats/TextConv.h"

namespace editor {

// Arrows and Escape map by name, F1 to F12 by offset, letters to upper case and digits as they
// are; for example FL_F + 3 gives kF1 + 2 and 'q' gives 'Q'.
int VirtualKeyOf(int flKey) {
    switch (flKey) {
        case FL_Escape: return keys::kEscape;
        case FL_Left: return keys::kLeft;
        case FL_Up: return keys::kUp;
        case FL_Right: return keys::kRight;
        case FL_Down: return keys::kDown;
        default: break;
    }
    // FL_F + 1 is F1, hence the minus one.
    if (flKey > FL_F && flKey <= FL_F + 12) return keys::kF1 + (flKey - FL_F - 1);
    if (flKey >= 'a' && flKey <= 'z') return flKey - 'a' + 'A';
    if (flKey >= '0' && flKey <= '9') return flKey;
    return 0;
}

namespace {

// Asks the window manager to make a shown window the active one, as a pager does; windows
// mapped later would otherwise keep the keyboard. Without a window manager nothing happens.
void ActivateWindow(const Fl_Window& window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(&window);
    event.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a request on the user's behalf
    // The time of the last event FLTK saw goes with the request.
    event.xclient.data.l[1] = static_cast<long>(fl_event_time);
    // Sent to the root window with these masks, as the window-manager convention for
    // _NET_ACTIVE_WINDOW requires.
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(fl_display);
}

}  // namespace

EditorApp::EditorApp(EditorSheets sheets)
    : sheets_(std::move(sheets)), document_(this, &std::cout), commands_(document_, *this) {}

EditorApp::~EditorApp() = default;

bool EditorApp::Start() {
    // The main window comes first so that CaptionChanged has a window to label.
    main_ = std::make_unique<MainWindow>(*this, 100, 100);
    main_->show();
    CaptionChanged();

    // The palettes are built for the sheets the program loaded.
    static const char* const kFailed[] = {"パレットの初期化に失敗1", "パレットの初期化に失敗2"};
    const PaletteId ids[] = {PaletteId::kChips40, PaletteId::kChips80};
    const Surface* sheets[] = {&sheets_.small, &sheets_.large};
    // Each palette is sized from its sheet; a failure ends Start before any palette window is
    // made.
    for (int i = 0; i < 2; ++i) {
        if (!document_.CreatePalette(ids[i], sheets[i]->Width(), sheets[i]->Height())) {
            ErrorBox(kFailed[i]);
            return false;
        }
    }
    palette40_ = std::make_unique<PaletteWindow>(*this, PaletteId::kChips40, "Palette 40*40", 780, 100);
    palette80_ = std::make_unique<PaletteWindow>(*this, PaletteId::kChips80, "Palette 80*80", 780, 400);
    palette40_->show();
    palette80_->show();
    // Waits until both palettes are mapped, so the main window can be made active after them.
    palette40_->wait_for_expose();
    palette80_->wait_for_expose();

    resize_ = std::make_unique<ResizeWindow>(*this);
    cursor_ = std::make_unique<CursorWindow>(*this);
    message_ = std::make_unique<MessageWindow>(*this);
    config_ = std::make_unique<ConfigWindow>(*this);
    // Needs all four dialogs and the main window's position.
    PlaceDialogs();
    // Fills every dialog from the document before any of them is shown.
    SizeChanged();
    DollChanged();
    SettingsChanged();
    CommentChanged();
    main_->show();
    ActivateWindow(*main_);  // the palettes opened after it
    ViewChanged();
    return true;
}

void EditorApp::PlaceDialogs() {
    // Side by side below the main window, clear of its title bar and of each other; the row
    // moves left to stay on the screen, and goes on in a second row when the screen is too
    // narrow for it. A screen too low lets them rise over the main window instead.
    constexpr int kGap = 20;
    int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
    Fl::screen_work_area(screenX, screenY, screenW, screenH, main_->x(), main_->y());
    SettingsDialog* const dialogs[] = {resize_.get(), cursor_.get(), message_.get(), config_.get()};
    // Starting at minus one gap, n dialogs add their widths plus n - 1 gaps; four 280-wide dialogs
    // give 4 × 280 + 3 × 20 = 1180.
    int rowWidth = -kGap;
    for (const SettingsDialog* dialog : dialogs) rowWidth += dialog->w() + kGap;
    // The row starts at the main window's left edge, moved left so it ends at the screen's right
    // edge, but never past the screen's left edge: a screen from 0 to 1280, main x 300 and a row
    // 1180 wide give min(300, 100) = 100.
    const int left = std::max(screenX, std::min(main_->x(), screenX + screenW - rowWidth));
    int x = left;
    int top = main_->y() + main_->h() + 2 * kGap;
    int rowHeight = 0;
    for (SettingsDialog* dialog : dialogs) {
        // Wraps only when the dialog is not the first of its row, so a dialog wider than the
        // screen still gets a row of its own.
        if (x > left && x + dialog->w() > screenX + screenW) {
            x = left;
            top += rowHeight + 2 * kGap;
            rowHeight = 0;
        }
        // Keeps the dialog's bottom on the screen and its top no higher than the screen's top.
        dialog->position(x, std::max(screenY, std::min(top, screenY + screenH - dialog->h())));
        x += dialog->w() + kGap;
        rowHeight = std::max(rowHeight, dialog->h());
    }
}

bool EditorApp::HandleKeyEvent() {
    const int key = VirtualKeyOf(Fl::event_key());
    // Keys without a code return false, so FLTK handles them as usual.
    if (key == 0) return false;
    return commands_.HandleKey(key, Fl::event_state(FL_CTRL) != 0, Fl::event_state(FL_SHIFT) != 0);
}

void EditorApp::ShowPalette(PaletteId id) {
    // Any id but kChips40 picks the 80 palette; it is null until Start makes it.
    PaletteWindow* palette = id == PaletteId::kChips40 ? palette40_.get() : palette80_.get();
    if (palette != nullptr) palette->show();
}

void EditorApp::ShowDialog(DialogId id) {
    switch (id) {
        case DialogId::kSize: resize_->ShowFocused(); break;
        case DialogId::kDoll: cursor_->ShowFocused(); break;
        case DialogId::kComment: message_->ShowFocused(); break;
        case DialogId::kConfig: config_->ShowFocused(); break;
    }
}

void EditorApp::Quit() {
    // Fl::run returns once no window is shown.
    for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::first_window()) window->hide();
}

void EditorApp::PlaceMessageBox() {
    // Over the main window, not under the mouse or wherever the window system would put it.
    fl_message_hotspot(0);
    Fl_Window* box = fl_message_icon()->window();
    if (main_ && box != nullptr) {
        // Centred on the main window: x 100 and width 640 with a box 300 wide give 100 + 170 =
        // 270.
        box->position(main_->x() + (main_->w() - box->w()) / 2, main_->y() + (main_->h() - box->h()) / 2);
    }
}

void EditorApp::ErrorBox(const std::string& message) {
    fl_message_title("ERROR");
    PlaceMessageBox();
    fl_alert("%s", message.c_str());
}

bool EditorApp::ConfirmOverwrite(const std::string& path) {
    // The title is held as Shift-JIS and converted for FLTK.
    fl_message_title(SjisToUtf8(kSaveDialogTitleSjis).c_str());
    PlaceMessageBox();
    // fl_choice returns the index of the pressed button, so only the second one confirms.
    return fl_choice("%s は既に存在します。\n上書きしますか？", "いいえ", "はい", nullptr, path.c_str()) == 1;
}

std::optional<std::string> EditorApp::ChooseOpenFile(const FileDialogTexts& texts, const std::string& preset) {
    return ChooseMapFile(texts, preset, false);
}

std::optional<std::string> EditorApp::ChooseSaveFile(const FileDialogTexts& texts, const std::string& preset) {
    return ChooseMapFile(texts, preset, true);
}

// Like the other listeners below, does nothing before Start has made the window it updates.
void EditorApp::ViewChanged() {
    if (main_) main_->RedrawView();
}

void EditorApp::PalettesChanged() {
    if (palette40_) palette40_->redraw();
    if (palette80_) palette80_->redraw();
}

void EditorApp::CaptionChanged() {
    if (main_) main_->copy_label(document_.CaptionUtf8().c_str());
}

void EditorApp::SizeChanged() {
    if (resize_) resize_->SetTexts(document_.MapWidth(), document_.MapHeight());
}

void EditorApp::DollChanged() {
    if (cursor_) cursor_->ShowDoll(document_.DollX(), document_.DollY(), document_.DollNotSet());
}

// Refreshes only the check box, so X and Y keep what has been typed into them.
void EditorApp::DollBoxChanged() {
    if (cursor_) cursor_->ShowNotSet(document_.DollNotSet());
}

void EditorApp::SettingsChanged() {
    if (config_) config_->SetValues(document_.Settings());
}

void EditorApp::CommentChanged() {
    if (message_) message_->SetText(document_.Comment());
}

}  // namespace editor
