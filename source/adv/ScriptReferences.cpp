#include "source/adv/ScriptReferences.h"

#include <angelscript.h>
#include <angelscript/scriptany.h>
#include <angelscript/scriptarray.h>

#include <cstring>

namespace adv {

using namespace AngelScript;

namespace {

void ReleaseHandles(asIScriptEngine* engine, asIScriptObject* object) {
    for (asUINT i = 0; i < object->GetPropertyCount(); ++i) {
        const int typeId = object->GetPropertyTypeId(i);
        if (!(typeId & asTYPEID_OBJHANDLE)) continue;
        auto* slot = static_cast<void**>(object->GetAddressOfProperty(i));
        if (!*slot) continue;
        void* target = *slot;
        *slot = nullptr;
        engine->ReleaseScriptObject(target, engine->GetTypeInfoById(typeId));
    }
}

}  // namespace

void ReleaseReferencesBetweenScriptObjects(asIScriptEngine* engine) {
    void* object = nullptr;
    asITypeInfo* type = nullptr;
    // Releasing a handle frees nothing yet: the collector keeps its own reference to each of
    // these objects until its next pass, so the list stays as it is while it is walked.
    for (asUINT i = 0; engine->GetObjectInGC(i, nullptr, &object, &type) >= 0; ++i) {
        if (!object || !type) continue;
        if (type->GetFlags() & asOBJ_SCRIPT_OBJECT) {
            ReleaseHandles(engine, static_cast<asIScriptObject*>(object));
        } else if (std::strcmp(type->GetName(), "array") == 0) {
            static_cast<CScriptArray*>(object)->ReleaseAllHandles(engine);
        } else if (std::strcmp(type->GetName(), "any") == 0) {
            static_cast<CScriptAny*>(object)->ReleaseAllHandles(engine);
        }
    }
}

}  // namespace adv
