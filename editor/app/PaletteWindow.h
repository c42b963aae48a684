#pragma once
// A palette window: its chip sheet at half size with the frame of the chosen place while it
// is the active palette. A click chooses a place; the close box hides the window.

#include <FL/Fl_Double_Window.H>

#include <cstdint>
#include <vector>

#include "editor/src/MapDocument.h"
#include "editor/src/Surface.h"

namespace editor {

class EditorApp;

class PaletteWindow : public Fl_Double_Window {
public:
    PaletteWindow(EditorApp& app, PaletteId id, const char* title, int x, int y);

    void draw() override;
    int handle(int event) override;

private:
    EditorApp& app_;
    PaletteId id_;
    Surface backBuffer_;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace editor
