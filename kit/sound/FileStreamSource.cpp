/*
 * Adapts an owned FileStream to ByteSource by mapping each read, seek and origin onto the stream
 * functions.
 */
#include "kit/sound/FileStreamSource.h"

#include <algorithm>

namespace kit::sound {

size_t FileStreamSource::Read(void* destination, size_t count) {
    // The count is capped because ReadStream takes 32 bits, so a larger request just returns fewer
    // bytes.
    return ReadStream(stream_.get(), std::uint32_t(std::min<size_t>(count, UINT32_MAX)), destination);
}

bool FileStreamSource::Seek(int64_t offset, Origin origin) {
    const int from = origin == Origin::Begin ? kSeekStart : origin == Origin::Current ? kSeekCurrent : kSeekEnd;
    return SeekStream(stream_.get(), offset, from);
}

}  // namespace kit::sound
