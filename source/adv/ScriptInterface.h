#pragma once
// Everything a story script can call beyond the engine's add-ons, registered on each new
// engine after the add-ons and before the message callback.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

void RegisterScriptInterface(AngelScript::asIScriptEngine* engine);

}  // namespace adv
