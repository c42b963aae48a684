#include "source/adv/types/ScriptArray.h"

#include "source/adv/memory/RunHeap.h"
#include "source/adv/types/ScriptArrayCompare.h"
#include "source/adv/types/ScriptArraySort.h"

#include <angelscript.h>
#include <angelscript/scriptarray.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace adv {

using namespace AngelScript;

namespace {

// The add-on's arrays keep a record of their element type's comparison methods in the array
// type's user data under this key; the add-on's own registration, which is not called here,
// is what frees it with the type. The record is made through the arrays' memory functions.
constexpr asPWORD kAddOnCacheKey = 1000;

void FreeAddOnCache(asITypeInfo* type) {
    if (void* cache = type->GetUserData(kAddOnCacheKey)) asFreeMem(cache);
}

// The element slots, for the sorts: the add-on keeps primitives in place and objects by pointer.
class ArrayBuffer : public CScriptArray {
public:
    static SArrayBuffer*& Of(CScriptArray& array) { return array.*(&ArrayBuffer::buffer); }
};

void Raise(const char* message) {
    if (asIScriptContext* context = asGetActiveContext()) context->SetException(message);
}

bool Raised() {
    const asIScriptContext* context = asGetActiveContext();
    return context && context->GetState() == asEXECUTION_EXCEPTION;
}

// A reference to an array for as long as a native method runs script functions over it.
class HeldArray {
public:
    explicit HeldArray(const CScriptArray& array) : array_(array) { array_.AddRef(); }
    ~HeldArray() { array_.Release(); }
    HeldArray(const HeldArray&) = delete;
    HeldArray& operator=(const HeldArray&) = delete;

private:
    const CScriptArray& array_;
};

// Whether the scene whose run is on may take nothing more.
bool NoRoom() { return RunHeap::Room() == 0 || RunHeap::EngineRoom() == 0; }

constexpr char kNoRoom[] = "The array's elements would take the scene past its memory";

// Elements the array makes objects of, whose copies may allocate on their own.
bool MakesObjects(int elementTypeId) {
    return (elementTypeId & asTYPEID_MASK_OBJECT) != 0 && (elementTypeId & asTYPEID_OBJHANDLE) == 0;
}

bool HasDefaultConstructor(asITypeInfo* type) {
    for (asUINT i = 0; i < type->GetBehaviourCount(); ++i) {
        asEBehaviours behaviour{};
        const asIScriptFunction* function = type->GetBehaviourByIndex(i, &behaviour);
        if (behaviour == asBEHAVE_CONSTRUCT && function->GetParamCount() == 0) return true;
    }
    return false;
}

bool HasDefaultFactory(asITypeInfo* type) {
    // A template's factories take its type first.
    const asUINT hidden = (type->GetFlags() & asOBJ_TEMPLATE) ? 1 : 0;
    for (asUINT i = 0; i < type->GetFactoryCount(); ++i) {
        if (type->GetFactoryByIndex(i)->GetParamCount() == hidden) return true;
    }
    return false;
}

// Refuses element types whose elements cannot be made, and leaves out of the collector the
// arrays that can never be part of a cycle.
bool TemplateCallback(asITypeInfo* arrayType, bool& dontGarbageCollect) {
    const int typeId = arrayType->GetSubTypeId();
    if (typeId == asTYPEID_VOID) return false;
    asIScriptEngine* engine = arrayType->GetEngine();
    if (!(typeId & asTYPEID_MASK_OBJECT)) {
        dontGarbageCollect = true;
        return true;
    }
    asITypeInfo* element = engine->GetTypeInfoById(typeId);
    const asDWORD flags = element->GetFlags();
    if (!(typeId & asTYPEID_OBJHANDLE)) {
        if ((flags & asOBJ_VALUE) && !(flags & asOBJ_POD) && !HasDefaultConstructor(element)) {
            engine->WriteMessage("array", 0, 0, asMSGTYPE_ERROR, "The subtype has no default constructor");
            return false;
        }
        if ((flags & asOBJ_REF) && !HasDefaultFactory(element)) {
            engine->WriteMessage("array", 0, 0, asMSGTYPE_ERROR, "The subtype has no default factory");
            return false;
        }
        if (!(flags & asOBJ_GC)) dontGarbageCollect = true;
        return true;
    }
    // A handle to a script class may hold a derived class that is collected, unless it is final.
    if (!(flags & asOBJ_GC) && (!(flags & asOBJ_SCRIPT_OBJECT) || (flags & asOBJ_NOINHERIT))) dontGarbageCollect = true;
    return true;
}

CScriptArray* MakeEmpty(asITypeInfo* type) { return CScriptArray::Create(type); }

// An array refused its length (too large, or no memory for its buffer) has raised an exception
// on the script and is let go of here, with the reference it took to its type.
CScriptArray* Refused(CScriptArray* array) {
    if (!array || !Raised()) return array;
    array->Release();
    return nullptr;
}

CScriptArray* MakeOfLength(asITypeInfo* type, asUINT length) { return Refused(CScriptArray::Create(type, length)); }

// Copies of an object are made one at a time, each after a look at the scene's room: a copy is
// never larger than the value the script holds.
CScriptArray* MakeFilled(asITypeInfo* type, asUINT length, void* value) {
    if (!MakesObjects(type->GetSubTypeId())) return Refused(CScriptArray::Create(type, length, value));
    CScriptArray* array = Refused(CScriptArray::Create(type, length));
    for (asUINT i = 0; array && i < length; ++i) {
        if (NoRoom()) Raise(kNoRoom);
        if (!Raised()) array->SetValue(i, value);
        if (Raised()) {
            array->Release();
            return nullptr;
        }
    }
    return array;
}

CScriptArray* MakeFromList(asITypeInfo* type, void* list) { return CScriptArray::Create(type, list); }

// Sorts count elements from start in the order given, on the array's own elements; while a
// script function runs, the elements are out of the array, so that nothing it does to the array
// can take them away under the sort.
void SortElements(CScriptArray* array, asUINT start, asUINT count, ElementOrder& order, bool runsScript) {
    const int typeId = array->GetElementTypeId();
    asIScriptEngine* engine = array->GetArrayObjectType()->GetEngine();
    const std::size_t slotSize =
        (typeId & asTYPEID_MASK_OBJECT) ? sizeof(void*) : static_cast<std::size_t>(engine->GetSizeOfPrimitiveType(typeId));
    if (SortScratchBytes(count, slotSize) > RunHeap::Room()) {
        Raise("The scene has no room left to sort the array");
        return;
    }
    const HeldArray held(*array);
    CScriptArray* holder = runsScript ? CScriptArray::Create(array->GetArrayObjectType()) : nullptr;
    if (runsScript && !holder) return;
    if (holder) std::swap(ArrayBuffer::Of(*array), ArrayBuffer::Of(*holder));
    CScriptArray& sorted = holder ? *holder : *array;
    SortSlots(static_cast<unsigned char*>(sorted.GetBuffer()) + std::size_t{start} * slotSize, count, slotSize, order);
    if (holder) {
        // Whatever the script put into the array meanwhile goes with the holder.
        std::swap(ArrayBuffer::Of(*array), ArrayBuffer::Of(*holder));
        holder->Release();
    }
}

void SortRange(CScriptArray* array, asUINT start, asUINT count, bool ascending) {
    const int typeId = array->GetElementTypeId();
    asIScriptFunction* opCmp = nullptr;
    if (typeId & asTYPEID_MASK_OBJECT) {
        opCmp = FindOpCmp(array->GetArrayObjectType());
        if (!opCmp) return;
    }
    if (count < 2) return;
    if (std::uint64_t{start} + count > array->GetSize()) {
        Raise("Index out of bounds");
        return;
    }
    NestedCalls calls(array->GetArrayObjectType()->GetEngine());
    ElementOrder order(typeId, opCmp, ascending, calls);
    SortElements(array, start, count, order, opCmp && opCmp->GetFuncType() != asFUNC_SYSTEM);
}

void SortAsc(CScriptArray* array) { SortRange(array, 0, array->GetSize(), true); }
void SortAscRange(CScriptArray* array, asUINT start, asUINT count) { SortRange(array, start, count, true); }
void SortDesc(CScriptArray* array) { SortRange(array, 0, array->GetSize(), false); }
void SortDescRange(CScriptArray* array, asUINT start, asUINT count) { SortRange(array, start, count, false); }

void SortWith(CScriptArray* array, asIScriptFunction* less, asUINT start, asUINT count) {
    if (count < 2 || !less) return;
    if (start >= array->GetSize()) {
        Raise("Index out of bounds");
        return;
    }
    count = std::min(count, array->GetSize() - start);
    NestedCalls calls(array->GetArrayObjectType()->GetEngine());
    ElementOrder order(array->GetElementTypeId(), less, calls);
    SortElements(array, start, count, order, true);
}

// A range that runs past the end removes to the end, as a sort's range does: uint(-1) is the
// script's "to the end". Only a start past the end is out of bounds.
void RemoveRange(CScriptArray* array, asUINT start, asUINT count) {
    const asUINT size = array->GetSize();
    if (start > size) {
        Raise("Index out of bounds");
        return;
    }
    const asUINT removed = static_cast<asUINT>(std::min<std::uint64_t>(count, std::uint64_t{size} - start));
    if (removed > 0) array->RemoveRange(start, removed);
}

// Primitives are compared by their whole value, objects by script calls nested in the caller's
// run; a call that does not finish ends the search with the exception it left on the caller.
// The arrays are held meanwhile, as a call may let go of them.
int FindFrom(CScriptArray* array, asUINT start, void* value) {
    const HeldArray held(*array);
    NestedCalls calls(array->GetArrayObjectType()->GetEngine());
    ElementEquality equality(array->GetArrayObjectType(), calls);
    if (!equality.Usable()) return -1;
    for (asUINT i = start; i < array->GetSize(); ++i) {
        const std::optional<bool> equal = equality.Equal(array->At(i), value);
        if (!equal) return -1;
        if (*equal) return static_cast<int>(i);
    }
    return -1;
}

int Find(CScriptArray* array, void* value) { return FindFrom(array, 0, value); }

bool Equals(const CScriptArray* array, const CScriptArray& other) {
    if (array->GetArrayObjectType() != other.GetArrayObjectType() || array->GetSize() != other.GetSize()) return false;
    const HeldArray held(*array);
    const HeldArray heldOther(other);
    NestedCalls calls(array->GetArrayObjectType()->GetEngine());
    ElementEquality equality(array->GetArrayObjectType(), calls);
    if (!equality.Usable()) return false;
    // A call may resize either array.
    for (asUINT i = 0; i < array->GetSize() && i < other.GetSize(); ++i) {
        const std::optional<bool> equal = equality.Equal(array->At(i), other.At(i));
        if (!equal || !*equal) return false;
    }
    return array->GetSize() == other.GetSize();
}

}  // namespace

