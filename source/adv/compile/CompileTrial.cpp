#include "source/adv/compile/CompileTrial.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace adv {

namespace {

// The verdicts of the texts tried in this game, by their exact bytes (no hash a script could
// make two texts share): a scene's alone, a code string's with the scene it was compiled against,
// whose declarations can make the same code string quick to compile in one scene and endless in
// another. The sample story tries some 60 texts of 20 KB at most; past the bound, texts are
// tried each time.
constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;
// What an entry takes beside its text (its map node, its key's and verdict's room), so that
// millions of tiny texts are bounded as well as a few large ones.
constexpr std::size_t kEntryBytes = 128;

class KeptVerdicts {
public:
    // `scene` is empty for a scene's own text.
    std::optional<CompileVerdict> Find(const std::string& scene, const std::string& text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto inScene = verdicts_.find(scene);
        if (inScene == verdicts_.end()) return std::nullopt;
        const auto found = inScene->second.find(text);
        if (found == inScene->second.end()) return std::nullopt;
        return found->second;
    }
    void Keep(const std::string& scene, const std::string& text, CompileVerdict verdict) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const bool newScene = verdicts_.find(scene) == verdicts_.end();
        const std::size_t adds = kEntryBytes + text.size() + (newScene ? kEntryBytes + scene.size() : 0);
        if (adds > kMaxKeptBytes - bytes_) return;
        if (verdicts_[scene].emplace(text, verdict).second) bytes_ += adds;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::map<std::string, CompileVerdict>> verdicts_;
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
    if (const std::optional<CompileVerdict> kept = Kept().Find({}, text)) return {*kept, {}};
    const CompileOutcome outcome =
        CompileHelper::Instance().TryScene(scene, limitSeconds, CompileBackstopSeconds(limitSeconds));
    if (outcome.verdict != CompileVerdict::NotRun && outcome.judged) Kept().Keep({}, text, outcome.verdict);
    return outcome;
}

CompileOutcome TryCodeCompile(const std::shared_ptr<const SceneSections>& scene, const std::string& code,
                              double cpuSeconds, double wallSeconds, double limitSeconds) {
    const std::string sceneText = SceneRequestText(*scene);
    const std::string text = CodeRequestText(code);
    if (const std::optional<CompileVerdict> kept = Kept().Find(sceneText, text)) return {*kept, {}};
    const CompileOutcome outcome = CompileHelper::Instance().TryCode(scene, code, cpuSeconds, wallSeconds);
    const bool whole = outcome.verdict != CompileVerdict::TooLong || (cpuSeconds >= limitSeconds && outcome.judged);
    if (outcome.verdict != CompileVerdict::NotRun && whole) Kept().Keep(sceneText, text, outcome.verdict);
    return outcome;
}

}  // namespace adv
