#pragma once
// The file layer's edge with the operating system. Names inside the program are Shift-JIS with
// '\' separators; here they become host paths: the text is converted from code page 932 when
// it has non-ASCII bytes, and '\' becomes '/' only where it separates (a 0x5C trail byte of a
// double-byte character is part of its character). A name is opened as given, then by
// matching each path component without regard to ASCII letter case; only regular files open.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The host form of a Shift-JIS path.
std::string HostPath(std::string_view sjisPath);

// Opens a regular file for reading; returns its descriptor, or -1. On success *outHostPath
// (if given) receives the host path that was opened.
int OpenHostFile(std::string_view sjisPath, std::string* outHostPath = nullptr);

// OpenHostFile for a path that is the host's already (one a user gave): it is not converted,
// but still matched without regard to letter case.
int OpenHostPath(std::string_view hostPath, std::string* outHostPath = nullptr);

// Opens a host path (no conversion, no letter-case matching) when it is a regular file;
// returns its descriptor, or -1. The open does not block, so a FIFO is refused, never waited on.
int OpenRegularHostFile(const std::string& hostPath);

void CloseHostFile(int fd);

// The size of an open file, or -1.
std::int64_t HostFileSize(int fd);

// Whether two open descriptors are one file (the same device and inode), however each was
// named: through a link, an absolute path or a relative one.
bool SameHostFile(int a, int b);

// Reads up to destination.size() bytes at `offset`; returns how many were read (fewer only at
// the end of the file or on an error).
std::size_t ReadHostFile(int fd, std::uint64_t offset, std::span<std::uint8_t> destination);
