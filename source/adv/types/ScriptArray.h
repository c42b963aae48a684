#pragma once
// The script type array<T> (and T[]): the add-on's CScriptArray, registered by us with the
// add-on's declarations, so that every method finishes in bounded time and memory. Its sorts
// merge (n log n comparisons, stable); copies of a value the script asks for stop with an
// exception once the scene has no room left; 64-bit elements are sorted, found and compared by
// their whole value.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

void RegisterScriptArrayType(AngelScript::asIScriptEngine* engine);

}  // namespace adv
