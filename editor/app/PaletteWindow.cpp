/*
 * Shows one chip palette in a window of fixed size. The constructor sizes the window to the
 * palette's client size and the back buffer to the full chip sheet. draw renders the palette over
 * the sheet into that buffer, halves it and blits it as RGB; handle sends left clicks to the
 * document and keys to the editor's commands. The window keeps no selection of its own: each
 * redraw reads the document's palette again.
 */
#include "editor/app/PaletteWindow.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "editor/app/EditorApp.h"
#include "editor/src/MapView.h"

namespace editor {

namespace {

const Surface& SheetOf(EditorApp& app, PaletteId id) {
    // Only kChips40 uses the small sheet; any other id gets the large one.
    return id == PaletteId::kChips40 ? app.Sheets().small : app.Sheets().large;
}

}  // namespace

PaletteWindow::PaletteWindow(EditorApp& app, PaletteId id, const char* title, int x, int y)
    : Fl_Double_Window(x, y, app.Document().Palette(id).Size(), app.Document().Palette(id).Size(), title),
      app_(app),
      id_(id),
      backBuffer_(SheetOf(app, id).Width(), SheetOf(app, id).Height()) {
    xclass("sornel-palette");
    end();
    // The smallest and largest size both equal the current size, so the window cannot be resized.
    size_range(w(), h(), w(), h());
    callback([](Fl_Widget* window, void*) { window->hide(); });
}

void PaletteWindow::draw() {
    RenderPalette(app_.Document().Palette(id_), SheetOf(app_, id_), backBuffer_);
    // The sheet is twice the palette's size, so halving it gives exactly the client area.
    const Surface half = backBuffer_.HalfSize();
    rgb_ = half.ToRgb24();
    // The black fill covers any part of the client area that the halved picture does not reach.
    fl_rectf(0, 0, w(), h(), FL_BLACK);
    fl_draw_image(rgb_.data(), 0, 0, half.Width(), half.Height(), 3);
}

int PaletteWindow::handle(int event) {
    switch (event) {
        case FL_KEYBOARD:
        case FL_SHORTCUT:
            if (app_.HandleKeyEvent()) return 1;
            break;
        case FL_PUSH:
            // Every push is consumed, so right and middle clicks do nothing. The coordinates are
            // client pixels, the same units as the palette's places.
            if (Fl::event_button() == FL_LEFT_MOUSE) app_.Document().ClickPalette(id_, Fl::event_x(), Fl::event_y());
            return 1;
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;  // takes key presses while it has the focus
        default:
            break;
    }
    return Fl_Double_Window::handle(event);
}

}  // namespace editor
