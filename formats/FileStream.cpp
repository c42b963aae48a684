/*
 * Implements the stream record's functions around a descriptor that is already open. Reads and
 * seeks keep `position` as an absolute file offset inside [start, start + size] and pass it with
 * each ReadHostFile call. TellStream maps it back to a stream-relative offset, and CloseStream
 * releases both the descriptor and the record.
 */
#include "formats/FileStream.h"

#include "formats/HostFile.h"

#include <algorithm>
#include <new>
#include <span>

FileStream* MakeFileStream(int handle, bool inPack, std::uint32_t start, std::uint32_t size,
                           std::string name) {
    auto* stream = new (std::nothrow) FileStream;
    // The caller has handed over the descriptor and gets only null back, so it is closed here.
    if (!stream) {
        CloseHostFile(handle);
        return nullptr;
    }
    stream->handle = handle;
    stream->inPack = inPack ? 1 : 0;
    stream->start = start;
    stream->size = size;
    stream->position = start;
    stream->name = std::move(name);
    return stream;
}

std::uint32_t StreamSize(const FileStream* stream) { return stream ? stream->size : 0; }

std::uint32_t ReadStream(FileStream* stream, std::uint32_t count, void* destination) {
    if (!stream || stream->handle < 0 || !destination) return 0;
    // The sum is taken in 64 bits because start + size can pass 32 bits, for example start
    // 0xFFFFFFF0 with size 0x20.
    const std::uint64_t end = std::uint64_t{stream->start} + stream->size;
    const std::uint64_t left = end > stream->position ? end - stream->position : 0;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, left));
    const std::size_t got = ReadHostFile(
        stream->handle, stream->position,
        std::span<std::uint8_t>(static_cast<std::uint8_t*>(destination), wanted));
    // The position advances by what the host actually read, which may be fewer bytes than wanted.
    stream->position += got;
    return static_cast<std::uint32_t>(got);
}

bool SeekStream(FileStream* stream, std::int64_t offset, int origin) {
    if (!stream || stream->handle < 0) return false;
    const std::int64_t start = stream->start;
    const std::int64_t end = start + stream->size;
    std::int64_t base = 0;
    switch (origin) {
        case kSeekCurrent: base = static_cast<std::int64_t>(stream->position); break;
        case kSeekStart: base = start; break;
        case kSeekEnd: base = end; break;
        default: return false;
    }
    // An offset beyond +-end can only miss the stream; refusing it first keeps the sum in range.
    if (offset > end || offset < -end - 1) return false;
    // For example, with start 100 and size 50, kSeekEnd with offset -10 gives a target of 140, and
    // TellStream then reports 40.
    const std::int64_t target = base + offset;
    if (target < start || target > end) return false;
    stream->position = static_cast<std::uint64_t>(target);
    return true;
}

std::uint32_t TellStream(const FileStream* stream) {
    if (!stream) return 0;
    // The position is only ever set to at least start and then grows, so this subtraction does not
    // wrap.
    return static_cast<std::uint32_t>(stream->position - stream->start);
}

void CloseStream(FileStream* stream) {
    if (!stream) return;
    CloseHostFile(stream->handle);
    delete stream;
}
