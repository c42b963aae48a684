#pragma once
// Writing a `string &out` argument. The engine may keep the string at 4-byte alignment (see
// ScriptStrings.h), so it is assigned through the engine's own string assignment rather than
// touched as a std::string here.

#include <string>

namespace AngelScript {
class asIScriptGeneric;
}  // namespace AngelScript

namespace adv {

void WriteScriptString(AngelScript::asIScriptGeneric* gen, unsigned arg, const std::string& value);

}  // namespace adv
