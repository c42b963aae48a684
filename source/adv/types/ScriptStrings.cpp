#include "source/adv/types/ScriptStrings.h"

#include <cstring>
#include <new>

namespace adv {

std::string CopyScriptString(const void* address) {
    // The aligned bytes are only read, never destroyed: the characters they point to (in the
    // original object or on the heap) belong to the original, which outlives this call.
    alignas(std::string) unsigned char bytes[sizeof(std::string)];
    std::memcpy(bytes, address, sizeof bytes);
    const std::string* view = std::launder(reinterpret_cast<const std::string*>(bytes));
    return std::string(view->data(), view->size());
}

}  // namespace adv
