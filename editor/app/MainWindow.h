#pragma once
// The main window: the menu bar over the 640 x 480 map view. A left click in the view puts
// the chosen chip, a right click picks the clicked cell's chip; keys go to the commands.

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>

#include "editor/src/Surface.h"

namespace editor {

class EditorApp;

class MainWindow : public Fl_Double_Window {
public:
    MainWindow(EditorApp& app, int x, int y);

    // Draws the view anew from the document.
    void RedrawView();

    int handle(int event) override;

private:
    class MapViewBox;

    EditorApp& app_;
    Fl_Menu_Bar* menu_;
    MapViewBox* view_;
};

}  // namespace editor
