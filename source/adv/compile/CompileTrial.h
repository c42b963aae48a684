#pragma once
// The script engine's compiler takes time far past linear on some texts (a chain of a thousand
// conditional expressions takes it half a minute, deep nesting of templates doubles its work at
// every level) and recurses as deep as the text nests (ten thousand nested brackets end the
// process), and nothing can stop it once it has started. So a scene's scripts, and code compiled
// at run time, are first compiled in a child process, which is ended if it runs past a limit of
// real time; only text the child compiled in time, or found wrong, is compiled by the game.

#include <functional>

namespace adv {

enum class CompileTrial {
    Finished,  // compiled, or refused by the compiler: the game may compile it
    TooLong,   // the compiler ran past the limit and was stopped
    Crashed,   // the compiler ended the child
    NotRun,    // no child could be made: the text is compiled by the game as before
};

// Runs `compile` (a compilation that runs no script code and reports no message) in a child
// process and waits at most `seconds` for it.
CompileTrial TryCompile(const std::function<void()>& compile, double seconds);

}  // namespace adv
