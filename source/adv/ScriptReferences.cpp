#include "source/adv/ScriptReferences.h"

#include <angelscript.h>
#include <angelscript/scriptany.h>
#include <angelscript/scriptarray.h>

#include <cstring>
#include <vector>

namespace adv {

using namespace AngelScript;

namespace {

enum class Kind { Other, ScriptObject, Array, Any };

Kind KindOf(const asITypeInfo* type) {
    if (!type) return Kind::Other;
    if (type->GetFlags() & asOBJ_SCRIPT_OBJECT) return Kind::ScriptObject;
    if (std::strcmp(type->GetName(), "array") == 0) return Kind::Array;
    if (std::strcmp(type->GetName(), "any") == 0) return Kind::Any;
    return Kind::Other;
}

// Takes the handles out of objects the collector knows. The type of a handle is looked up once
// for each run of handles of one type: a chain holds a million of the same.
class HandleTaker {
public:
    explicit HandleTaker(asIScriptEngine* engine) : engine_(engine) {}

    // Clears every handle the object holds and hands each target, with the reference the
    // handle held, to `take(target, type)`.
    template <typename Take>
    void TakeAll(void* object, Kind kind, Take&& take) {
        if (kind == Kind::ScriptObject) {
            auto* scriptObject = static_cast<asIScriptObject*>(object);
            for (asUINT i = 0; i < scriptObject->GetPropertyCount(); ++i) {
                const int typeId = scriptObject->GetPropertyTypeId(i);
                if (typeId & asTYPEID_OBJHANDLE) TakeSlot(scriptObject->GetAddressOfProperty(i), typeId, take);
            }
        } else if (kind == Kind::Array) {
            auto* array = static_cast<CScriptArray*>(object);
            const int typeId = array->GetElementTypeId();
            if (!(typeId & asTYPEID_OBJHANDLE)) {
                array->ReleaseAllHandles(engine_);
                return;
            }
            for (asUINT i = 0; i < array->GetSize(); ++i) TakeSlot(array->At(i), typeId, take);
        } else if (kind == Kind::Any) {
            auto* any = static_cast<CScriptAny*>(object);
            const int typeId = any->GetTypeId();
            void* target = nullptr;
            // A handle is retrieved with a reference of its own; what the `any` held goes with it.
            if (typeId & asTYPEID_OBJHANDLE) any->Retrieve(&target, typeId);
            any->ReleaseAllHandles(engine_);
            if (target) take(target, TypeOf(typeId));
        }
    }

    // Gives back a reference that TakeAll handed over.
    void Release(void* target, asITypeInfo* type) {
        if (KindOf(type) == Kind::ScriptObject) {
            static_cast<asIScriptObject*>(target)->Release();
        } else {
            engine_->ReleaseScriptObject(target, type);
        }
    }

private:
    template <typename Take>
    void TakeSlot(void* slotAddress, int typeId, Take& take) {
        auto* slot = static_cast<void**>(slotAddress);
        void* target = *slot;
        *slot = nullptr;
        if (target) take(target, TypeOf(typeId));
    }

    asITypeInfo* TypeOf(int typeId) {
        if (typeId != typeId_) {
            typeId_ = typeId;
            type_ = engine_->GetTypeInfoById(typeId);
        }
        return type_;
    }

    asIScriptEngine* engine_;
    int typeId_ = 0;
    asITypeInfo* type_ = nullptr;
};

// Whether the collector's own reference is the only one left. Reading a script object's count
// takes and gives back a reference.
bool CollectorAlone(void* object, Kind kind) {
    switch (kind) {
    case Kind::ScriptObject: {
        const auto* scriptObject = static_cast<const asIScriptObject*>(object);
        const int count = scriptObject->AddRef();
        scriptObject->Release();
        return count == 2;
    }
    case Kind::Array:
        return static_cast<CScriptArray*>(object)->GetRefCount() == 1;
    case Kind::Any:
        return static_cast<CScriptAny*>(object)->GetRefCount() == 1;
    case Kind::Other:
        break;
    }
    return false;
}

}  // namespace

void ReleaseReferencesBetweenScriptObjects(asIScriptEngine* engine) {
    HandleTaker taker(engine);
    void* object = nullptr;
    asITypeInfo* type = nullptr;
    // Releasing a handle frees nothing yet: the collector keeps its own reference to each of
    // these objects until its next pass, so the list stays as it is while it is walked.
    for (asUINT i = 0; engine->GetObjectInGC(i, nullptr, &object, &type) >= 0; ++i) {
        const Kind kind = KindOf(type);
        if (!object || kind == Kind::Other) continue;
        taker.TakeAll(object, kind, [&taker](void* target, asITypeInfo* targetType) { taker.Release(target, targetType); });
    }
}

void ReleaseReferencesOfDeadObjects(asIScriptEngine* engine) {
    struct Dead {
        void* object;
        Kind kind;
    };
    std::vector<Dead> dead;
    void* object = nullptr;
    asITypeInfo* type = nullptr;
    for (asUINT i = 0; engine->GetObjectInGC(i, nullptr, &object, &type) >= 0; ++i) {
        const Kind kind = KindOf(type);
        if (object && kind != Kind::Other && CollectorAlone(object, kind)) dead.push_back({object, kind});
    }
    // The collector's reference keeps every object here alive until its next pass.
    HandleTaker taker(engine);
    while (!dead.empty()) {
        const Dead next = dead.back();
        dead.pop_back();
        taker.TakeAll(next.object, next.kind, [&](void* target, asITypeInfo* targetType) {
            // An object the collector does not know is gone at its last release.
            const Kind targetKind = KindOf(targetType);
            const bool follow = targetKind != Kind::Other && (targetType->GetFlags() & asOBJ_GC) != 0;
            taker.Release(target, targetType);
            if (follow && CollectorAlone(target, targetKind)) dead.push_back({target, targetKind});
        });
    }
}

}  // namespace adv
