/*
 * Shows the map editor's main window: a menu bar over a fixed-size view of the document. A menu
 * item carries its command id as its callback data and hands it to the commands; a left click in
 * the view puts a chip and a right click picks one, at coordinates relative to the view. Keys
 * reach the app's commands before FLTK's own handling. The view draws the document into a 16-bit
 * back buffer and keeps a 24-bit copy for painting, rebuilt only when RedrawView is called.
 */
#include "editor/app/MainWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <cstdint>
#include <vector>

#include "editor/app/EditorApp.h"
#include "editor/src/MapView.h"

namespace editor {
namespace {

// The view starts below the menu bar, and the window is this plus the view's height.
constexpr int kMenuHeight = 25;

// Finds the app through the main window's user_data, set in its constructor; the item's id travels
// as the pointer's value.
void MenuChosen(Fl_Widget* widget, void* id) {
    auto* window = static_cast<MainWindow*>(widget->window());
    static_cast<EditorApp*>(window->user_data())->Commands().HandleMenu(static_cast<int>(reinterpret_cast<std::intptr_t>(id)));
}

// Packs an int into the callback's data pointer, which MenuChosen unpacks.
void* Id(int id) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }

// The menu's texts are the editor's own, spaces included; its keys work through the key
// commands, so no item has a shortcut of its own.
Fl_Menu_Item kMenu[] = {
    {"ファイル", 0, nullptr, nullptr, FL_SUBMENU, 0, 0, 0, 0},
    {"新規作成    Ctrl+N", 0, MenuChosen, Id(menu::kNewMap), 0, 0, 0, 0, 0},
    {"開く    Ctrl+O", 0, MenuChosen, Id(menu::kOpen), 0, 0, 0, 0, 0},
    {"保存    Ctrl+S", 0, MenuChosen, Id(menu::kSave), 0, 0, 0, 0, 0},
    {"名前をつけて保存    Ctrl+Shift+S", 0, MenuChosen, Id(menu::kSaveAs), FL_MENU_DIVIDER, 0, 0, 0, 0},
    {"終了     Escape", 0, MenuChosen, Id(menu::kQuit), 0, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    {"編集", 0, nullptr, nullptr, FL_SUBMENU, 0, 0, 0, 0},
    {"パレット(S)    F1", 0, MenuChosen, Id(menu::kPalette40), 0, 0, 0, 0, 0},
    {"パレット(L)    F2", 0, MenuChosen, Id(menu::kPalette80), 0, 0, 0, 0, 0},
    {"画面サイズ変更    F3", 0, MenuChosen, Id(menu::kSizeDialog), 0, 0, 0, 0, 0},
    {"タッシク    F4", 0, MenuChosen, Id(menu::kDollDialog), 0, 0, 0, 0, 0},
    {"マップデータのクリア    F8", 0, MenuChosen, Id(menu::kClearMap), 0, 0, 0, 0, 0},
    {"コメントの設定    F9", 0, MenuChosen, Id(menu::kCommentDialog), 0, 0, 0, 0, 0},
    {"その他の設定   F10", 0, MenuChosen, Id(menu::kConfigDialog), 0, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

}  // namespace

// The view: the document drawn into a 16-bit back buffer, widened only for the final copy.
class MainWindow::MapViewBox : public Fl_Box {
public:
    MapViewBox(EditorApp& app, int x, int y)
        : Fl_Box(x, y, kViewWidth, kViewHeight), app_(app), backBuffer_(kViewWidth, kViewHeight) {
        Render();
    }

    // Renders, converts to RGB for FLTK, and only then schedules draw.
    void Render() {
        RenderMapView(app_.Document(), app_.Sheets(), backBuffer_);
        rgb_ = backBuffer_.ToRgb24();
        redraw();
    }

    // Paints the cached RGB copy, 3 bytes a pixel, without rendering again.
    void draw() override { fl_draw_image(rgb_.data(), x(), y(), kViewWidth, kViewHeight, 3); }

    int handle(int event) override {
        // Only button presses are handled here; every other event goes to Fl_Box.
        if (event != FL_PUSH) return Fl_Box::handle(event);
        const int px = Fl::event_x() - x(), py = Fl::event_y() - y();
        if (Fl::event_button() == FL_LEFT_MOUSE) {
            app_.Document().PutChip(px, py);
        } else if (Fl::event_button() == FL_RIGHT_MOUSE) {
            app_.Document().PickChip(px, py);
        }
        // Any press is taken, a middle click included, although it does nothing.
        return 1;
    }

private:
    EditorApp& app_;
    Surface backBuffer_;
    std::vector<std::uint8_t> rgb_;
};

MainWindow::MainWindow(EditorApp& app, int x, int y)
    : Fl_Double_Window(x, y, kViewWidth, kMenuHeight + kViewHeight), app_(app) {
    // MenuChosen and the close callback find the app through this.
    user_data(&app);
    xclass("sornel-editor");
    menu_ = new Fl_Menu_Bar(0, 0, kViewWidth, kMenuHeight);
    menu_->menu(kMenu);
    // The menu bar takes no keyboard focus, so keys come to this window's handle.
    menu_->clear_visible_focus();
    view_ = new MapViewBox(app, 0, kMenuHeight);
    end();
    // Equal minimum and maximum fix the window's size.
    size_range(w(), h(), w(), h());
    // The close box ends the program, without saving.
    callback([](Fl_Widget*, void* data) { static_cast<EditorApp*>(data)->Quit(); }, &app);
}

void MainWindow::RedrawView() { view_->Render(); }

int MainWindow::handle(int event) {
    // Keys reach the commands before FLTK's focus navigation takes the arrows.
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && app_.HandleKeyEvent()) return 1;
    if (event == FL_FOCUS || event == FL_UNFOCUS) return 1;  // takes key presses while focused
    return Fl_Double_Window::handle(event);
}

}  // namespace editor
