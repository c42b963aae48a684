#include "source/adv/ScriptInterface.h"

#include "source/adv/DriverFunctions.h"

namespace adv {

// The drawing types register before the driver's functions; mouse input, sound, the speed
// factor and the caption after them.
void RegisterScriptInterface(AngelScript::asIScriptEngine* engine) { RegisterDriverFunctions(engine); }

}  // namespace adv
