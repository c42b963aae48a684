#pragma once
// Letting go of heaps of script objects at once. The engine's collector frees a dead chain of
// objects one link per pass over everything it holds, so a chain of a million objects takes
// hours; with the handles between them released first, one pass frees them all.

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

// Releases every handle that a script object, array or `any` known to the collector holds.
// Only for an engine whose scripts are over: no script may run on those objects again.
void ReleaseReferencesBetweenScriptObjects(AngelScript::asIScriptEngine* engine);

// Releases the handles held by every object that only the collector still holds (no script can
// reach it again), and by every object that this leaves to the collector alone, so that a dead
// chain goes in one pass. As with the collector's own cycles, a destructor run on such an object
// finds its handles released.
void ReleaseReferencesOfDeadObjects(AngelScript::asIScriptEngine* engine);

}  // namespace adv
