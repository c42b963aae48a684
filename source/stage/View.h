#pragma once
// The view shared by the in-stage scene and the stage objects: camera, map size, the running
// flag and the doll's trail.

#include <array>

struct StageView {
    static constexpr float kEmptyTrail = 9999.0f;

    float CameraX = 0.0f;  // top-left of the view in map pixels
    float CameraY = 0.0f;
    float SavedCameraX = 0.0f;
    float SavedCameraY = 0.0f;
    int MapWidthPx = 1280;  // written by the map loader
    int MapHeightPx = 960;
    bool StageRunning = true;  // intro over and no pause menu
    // The doll's trail, newest first, in client pixels.
    std::array<float, 10> CursorHistoryX{};
    std::array<float, 10> CursorHistoryY{};
};

extern StageView View;
