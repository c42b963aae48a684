/*
 * Registers what story scripts can call beyond the engine's add-ons: the sprite and font types,
 * debug printers that show nothing, the driver functions, mouse input, sound, the clock factor and
 * the window caption. Mouse state reaches scripts by value through a plain value type copied from
 * the input globals. The speed factor lives in ScriptGlobals, so what a scene sets carries into
 * later scenes.
 */
#include "source/adv/ScriptInterface.h"

#include "source/adv/DriverFunctions.h"
#include "source/adv/ScriptFont.h"
#include "source/adv/ScriptGlobals.h"
#include "source/adv/ScriptLoader.h"
#include "source/adv/ScriptSprite.h"
#include "source/adv/types/ScriptStrings.h"
#include "source/adv/SoundFunctions.h"
#include "source/schedule/GameMain.h"
#include "source/task/InputGlobals.h"

#include <angelscript.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace adv {

using namespace AngelScript;

namespace {

// The mouse-state constants scripts see; the engine binds them by address.
const int kMouseFree = MOUSE_FREE;
const int kMousePull = MOUSE_PULL;
const int kMousePush = MOUSE_PUSH;
const int kMouseHold = MOUSE_HOLD;

// The full-width blank between the title and a script's caption name.
constexpr char kCaptionSeparator[] = "\x81\x40";

// Backs both debug printers: their arguments are ignored, so scripts that call them still run and
// nothing is shown.
void NoOp(asIScriptGeneric*) {}

// Returned by value: the script gets a copy of MouseNow, so changing it leaves the input global
// untouched.
void GetMouseData(asIScriptGeneric* gen) { gen->SetReturnObject(&MouseNow); }

void GetPrevMouseData(asIScriptGeneric* gen) { gen->SetReturnObject(&MousePrev); }

// The script clock's factor; a value that is not a number or infinite would leave the clock
// unusable for every later scene, so it is ignored.
void SetSpeed(asIScriptGeneric* gen) {
    const float factor = gen->GetArgFloat(0);
    // The factor changes only while a host is set, so a call made with no host, as from exit, is
    // ignored; NaN and infinities are refused, while zero and negative values are kept.
    if (CScriptLoader::Host && std::isfinite(factor)) ScriptSpeed = factor;
}

void GetSpeed(asIScriptGeneric* gen) { gen->SetReturnFloat(ScriptSpeed); }

void SetCaptionName(asIScriptGeneric* gen) {
    // Each call sets the whole caption, so the title always leads it and a second call replaces
    // the first name instead of adding to it.
    SetWindowCaption((std::string(kGameTitle) + kCaptionSeparator + CopyScriptString(gen->GetArgAddress(0))).c_str());
}

void RegisterMouseData(asIScriptEngine* engine) {
    // A POD value type of MouseData's size: the engine copies it byte for byte with no constructor
    // or destructor, which is what lets the getters return it by value.
    engine->RegisterObjectType("mousedata", sizeof(MouseData), asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS);
    engine->RegisterObjectProperty("mousedata", "int x", offsetof(MouseData, x));
    engine->RegisterObjectProperty("mousedata", "int y", offsetof(MouseData, y));
    engine->RegisterObjectProperty("mousedata", "int w", offsetof(MouseData, w));
    engine->RegisterObjectProperty("mousedata", "int mx", offsetof(MouseData, mx));
    engine->RegisterObjectProperty("mousedata", "int my", offsetof(MouseData, my));
    engine->RegisterObjectProperty("mousedata", "bool click_l", offsetof(MouseData, click_l));
    engine->RegisterObjectProperty("mousedata", "bool click_r", offsetof(MouseData, click_r));
    engine->RegisterObjectProperty("mousedata", "bool click_w", offsetof(MouseData, click_w));
    engine->RegisterObjectProperty("mousedata", "bool dclick_l", offsetof(MouseData, dclick_l));
    engine->RegisterObjectProperty("mousedata", "bool dclick_r", offsetof(MouseData, dclick_r));
    engine->RegisterObjectProperty("mousedata", "bool dclick_w", offsetof(MouseData, dclick_w));
    engine->RegisterObjectProperty("mousedata", "int st_l", offsetof(MouseData, st_l));
    engine->RegisterObjectProperty("mousedata", "int st_r", offsetof(MouseData, st_r));
    engine->RegisterObjectProperty("mousedata", "int st_w", offsetof(MouseData, st_w));
    // The engine takes these by address, so they point at the constants above; the const_cast only
    // fits the signature, and scripts see them as const.
    engine->RegisterGlobalProperty("const int MOUSE_FREE", const_cast<int*>(&kMouseFree));
    engine->RegisterGlobalProperty("const int MOUSE_PULL", const_cast<int*>(&kMousePull));
    engine->RegisterGlobalProperty("const int MOUSE_PUSH", const_cast<int*>(&kMousePush));
    engine->RegisterGlobalProperty("const int MOUSE_HOLD", const_cast<int*>(&kMouseHold));
    engine->RegisterGlobalFunction("mousedata GetMouseData()", asFUNCTION(GetMouseData), asCALL_GENERIC);
    engine->RegisterGlobalFunction("mousedata GetPrevMouseData()", asFUNCTION(GetPrevMouseData), asCALL_GENERIC);
}

}  // namespace

// The drawing types first, then the debug printers and the driver's functions, then mouse
// input, sound, the speed factor and the caption.
void RegisterScriptInterface(asIScriptEngine* engine) {
    RegisterSpriteTypes(engine);
    RegisterFontTypes(engine);
    // Both printers are registered so that scripts calling them still compile.
    engine->RegisterGlobalFunction("void dbgPrint(const string& in)", asFUNCTION(NoOp), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void dbgPrintScreen(int x, int y, const string& in)", asFUNCTION(NoOp),
                                   asCALL_GENERIC);
    RegisterDriverFunctions(engine);
    RegisterMouseData(engine);
    RegisterSoundFunctions(engine);
    engine->RegisterGlobalFunction("void  SetSpeed(float)", asFUNCTION(SetSpeed), asCALL_GENERIC);
    engine->RegisterGlobalFunction("float GetSpeed()", asFUNCTION(GetSpeed), asCALL_GENERIC);
    engine->RegisterGlobalFunction("void  SetCaptionName(string &in)", asFUNCTION(SetCaptionName), asCALL_GENERIC);
}

}  // namespace adv
