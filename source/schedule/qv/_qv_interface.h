#pragma once

#include <cstdint>

// The "qv" module: it answers no message.
std::int32_t QvModuleHandler(std::int32_t message);
