#pragma once
// The script string type: a std::string held by value, its literals and methods, and the
// functions that format numbers into strings and parse them back, with the declarations and
// results scripts have always had. Each finishes in time linear in the strings it is given,
// the searches whatever their bytes, and a format asks the scene for room before it writes a
// width or precision the script chose.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

void RegisterScriptString(AngelScript::asIScriptEngine* engine);

}  // namespace adv
