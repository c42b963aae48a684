#pragma once
// A bounded read stream over a loose file or one entry of a pack archive. Each stream has its
// own descriptor and position, so open streams are read, sought and closed without the file
// layer's lock.

#include <cstdint>
#include <memory>
#include <string>

struct FileStream {
    int handle = -1;              // its own descriptor on the loose file or the archive
    std::uint32_t inPack = 0;     // 1 for an archive entry, 0 for a loose file
    std::uint32_t start = 0;      // offset of the stream's first byte in the file
    std::uint32_t size = 0;       // length of the stream
    std::uint64_t position = 0;   // offset in the file of the next byte to read
    std::string name;             // host path of the opened file (the archive for an entry)
};

// Origins of SeekStream.
enum SeekOrigin : int {
    kSeekCurrent = 0,
    kSeekStart = 1,
    kSeekEnd = 2,
};

// A new stream over `size` bytes of an open descriptor from `start`, taking ownership of it.
FileStream* MakeFileStream(int handle, bool inPack, std::uint32_t start, std::uint32_t size,
                           std::string name);

// The stream's size; 0 for a null stream.
std::uint32_t StreamSize(const FileStream* stream);

// Reads min(count, bytes left in the stream) bytes at the current position and returns how
// many were read; 0 for a null stream or one without a descriptor.
std::uint32_t ReadStream(FileStream* stream, std::uint32_t count, void* destination);

// Moves the position relative to the current position, the stream's start or its end. A
// target before the start or past the end is refused and leaves the position unchanged; the
// end itself is allowed.
bool SeekStream(FileStream* stream, std::int64_t offset, int origin);

// The position relative to the stream's start; 0 for a null stream.
std::uint32_t TellStream(const FileStream* stream);

// Closes the descriptor and frees the record; a null stream is ignored.
void CloseStream(FileStream* stream);

struct StreamCloser {
    void operator()(FileStream* stream) const { CloseStream(stream); }
};
using UniqueStream = std::unique_ptr<FileStream, StreamCloser>;
