// Feeds arbitrary bytes to the editor's binary and text map readers. A map that loads must
// save to a file that loads back into the same cells and settings.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "editor/src/MapDocument.h"
#include "editor/src/MapFiles.h"

#ifndef SORNEL_EDITOR_FUZZ_BINARY
#error "define SORNEL_EDITOR_FUZZ_BINARY to 1 (binary maps) or 0 (text maps)"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream trace;
    editor::MapDocument doc(nullptr, &trace);
    if (!doc.LoadMapBytes({data, size}, SORNEL_EDITOR_FUZZ_BINARY != 0)) return 0;

    editor::MapDocument again;
    if (!again.LoadMapBytes(editor::EncodeBinaryMap(doc), true)) std::abort();
    for (editor::LayerKey key : {editor::kObjectLayer, editor::kBlockLayer, editor::kLargeLayer}) {
        if (again.Layer(key) != doc.Layer(key)) std::abort();
    }
    if (again.Settings() != doc.Settings() || again.MapWidth() != doc.MapWidth() ||
        again.MapHeight() != doc.MapHeight()) {
        std::abort();
    }
    // The file marks an unset start with 2400 in either value, so a text map's doll standing
    // at 2400 comes back unset; any other start comes back as it was.
    const bool dollNotSet = doc.DollNotSet() || doc.DollX() == 2400 || doc.DollY() == 2400;
    if (again.DollNotSet() != dollNotSet) std::abort();
    if (!dollNotSet && (again.DollX() != doc.DollX() || again.DollY() != doc.DollY())) std::abort();
    const std::string& comment = doc.Comment();
    if (again.Comment() != comment.substr(0, comment.find('\0'))) std::abort();
    return 0;
}