void RegisterScriptArrayType(asIScriptEngine* engine) {
    // The add-on's comparison record is made with these, so FreeAddOnCache frees it rightly.
    CScriptArray::SetMemoryFunctions(asAllocMem, asFreeMem);
    engine->SetTypeInfoUserDataCleanupCallback(FreeAddOnCache, kAddOnCacheKey);

    engine->RegisterObjectType("array<class T>", 0, asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_TEMPLATE_CALLBACK, "bool f(int&in, bool&out)",
                                    asFUNCTION(TemplateCallback), asCALL_CDECL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_FACTORY, "array<T>@ f(int&in)", asFUNCTION(MakeEmpty),
                                    asCALL_CDECL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_FACTORY, "array<T>@ f(int&in, uint length) explicit",
                                    asFUNCTION(MakeOfLength), asCALL_CDECL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_FACTORY, "array<T>@ f(int&in, uint length, const T &in value)",
                                    asFUNCTION(MakeFilled), asCALL_CDECL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_LIST_FACTORY, "array<T>@ f(int&in type, int&in list) {repeat T}",
                                    asFUNCTION(MakeFromList), asCALL_CDECL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_ADDREF, "void f()", asMETHOD(CScriptArray, AddRef),
                                    asCALL_THISCALL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_RELEASE, "void f()", asMETHOD(CScriptArray, Release),
                                    asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "T &opIndex(uint index)", asMETHODPR(CScriptArray, At, (asUINT), void*),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "const T &opIndex(uint index) const",
                                 asMETHODPR(CScriptArray, At, (asUINT) const, const void*), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "array<T> &opAssign(const array<T>&in)",
                                 asMETHOD(CScriptArray, operator=), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void insertAt(uint index, const T&in value)",
                                 asMETHODPR(CScriptArray, InsertAt, (asUINT, void*), void), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void insertAt(uint index, const array<T>& arr)",
                                 asMETHODPR(CScriptArray, InsertAt, (asUINT, const CScriptArray&), void),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void insertLast(const T&in value)", asMETHOD(CScriptArray, InsertLast),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void removeAt(uint index)", asMETHOD(CScriptArray, RemoveAt),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void removeLast()", asMETHOD(CScriptArray, RemoveLast), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void removeRange(uint start, uint count)",
                                 asFUNCTION(RemoveRange), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "uint length() const", asMETHOD(CScriptArray, GetSize), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void reserve(uint length)", asMETHOD(CScriptArray, Reserve),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void resize(uint length)", asMETHODPR(CScriptArray, Resize, (asUINT), void),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "void sortAsc()", asFUNCTION(SortAsc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "void sortAsc(uint startAt, uint count)", asFUNCTION(SortAscRange),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "void sortDesc()", asFUNCTION(SortDesc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "void sortDesc(uint startAt, uint count)", asFUNCTION(SortDescRange),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "void reverse()", asMETHOD(CScriptArray, Reverse), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "int find(const T&in if_handle_then_const value) const", asFUNCTION(Find),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "int find(uint startAt, const T&in if_handle_then_const value) const", asFUNCTION(FindFrom),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "int findByRef(const T&in if_handle_then_const value) const",
                                 asMETHODPR(CScriptArray, FindByRef, (void*) const, int), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "int findByRef(uint startAt, const T&in if_handle_then_const value) const",
                                 asMETHODPR(CScriptArray, FindByRef, (asUINT, void*) const, int), asCALL_THISCALL);
    engine->RegisterObjectMethod("array<T>", "bool opEquals(const array<T>&in) const", asFUNCTION(Equals),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("array<T>", "bool isEmpty() const", asMETHOD(CScriptArray, IsEmpty), asCALL_THISCALL);
    engine->RegisterFuncdef("bool array<T>::less(const T&in if_handle_then_const a, const T&in if_handle_then_const b)");
    engine->RegisterObjectMethod("array<T>", "void sort(const less &in, uint startAt = 0, uint count = uint(-1))",
                                 asFUNCTION(SortWith), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_GETREFCOUNT, "int f()", asMETHOD(CScriptArray, GetRefCount),
                                    asCALL_THISCALL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_SETGCFLAG, "void f()", asMETHOD(CScriptArray, SetFlag),
                                    asCALL_THISCALL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_GETGCFLAG, "bool f()", asMETHOD(CScriptArray, GetFlag),
                                    asCALL_THISCALL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_ENUMREFS, "void f(int&in)",
                                    asMETHOD(CScriptArray, EnumReferences), asCALL_THISCALL);
    engine->RegisterObjectBehaviour("array<T>", asBEHAVE_RELEASEREFS, "void f(int&in)",
                                    asMETHOD(CScriptArray, ReleaseAllHandles), asCALL_THISCALL);
    engine->RegisterDefaultArrayType("array<T>");
}

}  // namespace adv
