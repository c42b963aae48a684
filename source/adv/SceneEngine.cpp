#include "source/adv/SceneEngine.h"

#include "source/adv/ScriptInterface.h"
#include "source/adv/ScriptLoader.h"
#include "source/adv/types/ScriptArray.h"
#include "source/adv/types/ScriptString.h"
#include "source/adv/types/ScriptStringUtils.h"

#include <angelscript.h>
#include <angelscript/scriptany.h>
#include <angelscript/scriptmath.h>

namespace adv {

using namespace AngelScript;

void ConfigureSceneEngine(asIScriptEngine* engine) {
    // Byte scanner: Shift-JIS text in string literals reaches the script byte for byte.
    engine->SetEngineProperty(asEP_SCRIPT_SCANNER, 0);
    // Endless recursion ends in a script exception instead of growing without bound.
    engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, CScriptLoader::kMaxCallDepth);
    // The engine's collector is driven by ours alone, at a pace set by what the scene
    // makes; the engine's own search for dead cycles is left out of its increments (ours finds
    // them, chains included).
    engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, 0);
    RegisterScriptAny(engine);
    RegisterScriptMath(engine);
    // The string utilities are declared over arrays, so arrays come before them.
    RegisterScriptArrayType(engine);
    RegisterScriptString(engine);
    RegisterScriptStringUtils(engine);
    RegisterScriptInterface(engine);
}

}  // namespace adv
