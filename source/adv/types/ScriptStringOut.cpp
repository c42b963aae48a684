/*
 * Writes a native string into a script function's out argument through the engine's own
 * assignment.
 */
#include "source/adv/types/ScriptStringOut.h"

#include <angelscript.h>

namespace adv {

using namespace AngelScript;

void WriteScriptString(asIScriptGeneric* gen, unsigned arg, const std::string& value) {
    asIScriptEngine* engine = gen->GetEngine();
    asITypeInfo* type = engine->GetTypeInfoById(gen->GetArgTypeId(arg));
    void* target = gen->GetArgAddress(arg);
    // Nothing is written when the argument has no known type or address.
    if (type && target) engine->AssignScriptObject(target, const_cast<std::string*>(&value), type);
}

}  // namespace adv
