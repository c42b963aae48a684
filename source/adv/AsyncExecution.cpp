/*
 * Releases the context and object an execution owns, on destruction or on demand; nulling each
 * pointer makes a repeat call do nothing.
 */
#include "source/adv/AsyncExecution.h"

#include <angelscript.h>

namespace adv {

using namespace AngelScript;

AsyncExecution::~AsyncExecution() { ReleaseScriptParts(); }

void AsyncExecution::ReleaseScriptParts() {
    if (context) {
        if (context->GetState() == asEXECUTION_SUSPENDED) context->Abort();
        context->Release();
        context = nullptr;
    }
    if (object) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace adv
