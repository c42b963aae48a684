/*
 * Checks a size the script chose against the scene's remaining heap room and its engine room.
 */
#include "source/adv/types/ScriptStringRoom.h"

#include "source/adv/memory/RunHeap.h"

#include <angelscript.h>

#include <string>

namespace adv {

bool RoomToMake(const char* function, std::size_t bytes, std::size_t engineBytes) {
    if (bytes <= RunHeap::Room() && engineBytes <= RunHeap::EngineRoom()) return true;
    // Without an active script context the refusal is silent, but the caller still gets false.
    if (AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext()) {
        context->SetException((std::string(function) + ": the result would take more memory than the scene has left").c_str());
    }
    return false;
}

}  // namespace adv
