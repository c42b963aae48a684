#include "Kit.h"

#include "KitCore.h"
#include "render/FrameBuffer.h"
#include "render/Raster.h"

#include <algorithm>

// The software renderer always draws in client pixels with the origin at the top left, which
// is the one view the game sets (mode 1 around 320, 240); the call records the view and
// changes no drawing.
void Kit3D::Set2DView(int mode, float centerX, float centerY, float depthRange) {
    kit::View2D& view = kit::Core().view;
    view.mode = mode;
    view.centerX = centerX;
    view.centerY = centerY;
    view.depthRange = depthRange;
}

void Kit3D::SetFilterEnable(bool on) { kit::States().filter = on; }
void Kit3D::SetAlphaTestEnable(bool on) { kit::States().alphaTest = on; }
void Kit3D::SetBlendingType(int type) { kit::States().blending = type; }
void Kit3D::SetZTestEnable(bool on) { kit::States().zTest = on; }
void Kit3D::SetZWriteEnable(bool on) { kit::States().zWrite = on; }

void Kit3D::Clear(unsigned flags, std::uint32_t argb) {
    if (!kit::PixelsDrawn()) return;
    kit::FrameBuffer& frame = kit::Frame();
    if (flags & kClearTarget) {
        frame.Clear(argb);
    } else if (flags & kClearDepth) {
        std::fill(frame.depth.begin(), frame.depth.end(), kit::FrameBuffer::kFarDepth);
    }
}

bool Kit3D::BeginScene() { return kit::Core().deviceRunning; }

// Sprites draw straight into the frame buffer, so a scene has nothing left to finish.
void Kit3D::EndScene() {}

void Kit3D::Present(int /*mode*/) {
    kit::KitCore& core = kit::Core();
    if (!core.deviceRunning) return;
    kit::CurrentBackend().Present(kit::Frame());
    ++core.presentedFrames;
    if (core.frameLimit > 0 && core.presentedFrames >= core.frameLimit) core.quit = true;
}
