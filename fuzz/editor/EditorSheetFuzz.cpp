// Feeds arbitrary bytes to the editor's picture reader; a picture that loads must have the
// size it claims, and drawing with it must stay inside the view.
#include <cstdint>
#include <cstdlib>

#include "editor/src/MapView.h"
#include "editor/src/SheetFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto surface = editor::DecodeSurface({data, size}, 0);
    if (!surface) return 0;
    if (surface->Width() <= 0 || surface->Height() <= 0 ||
        surface->Pixels().size() != std::size_t(surface->Width()) * std::size_t(surface->Height()))
        std::abort();
    editor::Surface view(editor::kViewWidth, editor::kViewHeight);
    editor::BlitColorKey(view, -7, -9, *surface, 3, 5, surface->Width() + 20, surface->Height() + 20);
    return 0;
}
