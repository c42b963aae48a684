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
    // References to the object, the collector's own among them (asked of every candidate of a
    // collection at once, so inline).
    static int RefCount(void* object, Kind kind) {
        using namespace AngelScript;
        switch (kind) {
        case Kind::ScriptObject: {
            // Counted by taking a reference and giving it back.
            auto* scriptObject = static_cast<asIScriptObject*>(object);
            const int count = scriptObject->AddRef() - 1;
            scriptObject->Release();
            return count;
        }
        case Kind::Function: {
            auto* function = static_cast<asIScriptFunction*>(object);
            const int count = function->AddRef() - 1;
            function->Release();
            return count;
        }
        case Kind::Array:
            return static_cast<CScriptArray*>(object)->GetRefCount();
        case Kind::Any:
            return static_cast<CScriptAny*>(object)->GetRefCount();
        case Kind::Other:
            break;
        }
        return 0;
    }
    // Takes a reference; the references then.
    static int AddRef(void* object, Kind kind);
    static void Release(void* object, Kind kind);

    explicit ScriptGraph(AngelScript::asIScriptEngine* engine) : engine_(engine) {}

    // Calls edge(target) for every object of a kind known here that the object (of that type)
    // holds a reference to; how many it called.
    template <typename Edge>
    std::size_t ForEachEdge(void* object, const AngelScript::asITypeInfo* type, Kind kind, Edge&& edge);
    // Lets go of every reference the object holds to a target for which dies(target) is true,
    // where one can be let go of. An array of objects it owns is emptied only when all of them
    // die, so that none that lives on is taken from it. How many references it looked at.
    template <typename Dies>
    std::size_t Cut(void* object, const AngelScript::asITypeInfo* type, Kind kind, Dies&& dies);

private:
    // A handle where the engine keeps it: a script class lays its members out four bytes apart.
    static void* LoadHandle(const void* slot) {
        void* handle = nullptr;
        std::memcpy(&handle, slot, sizeof handle);
        return handle;
    }

    // The members of a script class that hold references: handles, and objects of reference
    // types that it owns. Where each is kept is learnt from the engine once for its class (at its
    // offset, or through a pointer there), so that following one costs no call into the engine.
    enum class Place : std::uint8_t { AtOffset, ThroughPointer, AskEngine };
    struct Member {
        AngelScript::asUINT index;
        int offset;
        Kind kind;
        bool handle;
        Place place;
    };
    const std::vector<Member>& MembersOf(AngelScript::asIScriptObject* object, const AngelScript::asITypeInfo* type) {
        // Most edges lead to an object of the class of the last one (a chain, a list).
        return type == lastType_ ? *lastMembers_ : LearnMembers(object, type);
    }
    const std::vector<Member>& LearnMembers(AngelScript::asIScriptObject* object, const AngelScript::asITypeInfo* type);
    static void* AddressOf(AngelScript::asIScriptObject* object, const Member& member) {
        unsigned char* at = reinterpret_cast<unsigned char*>(object) + member.offset;
        switch (member.place) {
        case Place::AtOffset:
            return at;
        case Place::ThroughPointer:
            return LoadHandle(at);
        case Place::AskEngine:
            break;
        }
        return object->GetAddressOfProperty(member.index);
    }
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
    const AngelScript::asITypeInfo* lastType_ = nullptr;
    const std::vector<Member>* lastMembers_ = nullptr;
};

template <typename Edge>
std::size_t ScriptGraph::ForEachEdge(void* object, const AngelScript::asITypeInfo* type, Kind kind, Edge&& edge) {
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
        for (const Member& member : MembersOf(scriptObject, type)) {
            void* address = AddressOf(scriptObject, member);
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
std::size_t ScriptGraph::Cut(void* object, const AngelScript::asITypeInfo* type, Kind kind, Dies&& dies) {
    using namespace AngelScript;
    std::size_t looked = 0;
    auto cutSlot = [&](void* slot, Kind targetKind) {
        ++looked;
        void* target = LoadHandle(slot);
        if (!target || !dies(target)) return;
        void* const none = nullptr;
        std::memcpy(slot, &none, sizeof none);
        Release(target, targetKind);
    };
    switch (kind) {
    case Kind::ScriptObject: {
        auto* scriptObject = static_cast<asIScriptObject*>(object);
        for (const Member& member : MembersOf(scriptObject, type)) {
            if (member.handle) cutSlot(AddressOf(scriptObject, member), member.kind);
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
            ++looked;
            if (!dies(array->At(i))) return looked;
        }
        array->Resize(0);
        break;
    }
    case Kind::Any: {
        auto* any = static_cast<CScriptAny*>(object);
        Kind held = Kind::Other;
        void* target = Retrieve(any, held);
        if (!target) break;
        ++looked;
        if (dies(target)) any->ReleaseAllHandles(engine_);
        Release(target, held);
        break;
    }
    case Kind::Function:
    case Kind::Other:
        // A delegate's object cannot be taken from it; the delegate goes once nothing holds it.
        break;
    }
    return looked;
}

}  // namespace adv
