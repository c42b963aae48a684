#pragma once
// CRC-32 as zlib and PNG compute it: reflected polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, complemented at the end.

#include <cstdint>
#include <span>

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
