#include "source/adv/compile/CompileTrial.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace adv {

namespace {

// The verdicts of the texts tried in this game, by their exact bytes (no hash a script could
// make two texts share). The sample story tries some 60 texts of 20 KB at most; past the
// bound, texts are tried each time.
constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;

class KeptVerdicts {
public:
    std::optional<CompileVerdict> Find(const std::string& text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = verdicts_.find(text);
        if (found == verdicts_.end()) return std::nullopt;
        return found->second;
    }
    void Keep(const std::string& text, CompileVerdict verdict) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (text.size() > kMaxKeptBytes - bytes_) return;
        if (verdicts_.emplace(text, verdict).second) bytes_ += text.size();
    }

private:
    std::mutex mutex_;
    std::map<std::string, CompileVerdict> verdicts_;
    std::size_t bytes_ = 0;
};

KeptVerdicts& Kept() {
    static KeptVerdicts kept;
    return kept;
}

}  // namespace

double CompileBackstopSeconds(double cpuSeconds) { return std::max(10.0 * cpuSeconds, 30.0); }

CompileOutcome TrySceneCompile(const std::shared_ptr<const SceneSections>& scene, double limitSeconds) {
    const std::string text = SceneRequestText(*scene);
    if (const std::optional<CompileVerdict> kept = Kept().Find(text)) return {*kept, {}};
    const CompileOutcome outcome =
        CompileHelper::Instance().TryScene(scene, limitSeconds, CompileBackstopSeconds(limitSeconds));
    if (outcome.verdict != CompileVerdict::NotRun) Kept().Keep(text, outcome.verdict);
    return outcome;
}

CompileOutcome TryCodeCompile(const std::shared_ptr<const SceneSections>& scene, const std::string& code,
                              double cpuSeconds, double wallSeconds, double limitSeconds) {
    const std::string text = CodeRequestText(code);
    if (const std::optional<CompileVerdict> kept = Kept().Find(text)) return {*kept, {}};
    const CompileOutcome outcome = CompileHelper::Instance().TryCode(scene, code, cpuSeconds, wallSeconds);
    const bool whole = outcome.verdict != CompileVerdict::TooLong || cpuSeconds >= limitSeconds;
    if (outcome.verdict != CompileVerdict::NotRun && whole) Kept().Keep(text, outcome.verdict);
    return outcome;
}

}  // namespace adv
