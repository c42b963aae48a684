#pragma once
// One pending asynchronous execution of a story script: a code string, or a method of a
// script object, run one step per frame before main.

#include <cstdint>
#include <string>

namespace AngelScript {
class asIScriptContext;
class asIScriptObject;
}  // namespace AngelScript

namespace adv {

struct AsyncExecution {
    std::uint32_t id = 0;
    // The object whose method runs (one reference owned); null for a code string.
    AngelScript::asIScriptObject* object = nullptr;
    // Owned; null for a code string until its first run.
    AngelScript::asIScriptContext* context = nullptr;
    // The code string; empty for a method.
    std::string code;
    // Ended (finished, aborted, failed or released); removed after the pass.
    bool done = false;

    AsyncExecution() = default;
    AsyncExecution(const AsyncExecution&) = delete;
    AsyncExecution& operator=(const AsyncExecution&) = delete;
    // Aborts a suspended context and releases the context and the object.
    ~AsyncExecution();
    void ReleaseScriptParts();
};

}  // namespace adv
