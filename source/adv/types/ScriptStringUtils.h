#pragma once
// The string utilities over arrays: `array<string>@ string::split(const string &in) const` and
// `string join(const array<string> &in, const string &in)`. Both take time linear in the text
// they read and write, and ask the scene for room before they make their result; the array
// type must be registered first.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

void RegisterScriptStringUtils(AngelScript::asIScriptEngine* engine);

}  // namespace adv
