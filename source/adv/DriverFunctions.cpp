#include "source/adv/DriverFunctions.h"

#include "source/adv/ScriptGlobals.h"
#include "source/adv/ScriptLoader.h"
#include "source/adv/types/ScriptStrings.h"

#include <angelscript.h>
#include <angelscript/scriptany.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace adv {

using namespace AngelScript;

namespace {

// Only inside a frame: a global initialiser that suspended would fail the build, and `exit`
// is never resumed.
void SuspendActive() {
    if (!CScriptLoader::Host) return;
    if (asIScriptContext* context = asGetActiveContext()) context->Suspend();
}

void Suspend(asIScriptGeneric*) { SuspendActive(); }

// Whoever sleeps, only main waits for the time to pass. A call nested in native code (an array's
// comparison) cannot wait at all: its suspension is refused there, and its time with it.
void Sleep(asIScriptGeneric* gen) {
    if (!CScriptLoader::Host) return;
    const asIScriptContext* context = asGetActiveContext();
    if (!context || !context->IsNested()) CScriptLoader::Host->RaiseSleep(gen->GetArgFloat(0));
    SuspendActive();
}

void GetTotalTime(asIScriptGeneric* gen) { gen->SetReturnFloat(ScriptTotalTime); }

void GetDeltaTime(asIScriptGeneric* gen) { gen->SetReturnFloat(ScriptDeltaTime); }

void RegisterAsyncExecute(asIScriptGeneric* gen) {
    CScriptLoader* host = CScriptLoader::Host;
    if (!host) {
        gen->SetReturnDWord(static_cast<asDWORD>(kAsyncNoHost));
        return;
    }
    auto record = std::make_unique<AsyncExecution>();
    record->code = CopyScriptString(gen->GetArgAddress(0));
    gen->SetReturnDWord(host->AddAsyncExecution(std::move(record)));
}

// The engine's parsing of a declaration takes time that grows with its length, and doubles
// with every template nested in it; a method's declaration is a short line.
constexpr std::size_t kMaxDeclarationBytes = 1024;
constexpr std::ptrdiff_t kMaxDeclarationTemplates = 8;

bool MayParse(const std::string& declaration) {
    return declaration.size() <= kMaxDeclarationBytes &&
           std::count(declaration.begin(), declaration.end(), '<') <= kMaxDeclarationTemplates;
}

// The id of a new execution of the named method on the object that the `any` holds a handle
// to, or an error code. Only a handle is taken out of the `any`: retrieving an object held
// by value would write it over our pointer.
int RegisterMethodExecution(CScriptLoader& host, const CScriptAny& any, const std::string& declaration) {
    asIScriptEngine* engine = host.Engine();
    const int typeId = any.GetTypeId();
    if (typeId < 0) return kAsyncNoType;
    asITypeInfo* type = engine->GetTypeInfoById(typeId);
    asIScriptFunction* method = type && MayParse(declaration) ? type->GetMethodByDecl(declaration.c_str()) : nullptr;
    if (!method) return kAsyncNoMethod;
    if (!(typeId & asTYPEID_OBJHANDLE) || !(typeId & asTYPEID_SCRIPTOBJECT)) return kAsyncNoObject;
    asIScriptObject* object = nullptr;
    if (!any.Retrieve(&object, typeId) || !object) {
        if (object) object->Release();
        return kAsyncNoObject;
    }
    asIScriptContext* context = host.NewContext();
    if (context->Prepare(method) < 0 || context->SetObject(object) < 0) {
        object->Release();
        context->Release();
        return kAsyncNotPrepared;
    }
    auto record = std::make_unique<AsyncExecution>();
    record->object = object;
    record->context = context;
    return static_cast<int>(host.AddAsyncExecution(std::move(record)));
}

void RegisterAsyncExecuteObj(asIScriptGeneric* gen) {
    CScriptLoader* host = CScriptLoader::Host;
    const int result = host ? RegisterMethodExecution(*host, *static_cast<const CScriptAny*>(gen->GetArgAddress(0)),
                                                      CopyScriptString(gen->GetArgAddress(1)))
                            : kAsyncNoHost;
    gen->SetReturnDWord(static_cast<asDWORD>(result));
}

void ReleaseAsyncExecute(asIScriptGeneric* gen) {
    if (CScriptLoader* host = CScriptLoader::Host) host->ReleaseAsyncExecution(gen->GetArgDWord(0));
}

}  // namespace

void RegisterDriverFunctions(asIScriptEngine* engine) {
    engine->RegisterGlobalFunction("void suspend()", asFUNCTION(Suspend), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void sleep(float time)", asFUNCTION(Sleep), asCALL_GENERIC);
    engine->RegisterGlobalFunction("float GetTotalTime()", asFUNCTION(GetTotalTime), asCALL_GENERIC);
    engine->RegisterGlobalFunction("float GetDeltaTime()", asFUNCTION(GetDeltaTime), asCALL_GENERIC);
    engine->RegisterGlobalFunction("int RegisterAsyncExecute(const string &in)", asFUNCTION(RegisterAsyncExecute),
                                   asCALL_GENERIC);
    engine->RegisterGlobalFunction("int RegisterAsyncExecuteObj(const any &in, const string &in)",
                                   asFUNCTION(RegisterAsyncExecuteObj), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void ReleaseAsyncExecute(uint)", asFUNCTION(ReleaseAsyncExecute), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void ReleaseAsyncExecuteObj(uint)", asFUNCTION(ReleaseAsyncExecute),
                                   asCALL_GENERIC);
}

}  // namespace adv
