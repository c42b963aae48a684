// The array, string and string-utility declarations the game registers are the engine add-ons':
// every method, behaviour, factory, funcdef and global function, registered in two engines and
// compared. Scripts written for the add-ons build the same against the game.

#include "source/adv/types/ScriptArray.h"
#include "source/adv/types/ScriptString.h"
#include "source/adv/types/ScriptStringUtils.h"

#include <angelscript.h>
#include <angelscript/scriptarray.h>
#include <angelscript/scriptstdstring.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace AngelScript;

using Declarations = std::set<std::string>;

// Discards every compiler message, so the scripts below that are meant not to build print nothing
// while they fail.
void IgnoreMessage(const asSMessageInfo*, void*) {}

// The arguments ask for the object name, no namespace and the parameter names, so two declarations
// that differ only in a parameter's name still count as different lines.
std::string Declaration(const asIScriptFunction* function) { return function->GetDeclaration(true, false, true); }

// Everything a type declares, each line saying what kind of declaration it is.
void AddType(const asITypeInfo* type, Declarations& out) {
    const std::string name = type->GetName();
    // Each line starts with the type's name and the kind of member, so one signature that is both
    // a method and a factory, or that sits in two types, gives separate lines in the set.
    for (asUINT i = 0; i < type->GetMethodCount(); ++i) out.insert(name + " method: " + Declaration(type->GetMethodByIndex(i)));
    for (asUINT i = 0; i < type->GetFactoryCount(); ++i) out.insert(name + " factory: " + Declaration(type->GetFactoryByIndex(i)));
    for (asUINT i = 0; i < type->GetBehaviourCount(); ++i) {
        asEBehaviours behaviour{};
        const asIScriptFunction* function = type->GetBehaviourByIndex(i, &behaviour);
        // The behaviour is written as its asEBehaviours number, so the same function registered
        // under two different behaviours gives two lines that do not match.
        out.insert(name + " behaviour " + std::to_string(behaviour) + ": " + Declaration(function));
    }
    for (asUINT i = 0; i < type->GetChildFuncdefCount(); ++i) {
        out.insert(name + " funcdef: " + Declaration(type->GetChildFuncdef(i)->GetFuncdefSignature()));
    }
    for (asUINT i = 0; i < type->GetPropertyCount(); ++i) out.insert(name + " property: " + type->GetPropertyDeclaration(i));
    // The type's flags are compared as one number, so any flag set by one registration and not the
    // other shows up as a differing line.
    out.insert(name + " flags: " + std::to_string(type->GetFlags()));
}

// An engine with the add-ons' types or the game's, the scanner as the game's.
asIScriptEngine* MakeEngine(bool addOn) {
    asIScriptEngine* engine = asCreateScriptEngine();
    // Both engines get the same scanner setting before anything is registered, so a declaration's
    // text is read the same way in each.
    engine->SetEngineProperty(asEP_SCRIPT_SCANNER, 0);
    if (addOn) {
        RegisterScriptArray(engine, true);
        RegisterStdString(engine);
        RegisterStdStringUtils(engine);
    } else {
        adv::RegisterScriptArrayType(engine);
        adv::RegisterScriptString(engine);
        adv::RegisterScriptStringUtils(engine);
    }
    return engine;
}

// Builds a fresh engine, collects every object type's members, every global function and every
// global funcdef, then releases the engine; being a set, the result does not depend on
// registration order and holds each line once.
Declarations Registered(bool addOn) {
    asIScriptEngine* engine = MakeEngine(addOn);
    Declarations declarations;
    for (asUINT i = 0; i < engine->GetObjectTypeCount(); ++i) AddType(engine->GetObjectTypeByIndex(i), declarations);
    for (asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i) {
        declarations.insert("global: " + Declaration(engine->GetGlobalFunctionByIndex(i)));
    }
    for (asUINT i = 0; i < engine->GetFuncdefCount(); ++i) {
        declarations.insert("funcdef: " + Declaration(engine->GetFuncdefByIndex(i)->GetFuncdefSignature()));
    }
    // GetTypeInfoById gives null when no default array type is registered; the "none" line keeps
    // that case comparable instead of dereferencing null.
    const asITypeInfo* defaultArray = engine->GetTypeInfoById(engine->GetDefaultArrayTypeId());
    declarations.insert(std::string("default array: ") + (defaultArray ? defaultArray->GetName() : "none"));
    engine->ShutDownAndRelease();
    return declarations;
}

