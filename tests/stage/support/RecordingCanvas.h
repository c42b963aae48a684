/*
 * Takes the place of the stage canvas for as long as it lives. It keeps each quad that is drawn,
 * in order, in quads, so tests can inspect sheet, rectangles, angle and colour. The float that
 * each draw call takes is not kept.
 */
#pragma once
// Records the quads stage bodies queue; attached while it lives.

#include <vector>

#include "source/stage/StageCanvas.h"

namespace stagetest {

class RecordingCanvas : public StageCanvas {
public:
    struct Quad {
        StageSheet sheet;
        StageRect dst;
        StageRect src;
        std::uint32_t angle = 0;  // turned quads only
        std::uint32_t colour = StageCanvas::kWhite;
    };

    // Attaching in the constructor and detaching in the destructor tie the hook to this object's
    // lifetime. Copying is deleted so that no copy's destructor can detach it.
    RecordingCanvas() { StageCanvas::Attach(this); }
    ~RecordingCanvas() override { StageCanvas::Attach(nullptr); }
    RecordingCanvas(const RecordingCanvas&) = delete;
    RecordingCanvas& operator=(const RecordingCanvas&) = delete;

    void DrawRect(StageSheet sheet, const StageRect& dst, const StageRect& src, float,
                  std::uint32_t colour) override {
        quads.push_back({sheet, dst, src, 0, colour});
    }
    void DrawRectRotated(StageSheet sheet, const StageRect& dst, const StageRect& src, std::uint32_t angle, float,
                         std::uint32_t colour) override {
        quads.push_back({sheet, dst, src, angle, colour});
    }

    std::vector<Quad> quads;
};

}  // namespace stagetest
