#include "tools/databuilder/Canvas.h"

namespace databuilder {

Canvas::Canvas(int width, int height) {
    picture_.width = width;
    picture_.height = height;
    picture_.argb.assign(std::size_t(width) * std::size_t(height), 0u);
}

void Canvas::Set(int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height)
        picture_.argb[std::size_t(y) * std::size_t(picture_.width) + std::size_t(x)] = argb;
}

void Canvas::Fill(int x, int y, int w, int h, std::uint32_t argb) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, argb);
}

}  // namespace databuilder