// A one-way set difference: the lines of all that others lacks. An empty result means every line
// of all is also in others.
Declarations Without(const Declarations& all, const Declarations& others) {
    Declarations left;
    for (const std::string& declaration : all) {
        if (!others.contains(declaration)) left.insert(declaration);
    }
    return left;
}

TEST(ScriptTypeDeclarations, AreTheEngineAddOnsDeclarations) {
    const Declarations addOn = Registered(true);
    const Declarations ours = Registered(false);
    // Read at all: a funcdef and a global function are there.
    ASSERT_TRUE(addOn.contains("array funcdef: bool array::less(const T&in a, const T&in b)"));
    ASSERT_TRUE(addOn.contains("global: string join(const string[]&in, const string&in)"));
    // Two one-way differences instead of one equality check, so a failure prints only the lines
    // that one side lacks, labelled with which side has them.
    EXPECT_EQ(Without(addOn, ours), Declarations{}) << "declared by the add-ons only";
    EXPECT_EQ(Without(ours, addOn), Declarations{}) << "declared by the game only";
}

// Whether a script builds against the add-ons' types or the game's.
bool Builds(bool addOn, const std::string& script) {
    // A fresh engine for each build, so no module or registration carries over from one case to
    // the next.
    asIScriptEngine* engine = MakeEngine(addOn);
    engine->SetMessageCallback(asFUNCTION(IgnoreMessage), nullptr, asCALL_CDECL);
    asIScriptModule* module = engine->GetModule("test", asGM_ALWAYS_CREATE);
    module->AddScriptSection("test", script.data(), script.size());
    // Build returns a negative code on any compile error.
    const bool built = module->Build() >= 0;
    engine->ShutDownAndRelease();
    return built;
}

// A declaration's text leaves out whether a parameter is if_handle_then_const: what it allows
// shows in what builds.
TEST(ScriptTypeDeclarations, AcceptAndRefuseTheScriptsTheAddOnsDo) {
    // Each case gives a script body and whether both engines must build it; the engines must agree
    // case by case, not just in total.
    const struct {
        const char* name;
        const char* body;
        bool builds;
    } cases[] = {
        {"a sort by handles to const", "bool Less(const Obj@ &in a, const Obj@ &in b) { return a is b; }\n"
                                       "void f(array<Obj@>@ a) { a.sort(Less); }", true},
        {"a sort by handles", "bool Less(Obj@ &in a, Obj@ &in b) { return a is b; }\n"
                              "void f(array<Obj@>@ a) { a.sort(Less); }", false},
        {"find and findByRef of a handle to const",
         "void f(array<Obj@>@ a, const Obj@ c) { a.find(c); a.find(1, c); a.findByRef(c); a.findByRef(1, c); }", true},
        {"a sort of values by their reference", "bool Less(const int &in a, const int &in b) { return a < b; }\n"
                                                "void f(array<int>@ a) { a.sort(Less); a.sort(Less, 1); }", true},
    };
    for (const auto& c : cases) {
        // Every body is prefixed with the same Obj class. Its opEquals takes a handle to const,
        // which the find and findByRef calls need in order to compare elements.
        const std::string script = std::string("class Obj { bool opEquals(const Obj@ o) const { return o is this; } }\n") + c.body;
        // The same expectation is checked against both engines, so the game must accept and refuse
        // exactly the scripts the add-ons do.
        EXPECT_EQ(Builds(true, script), c.builds) << c.name << ": the add-ons";
        EXPECT_EQ(Builds(false, script), c.builds) << c.name << ": the game";
    }
}

}  // namespace
