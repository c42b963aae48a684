#pragma once
// Letting go of a heap of script objects at once. The engine's collector frees a dead chain of
// objects one link per pass over everything it holds, so a chain of a million objects takes
// hours; with every handle between them released first, one pass frees them all.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

// Releases every handle that a script object, array or `any` known to the collector holds.
// Only for an engine whose scripts are over: no script may run on those objects again.
void ReleaseReferencesBetweenScriptObjects(AngelScript::asIScriptEngine* engine);

}  // namespace adv
