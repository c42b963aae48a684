/*
 * MemorySource reads and seeks over bytes the caller owns, clamping reads at the end and refusing
 * any seek target outside 0 through size.
 */
#include "kit/sound/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace kit::sound {

size_t MemorySource::Read(void* destination, size_t count) {
    // At the end, n is 0 and nothing is copied.
    const size_t n = std::min(count, size_t(size_ - position_));
    if (n > 0) std::memcpy(destination, data_ + position_, n);
    position_ += int64_t(n);
    return n;
}

bool MemorySource::Seek(int64_t offset, Origin origin) {
    const int64_t base = origin == Origin::Begin ? 0 : origin == Origin::Current ? position_ : size_;
    // For example, with size 10 and the position at 4, a Current seek accepts offsets from -4
    // through 6.
    if ((offset < 0 && offset < -base) || (offset > 0 && offset > size_ - base)) return false;
    position_ = base + offset;
    return true;
}

}  // namespace kit::sound
