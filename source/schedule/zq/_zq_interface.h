#pragma once

#include <cstdint>

// The "zq" module: trace lines for the in-stage scene's load, start and end.
std::int32_t ZqModuleHandler(std::int32_t message);
