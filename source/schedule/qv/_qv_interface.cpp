/*
 * Answers every message with 0 and does nothing else.
 */
#include "source/schedule/qv/_qv_interface.h"

std::int32_t QvModuleHandler(std::int32_t /*message*/) { return 0; }
