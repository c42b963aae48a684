#include "source/adv/types/ScriptArrayCompare.h"

#include <angelscript.h>

#include <cstring>

namespace adv {

using namespace AngelScript;

namespace {

template <class T>
T Read(const void* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
bool Less(const void* a, const void* b) {
    return Read<T>(a) < Read<T>(b);
}

template <class T>
bool Equal(const void* a, const void* b) {
    return Read<T>(a) == Read<T>(b);
}

// Hands the argument to the prepared context as the parameter takes it: by reference, or an
// object (a handle) by its address.
int SetArgument(asIScriptContext* context, asIScriptFunction* function, asUINT index, void* argument) {
    asDWORD flags = 0;
    function->GetParam(index, nullptr, &flags);
    return (flags & asTM_INOUTREF) ? context->SetArgAddress(index, argument) : context->SetArgObject(index, argument);
}

// A type id without its handle bits.
constexpr int kTypeOnly = ~(asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST);

}  // namespace

NestedCalls::NestedCalls(asIScriptEngine* engine) : engine_(engine) {}

bool NestedCalls::Begin() {
    if (context_) return true;
    context_ = asGetActiveContext();
    nested_ = context_ && context_->GetEngine() == engine_ && context_->PushState() >= 0;
    if (!nested_) context_ = engine_->RequestContext();
    return context_ != nullptr;
}

NestedCalls::~NestedCalls() {
    if (!context_) return;
    if (nested_) {
        context_->PopState();
    } else {
        engine_->ReturnContext(context_);
    }
    if (!exception_.empty()) {
        if (asIScriptContext* caller = asGetActiveContext()) caller->SetException(exception_.c_str());
    }
}

std::optional<std::uint32_t> NestedCalls::Call(asIScriptFunction* function, void* object, void* first,
                                               void* second) {
    if (failed_) return std::nullopt;
    failed_ = true;
    if (!Begin()) return std::nullopt;
    if (context_->Prepare(function) < 0) return std::nullopt;
    if (object && context_->SetObject(object) < 0) return std::nullopt;
    if (SetArgument(context_, function, 0, first) < 0) return std::nullopt;
    if (second && SetArgument(context_, function, 1, second) < 0) return std::nullopt;
    const int result = context_->Execute();
    if (result == asEXECUTION_FINISHED) {
        failed_ = false;
        const int returned = function->GetReturnTypeId();
        return returned == asTYPEID_BOOL ? context_->GetReturnByte() : context_->GetReturnDWord();
    }
    if (result == asEXECUTION_EXCEPTION) {
        exception_ = context_->GetExceptionString();
    } else if (result == asEXECUTION_SUSPENDED) {
        // The array's method cannot wait for a later frame: the nested run is dropped and the
        // caller gets an exception it may catch. Abort also asks the context to stop at its next
        // instruction, which would end the caller with no word; a fresh Prepare takes that back,
        // and PopState unprepares it again.
        context_->Abort();
        if (nested_) context_->Prepare(function);
        exception_ = std::string(function->GetDeclaration(true, true)) + " may not suspend or sleep in an array's method";
    }
    return std::nullopt;
}

namespace {

// The element type's methods named `name` that return `returnTypeId` and take the other element
// by reference or by handle (not by value nor as a reference to a handle): the one found, and
// how many there are.
asIScriptFunction* FindComparison(asITypeInfo* arrayType, const char* name, int returnTypeId, int& matches) {
    const int elementTypeId = arrayType->GetSubTypeId();
    asITypeInfo* element = arrayType->GetSubType();
    asIScriptFunction* found = nullptr;
    matches = 0;
    for (asUINT i = 0; element && i < element->GetMethodCount(); ++i) {
        asIScriptFunction* method = element->GetMethodByIndex(i);
        int paramTypeId = 0;
        asDWORD flags = 0;
        if (std::strcmp(method->GetName(), name) != 0 || method->GetReturnTypeId() != returnTypeId ||
            method->GetParamCount() != 1 || method->GetParam(0, &paramTypeId, &flags) < 0)
            continue;
        const bool handle = (paramTypeId & asTYPEID_OBJHANDLE) != 0;
        const bool reference = (flags & asTM_INOUTREF) != 0;
        if (handle == reference || (paramTypeId & kTypeOnly) != (elementTypeId & kTypeOnly)) continue;
        found = method;
        ++matches;
    }
    return matches == 1 ? found : nullptr;
}

std::string ElementTypeName(asITypeInfo* arrayType) {
    const asITypeInfo* element = arrayType->GetSubType();
    return element ? element->GetName() : "";
}

void RaiseOnCaller(const std::string& message) {
    if (asIScriptContext* context = asGetActiveContext()) context->SetException(message.c_str());
}

// Holds a reference to an element object while a script function runs on it, which may take
// it out of its array. A value (a string) has no count and is held by its array: a script
// cannot change an array of values while its element's native method runs.
class HeldObject {
public:
    HeldObject(asIScriptEngine* engine, asITypeInfo* type, void* object)
        : engine_(engine), type_(type), object_((type->GetFlags() & asOBJ_REF) ? object : nullptr) {
        if (object_) engine_->AddRefScriptObject(object_, type_);
    }
    ~HeldObject() {
        if (object_) engine_->ReleaseScriptObject(object_, type_);
    }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;

private:
    asIScriptEngine* engine_;
    asITypeInfo* type_;
    void* object_;
};

}  // namespace

asIScriptFunction* FindOpCmp(asITypeInfo* arrayType) {
    int matches = 0;
    asIScriptFunction* found = FindComparison(arrayType, "opCmp", asTYPEID_INT32, matches);
    if (found) return found;
    RaiseOnCaller("Type '" + ElementTypeName(arrayType) +
                  (matches == 0 ? "' does not have a matching opCmp method" : "' has multiple matching opCmp methods"));
    return nullptr;
}

ElementEquality::ElementEquality(asITypeInfo* arrayType, NestedCalls& calls)
    : engine_(arrayType->GetEngine()), element_(arrayType->GetSubType()), typeId_(arrayType->GetSubTypeId()),
      calls_(calls) {
    if (!(typeId_ & asTYPEID_MASK_OBJECT)) return;
    int matches = 0;
    opEquals_ = FindComparison(arrayType, "opEquals", asTYPEID_BOOL, matches);
    if (!opEquals_) opCmp_ = FindComparison(arrayType, "opCmp", asTYPEID_INT32, matches);
    if (!opEquals_ && !opCmp_) {
        usable_ = false;
        RaiseOnCaller("Type '" + ElementTypeName(arrayType) + "' does not have a matching opEquals or opCmp method");
    }
}

std::optional<bool> ElementEquality::Equal(const void* a, const void* b) {
    if (!(typeId_ & asTYPEID_MASK_OBJECT)) return PrimitiveEqual(typeId_, a, b);
    void* left = const_cast<void*>(a);
    void* right = const_cast<void*>(b);
    if (typeId_ & asTYPEID_OBJHANDLE) {
        left = Read<void*>(a);
        right = Read<void*>(b);
        // One object, or two nulls, is equal without a call; a null and an object never are.
        if (left == right) return true;
        if (!left || !right) return false;
    }
    const HeldObject heldLeft(engine_, element_, left);
    const HeldObject heldRight(engine_, element_, right);
    const auto answer = calls_.Call(opEquals_ ? opEquals_ : opCmp_, left, right, nullptr);
    if (!answer) return std::nullopt;
    return opEquals_ ? *answer != 0 : *answer == 0;
}

bool PrimitiveLess(int typeId, const void* a, const void* b) {
    switch (typeId) {
    case asTYPEID_BOOL:
        return Read<bool>(a) < Read<bool>(b);
    case asTYPEID_INT8:
        return Less<std::int8_t>(a, b);
    case asTYPEID_INT16:
        return Less<std::int16_t>(a, b);
    case asTYPEID_INT64:
        return Less<std::int64_t>(a, b);
    case asTYPEID_UINT8:
        return Less<std::uint8_t>(a, b);
    case asTYPEID_UINT16:
        return Less<std::uint16_t>(a, b);
    case asTYPEID_UINT32:
        return Less<std::uint32_t>(a, b);
    case asTYPEID_UINT64:
        return Less<std::uint64_t>(a, b);
    case asTYPEID_FLOAT:
        return Less<float>(a, b);
    case asTYPEID_DOUBLE:
        return Less<double>(a, b);
    default:
        return Less<std::int32_t>(a, b);
    }
}

bool PrimitiveEqual(int typeId, const void* a, const void* b) {
    switch (typeId) {
    case asTYPEID_BOOL:
        return Read<bool>(a) == Read<bool>(b);
    case asTYPEID_INT8:
    case asTYPEID_UINT8:
        return Equal<std::uint8_t>(a, b);
    case asTYPEID_INT16:
    case asTYPEID_UINT16:
        return Equal<std::uint16_t>(a, b);
    case asTYPEID_INT64:
    case asTYPEID_UINT64:
        return Equal<std::uint64_t>(a, b);
    case asTYPEID_FLOAT:
        return Equal<float>(a, b);
    case asTYPEID_DOUBLE:
        return Equal<double>(a, b);
    default:
        return Equal<std::uint32_t>(a, b);
    }
}

ElementOrder::ElementOrder(int elementTypeId, asIScriptFunction* opCmp, bool ascending, NestedCalls& calls)
    : typeId_(elementTypeId), function_(opCmp), ascending_(ascending), calls_(calls) {}

ElementOrder::ElementOrder(int elementTypeId, asIScriptFunction* less, NestedCalls& calls)
    : typeId_(elementTypeId), function_(less), callback_(true), calls_(calls) {}

void* ElementOrder::Argument(const void* slot) const {
    if ((typeId_ & asTYPEID_MASK_OBJECT) && !(typeId_ & asTYPEID_OBJHANDLE)) return Read<void*>(slot);
    return const_cast<void*>(slot);
}

Order ElementOrder::Compare(const void* later, const void* earlier) {
    if (callback_) {
        const auto before = calls_.Call(function_, nullptr, Argument(later), Argument(earlier));
        if (!before) return Order::Failed;
        return *before != 0 ? Order::Before : Order::NotBefore;
    }
    // Descending is ascending with the two swapped.
    const void* a = ascending_ ? later : earlier;
    const void* b = ascending_ ? earlier : later;
    if (!(typeId_ & asTYPEID_MASK_OBJECT)) return PrimitiveLess(typeId_, a, b) ? Order::Before : Order::NotBefore;
    return ByOpCmp(a, b);
}

Order ElementOrder::ByOpCmp(const void* a, const void* b) {
    // Whatever the slot holds, a and b are the objects here.
    void* left = Read<void*>(a);
    void* right = Read<void*>(b);
    // A null handle goes before every object.
    if (!left || !right) return !left && right ? Order::Before : Order::NotBefore;
    const auto compared = calls_.Call(function_, left, right, nullptr);
    if (!compared) return Order::Failed;
    return static_cast<std::int32_t>(*compared) < 0 ? Order::Before : Order::NotBefore;
}

}  // namespace adv
