// The LZSS decoder against the ring decoder it must equal, on any stream and size, and the
// container path that the file layer takes: it must load whatever the ring can decode.
#include "formats/Lzss.h"

#include "LzssRingDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::span<const std::uint8_t> input(data, size);

    // First two bytes: the size to produce; the rest: a bare stream.
    const std::size_t unpacked = input[0] | input[1] << 8;
    const std::span<const std::uint8_t> stream = input.subspan(2);
    std::vector<std::uint8_t> out(unpacked);
    const bool ok = LzssDecodeStream(stream, out);
    const std::optional<std::vector<std::uint8_t>> expected = RingDecode(stream, unpacked);
    if (ok != expected.has_value() || (ok && out != *expected)) std::abort();

    // Whatever the ring accepts, the same stream in a container loads to the same bytes.
    if (expected) {
        std::vector<std::uint8_t> container = {'L', 'Z', 'S', 'S', input[0], input[1], 0, 0};
        container.insert(container.end(), stream.begin(), stream.end());
        if (!UnpackIfLzss(container) || container != *expected) std::abort();
    }

    // The whole input as a file the layer might load.
    std::vector<std::uint8_t> buffer(input.begin(), input.end());
    if (UnpackIfLzss(buffer) && IsLzssContainer(input) &&
        buffer.size() != static_cast<std::size_t>(LzssUnpackedSize(input))) {
        std::abort();
    }
    return 0;
}
