#pragma once
// Comparing a script array's elements as its methods do: primitives by value, objects by their
// type's opCmp, or by a script's own function. Script functions run nested in the calling
// script's context, watched by its guard like any of its statements.

#include "source/adv/types/ScriptArraySort.h"

#include <cstdint>
#include <optional>
#include <string>

namespace AngelScript {
class asIScriptContext;
class asIScriptEngine;
class asIScriptFunction;
class asITypeInfo;
}  // namespace AngelScript

namespace adv {

// Script calls made for one array method. The first call that does not finish ends them: an
// exception it raised is raised again for the method's caller once the calls are over; a run the
// guard aborted stops at the caller's next statement.
class NestedCalls {
public:
    explicit NestedCalls(AngelScript::asIScriptEngine* engine);
    ~NestedCalls();
    NestedCalls(const NestedCalls&) = delete;
    NestedCalls& operator=(const NestedCalls&) = delete;

    // Calls `function` (on `object` when not null) with one or two arguments, each given by the
    // address of what it refers to (or, for a handle parameter, the object); the value it
    // returned (an int or a bool), or none when it did not finish.
    std::optional<std::uint32_t> Call(AngelScript::asIScriptFunction* function, void* object, void* first,
                                      void* second);

private:
    // The calls' context, the caller's with its state pushed, once the first call is made.
    bool Begin();

    AngelScript::asIScriptEngine* engine_;
    AngelScript::asIScriptContext* context_ = nullptr;
    bool nested_ = false;
    bool failed_ = false;
    std::string exception_;
};

// The element type's opCmp method, as the array's sorts call it; null, with the exception that
// says why set on the calling script, when it has none or more than one.
AngelScript::asIScriptFunction* FindOpCmp(AngelScript::asITypeInfo* arrayType);

// Whether two elements are equal as the array's searches and its == take them: primitives by
// value; handles to one object (or two nulls) at once, a null and an object never; objects by
// their type's opEquals, or else its opCmp, run as nested calls.
class ElementEquality {
public:
    // Raises the exception that says why on the calling script when the elements are objects
    // whose type has neither method.
    ElementEquality(AngelScript::asITypeInfo* arrayType, NestedCalls& calls);
    bool Usable() const { return usable_; }
    // a and b are elements as the array's At gives them; none when a call did not finish.
    std::optional<bool> Equal(const void* a, const void* b);

private:
    AngelScript::asIScriptEngine* engine_;
    AngelScript::asITypeInfo* element_;
    int typeId_;
    AngelScript::asIScriptFunction* opEquals_ = nullptr;
    AngelScript::asIScriptFunction* opCmp_ = nullptr;
    bool usable_ = true;
    NestedCalls& calls_;
};

// Whether the primitive at a goes before the one at b in ascending order; enums are 32-bit.
bool PrimitiveLess(int typeId, const void* a, const void* b);
bool PrimitiveEqual(int typeId, const void* a, const void* b);

// The order of an array's slots for its sorts: by value, by opCmp, or by the script's function,
// ascending or descending.
class ElementOrder final : public SlotOrder {
public:
    // Primitives and objects, ascending or descending; `opCmp` null for primitives.
    ElementOrder(int elementTypeId, AngelScript::asIScriptFunction* opCmp, bool ascending, NestedCalls& calls);
    // The script's own `less`.
    ElementOrder(int elementTypeId, AngelScript::asIScriptFunction* less, NestedCalls& calls);

    Order Compare(const void* later, const void* earlier) override;

private:
    // What a slot's element is as an argument: the object a non-handle slot points to, or the
    // slot itself.
    void* Argument(const void* slot) const;
    Order ByOpCmp(const void* a, const void* b);

    int typeId_;
    AngelScript::asIScriptFunction* function_;
    bool ascending_ = true;
    bool callback_ = false;
    NestedCalls& calls_;
};

}  // namespace adv
