/*
 * Implements the out-of-line parts of ScriptGraph: sorting a type into a Kind, taking and giving
 * back a reference for each kind, deciding what a property or element type id holds, and learning
 * once per script class where its reference-holding members sit. That layout is cached in
 * members_. lastType_ and lastMembers_ remember the latest class, so MembersOf can skip the map
 * lookup.
 */
#include "source/adv/collector/ScriptGraph.h"

#include <cstring>

namespace adv {

using namespace AngelScript;

ScriptGraph::Kind ScriptGraph::KindOf(const asITypeInfo* type) {
    // A null type yields Other, so such an object is never looked into or held.
    if (!type) return Kind::Other;
    const asDWORD flags = type->GetFlags();
    // Flags are tested before names, so a script class named "array" still counts as ScriptObject.
    if (flags & asOBJ_SCRIPT_OBJECT) return Kind::ScriptObject;
    if (flags & asOBJ_FUNCDEF) return Kind::Function;
    const char* name = type->GetName();
    if (std::strcmp(name, "array") == 0) return Kind::Array;
    if (std::strcmp(name, "any") == 0) return Kind::Any;
    // The collector's name for the delegates it tracks.
    if (std::strcmp(name, "$func") == 0) return Kind::Function;
    return Kind::Other;
}

int ScriptGraph::AddRef(void* object, Kind kind) {
    switch (kind) {
    case Kind::ScriptObject:
        return static_cast<asIScriptObject*>(object)->AddRef();
    case Kind::Function:
        return static_cast<asIScriptFunction*>(object)->AddRef();
    case Kind::Array:
        // This AddRef's result is not used; the count is read afterwards, to match what the other
        // kinds' AddRef returns.
        static_cast<CScriptArray*>(object)->AddRef();
        return static_cast<CScriptArray*>(object)->GetRefCount();
    case Kind::Any:
        return static_cast<CScriptAny*>(object)->AddRef();
    case Kind::Other:
        break;
    }
    // Other takes no reference and reports zero.
    return 0;
}

void ScriptGraph::Release(void* object, Kind kind) {
    switch (kind) {
    case Kind::ScriptObject:
        static_cast<asIScriptObject*>(object)->Release();
        break;
    case Kind::Function:
        static_cast<asIScriptFunction*>(object)->Release();
        break;
    case Kind::Array:
        static_cast<CScriptArray*>(object)->Release();
        break;
    case Kind::Any:
        static_cast<CScriptAny*>(object)->Release();
        break;
    case Kind::Other:
        break;
    }
}

ScriptGraph::Kind ScriptGraph::HeldKind(int typeId, bool& handle) {
    // The handle flag is set before any early return, so the caller's flag is always written.
    handle = (typeId & asTYPEID_OBJHANDLE) != 0;
    if (!(typeId & asTYPEID_MASK_OBJECT)) return Kind::Other;
    const asITypeInfo* type = engine_->GetTypeInfoById(typeId);
    // Value types (strings, rectangles) hold no references.
    if (!type || (!handle && (type->GetFlags() & asOBJ_VALUE))) return Kind::Other;
    return KindOf(type);
}

const std::vector<ScriptGraph::Member>& ScriptGraph::LearnMembers(asIScriptObject* object, const asITypeInfo* type) {
    auto found = members_.find(type);
    if (found != members_.end()) {
        lastType_ = type;
        // The cached pointer stays valid because an unordered_map keeps its elements in place when
        // it rehashes.
        lastMembers_ = &found->second;
        return found->second;
    }
    std::vector<Member> members;
    for (asUINT i = 0; i < object->GetPropertyCount(); ++i) {
        bool handle = false;
        const Kind kind = HeldKind(object->GetPropertyTypeId(i), handle);
        if (kind == Kind::Other) continue;
        // Stays AskEngine when the offset cannot be had or matches neither layout.
        Member member{i, 0, kind, handle, Place::AskEngine};
        if (type->GetProperty(i, nullptr, nullptr, nullptr, nullptr, &member.offset) >= 0) {
            const void* address = object->GetAddressOfProperty(i);
            const unsigned char* at = reinterpret_cast<const unsigned char*>(object) + member.offset;
            // For example, with offset 16, an address of object+16 means the member is inline,
            // while an address equal to the pointer stored at object+16 means it is reached
            // through that pointer.
            if (address == at) {
                member.place = Place::AtOffset;
            } else if (address == LoadHandle(at)) {
                member.place = Place::ThroughPointer;
            }
        }
        members.push_back(member);
    }
    lastType_ = type;
    // Emplace's element pointer stays usable by later MembersOf calls.
    lastMembers_ = &members_.emplace(type, std::move(members)).first->second;
    return *lastMembers_;
}

}  // namespace adv
