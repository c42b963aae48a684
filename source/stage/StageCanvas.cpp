/*
 * Keeps the scene's canvas in a file-level pointer; when none is attached, Current returns a
 * canvas whose draws do nothing.
 */
#include "source/stage/StageCanvas.h"

namespace {

class NoCanvas final : public StageCanvas {
public:
    void DrawRect(StageSheet, const StageRect&, const StageRect&, float, std::uint32_t) override {}
    void DrawRectRotated(StageSheet, const StageRect&, const StageRect&, std::uint32_t, float,
                         std::uint32_t) override {}
};

NoCanvas noCanvas;
StageCanvas* attached = nullptr;

}  // namespace

StageCanvas& StageCanvas::Current() { return attached ? *attached : noCanvas; }

void StageCanvas::Attach(StageCanvas* canvas) { attached = canvas; }
