#pragma once
// Data lookup through sixteen pack slots. Each slot pairs a loose folder with an optional
// "PACK" archive. A name is searched slot by slot, 0 to 15: first the loose file in the
// slot's folder (an unregistered slot has an empty folder, so that is the bare name), then
// the slot's archive; after slot 15 the bare name. The first hit wins.
//
// Names are relative Shift-JIS paths with '\' or '/' separators, resolved against the current
// directory (the program's folder, made current once at start-up). One lock serialises
// registration and every whole search.

#include "formats/FileStream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kPackSlotCount = 16;

// Every slot becomes unregistered: no folder, no archive.
bool InitPackSlots();

// Closes every archive and frees every directory; the folders stay.
void ReleasePackSlots();

// Sets up slot 0 to 15 with a loose folder and an archive path (either may be empty). An
// archive that is missing or malformed (short header, wrong magic, a count or an entry that
// does not fit the file) leaves the slot without one while its folder still serves. True when
// the slot now has an archive.
bool RegisterPack(int slot, std::string_view folder, std::string_view packFile);

// The whole file by the search order, unpacked when it is an "LZSS" container. With a null
// outBuffer it only tests existence: the first place that has the name gives true and nothing
// is read. A place whose file cannot be read whole or fails to unpack is passed over.
bool LoadFile(std::string_view name, std::vector<std::uint8_t>* outBuffer);

// Where the name would be taken from: the slot folder joined with the name for a loose file,
// the name alone for an archive entry or the bare-name attempt. False leaves outPath as it is.
bool ResolvePath(std::string* outPath, std::string_view name);

// A stream over the first place that has the name, or null. An archive entry streams as
// stored (it is not unpacked).
FileStream* OpenStream(std::string_view name);

// One slot's archive only: false when the slot has no archive or the name no entry; with a
// null outBuffer true on a hit without reading; else the entry, unpacked when it is an
// "LZSS" container.
bool ReadPackEntry(std::string_view name, int slot, std::vector<std::uint8_t>* outBuffer);
