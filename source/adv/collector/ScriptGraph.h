#pragma once
// The script objects the engine's collector tracks, seen as a graph: how many references each
// has, the references each holds to others (its edges), and which of those can be let go of
// (handles, an array's elements, what an `any` holds). Objects of kinds it does not know are
// never looked into.

#include <angelscript.h>
#include <angelscript/scriptany.h>
#include <angelscript/scriptarray.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace adv {

class ScriptGraph {
public:
    enum class Kind : std::uint8_t { Other, ScriptObject, Array, Any, Function };

    static Kind KindOf(const AngelScript::asITypeInfo* type);
    // References to the object, the collector's own among them.
    static int RefCount(void* object, Kind kind);
    // Takes a reference; the references then.
    static int AddRef(void* object, Kind kind);
    static void Release(void* object, Kind kind);

    explicit ScriptGraph(AngelScript::asIScriptEngine* engine) : engine_(engine) {}

    // Calls edge(target) for every object of a kind known here that the object holds a
    // reference to; how many it called.
    template <typename Edge>
    std::size_t ForEachEdge(void* object, Kind kind, Edge&& edge);
    // Lets go of every reference the object holds to a target for which dies(target) is true,
    // where one can be let go of. An array of objects it owns is emptied only when all of them
    // die, so that none that lives on is taken from it.
    template <typename Dies>
    void Cut(void* object, Kind kind, Dies&& dies);

private:
    // A handle where the engine keeps it: a script class lays its members out four bytes apart.
    static void* LoadHandle(const void* slot) {
        void* handle = nullptr;
        std::memcpy(&handle, slot, sizeof handle);
        return handle;
    }

    // The members of a script class that hold references: handles, and objects of reference
    // types that it owns.
    struct Member {
        AngelScript::asUINT index;
        Kind kind;
        bool handle;
    };
    const std::vector<Member>& MembersOf(AngelScript::asIScriptObject* object);
    // The object an `any` holds, by handle or by value, with a reference of its own, and its kind;
    // null when it holds none of a kind known here.
    void* Retrieve(AngelScript::CScriptAny* any, Kind& held) {
        const int typeId = any->GetTypeId();
        bool handle = false;
        held = HeldKind(typeId, handle);
        void* target = nullptr;
        if (held == Kind::Other || !any->Retrieve(&target, typeId | AngelScript::asTYPEID_OBJHANDLE)) return nullptr;
        return target;
    }
    // What an array's or an `any`'s type id holds: nothing (Other), or objects of a kind, by
    // handle or owned.
    Kind HeldKind(int typeId, bool& handle);

    AngelScript::asIScriptEngine* engine_;
    std::unordered_map<const AngelScript::asITypeInfo*, std::vector<Member>> members_;
};

template <typename Edge>
std::size_t ScriptGraph::ForEachEdge(void* object, Kind kind, Edge&& edge) {
    using namespace AngelScript;
    std::size_t edges = 0;
    auto visit = [&](void* target, Kind targetKind) {
        if (!target) return;
        edge(target, targetKind);
        ++edges;
    };
    switch (kind) {
    case Kind::ScriptObject: {
        auto* scriptObject = static_cast<asIScriptObject*>(object);
        for (const Member& member : MembersOf(scriptObject)) {
            void* address = scriptObject->GetAddressOfProperty(member.index);
            visit(member.handle ? LoadHandle(address) : address, member.kind);
        }
        break;
    }
    case Kind::Array: {
        auto* array = static_cast<CScriptArray*>(object);
        bool handle = false;
        const Kind held = HeldKind(array->GetElementTypeId(), handle);
        if (held == Kind::Other) break;
        for (asUINT i = 0; i < array->GetSize(); ++i) {
            void* element = array->At(i);
            visit(handle ? LoadHandle(element) : element, held);
        }
        break;
    }
    case Kind::Any: {
        Kind held = Kind::Other;
        if (void* target = Retrieve(static_cast<CScriptAny*>(object), held)) {
            visit(target, held);
            Release(target, held);
        }
        break;
    }
    case Kind::Function:
        visit(static_cast<asIScriptFunction*>(object)->GetDelegateObject(),
              KindOf(static_cast<asIScriptFunction*>(object)->GetDelegateObjectType()));
        break;
    case Kind::Other:
        break;
    }
    return edges;
}

template <typename Dies>
void ScriptGraph::Cut(void* object, Kind kind, Dies&& dies) {
    using namespace AngelScript;
    auto cutSlot = [&](void* slot, Kind targetKind) {
        void* target = LoadHandle(slot);
        if (!target || !dies(target)) return;
        void* const none = nullptr;
        std::memcpy(slot, &none, sizeof none);
        Release(target, targetKind);
    };
    switch (kind) {
    case Kind::ScriptObject: {
        auto* scriptObject = static_cast<asIScriptObject*>(object);
        for (const Member& member : MembersOf(scriptObject)) {
            if (member.handle) cutSlot(scriptObject->GetAddressOfProperty(member.index), member.kind);
        }
        break;
    }
    case Kind::Array: {
        auto* array = static_cast<CScriptArray*>(object);
        bool handle = false;
        const Kind held = HeldKind(array->GetElementTypeId(), handle);
        if (held == Kind::Other) break;
        if (handle) {
            for (asUINT i = 0; i < array->GetSize(); ++i) cutSlot(array->At(i), held);
            break;
        }
        for (asUINT i = 0; i < array->GetSize(); ++i) {
            if (!dies(array->At(i))) return;
        }
        array->Resize(0);
        break;
    }
    case Kind::Any: {
        auto* any = static_cast<CScriptAny*>(object);
        Kind held = Kind::Other;
        void* target = Retrieve(any, held);
        if (!target) break;
        if (dies(target)) any->ReleaseAllHandles(engine_);
        Release(target, held);
        break;
    }
    case Kind::Function:
    case Kind::Other:
        // A delegate's object cannot be taken from it; the delegate goes once nothing holds it.
        break;
    }
}

}  // namespace adv
