// Any bytes read as each save file: the readers take what is there, default the rest, keep
// progress within 0..8, and a record table written back reads the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "source/task/SaveFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    const SaveSlotFlags flags = DecodeSlotFlags(bytes);
    if (flags.progress < 0 || flags.progress > FinalProgress) std::abort();
    const std::int32_t maxProgress = DecodeMaxProgress(bytes);
    if (maxProgress < 0 || maxProgress > FinalProgress) std::abort();

    const StarCountArray counts = DecodeStarCounts(bytes);
    if (DecodeStarCounts(EncodeStarCounts(counts)) != counts) std::abort();
    SumStarCounts(counts);

    const RecordArray records = DecodeRecords(bytes);
    const auto written = EncodeRecords(records);
    if (written.size() != 1728) std::abort();
    if (EncodeRecords(DecodeRecords(written)) != written) std::abort();
    return 0;
}
