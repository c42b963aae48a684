// Linked into the test and benchmark programs that play story scenes: they try their scenes'
// texts in the compile helper of their own build, which is not beside them.
#include "source/adv/compile/CompileHelper.h"

namespace {

[[maybe_unused]] const bool kHelperSet = (adv::CompileHelper::ProgramPath = SORNEL_COMPILE_HELPER, true);

}  // namespace
