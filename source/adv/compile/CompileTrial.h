#pragma once
// The script engine's compiler takes time far past linear on some texts (a chain of a thousand
// conditional expressions takes it half a minute, deep nesting of templates doubles its work at
// every level) and recurses as deep as the text nests (ten thousand nested brackets end the
// process), and nothing can stop it once it has started. So a scene's scripts, and each code
// string compiled at run time, are first compiled by the compile helper (CompileHelper.h), within
// a budget of processor time; only text it compiled to the end, with or without errors, is
// compiled by the game. A text is tried once per game: the verdicts are kept, by the exact text
// (a code string's with its scene's).

#include "source/adv/compile/CompileHelper.h"

#include <memory>
#include <string>

namespace adv {

// Tries a scene's sections within `limitSeconds` of processor time.
CompileOutcome TrySceneCompile(const std::shared_ptr<const SceneSections>& scene, double limitSeconds);
// Tries a code string, against its scene's sections, within `cpuSeconds` of processor time and
// `wallSeconds` of waiting. A refusal for time is kept only when the budget was the whole
// `limitSeconds`.
CompileOutcome TryCodeCompile(const std::shared_ptr<const SceneSections>& scene, const std::string& code,
                              double cpuSeconds, double wallSeconds, double limitSeconds);
// How long the game waits, in real time, for a trial of `cpuSeconds` of processor time: far
// longer, so that a helper that gets no processor for a while is not blamed for it.
double CompileBackstopSeconds(double cpuSeconds);

}  // namespace adv
