#pragma once
// What every story scene's engine is made with: its properties and everything the game
// registers (the add-ons, the script types and the script interface). The compile helper's
// engine is made the same way, so that it compiles a scene's text as the scene's own would.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

void ConfigureSceneEngine(AngelScript::asIScriptEngine* engine);

}  // namespace adv
