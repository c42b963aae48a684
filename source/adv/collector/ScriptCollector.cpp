#include "source/adv/collector/ScriptCollector.h"

#include "source/adv/memory/RunHeap.h"

#include <algorithm>
#include <bit>

namespace adv {

using namespace AngelScript;

namespace {

// The collector's own lists are not the scene's: a scene is charged for its objects, not for
// how they are looked at. Nothing looked at here runs script code.
class Uncharged {
public:
    Uncharged() : outer_(RunHeap::ChargeTo(nullptr)) {}
    ~Uncharged() { RunHeap::ChargeTo(outer_); }
    Uncharged(const Uncharged&) = delete;
    Uncharged& operator=(const Uncharged&) = delete;

private:
    RunawayGuard* outer_;
};

// The first slot to look in of a table of 2^bits slots: a multiplier spreads the address over
// the high bits, which are taken (the low ones of a product depend on the low ones alone).
std::size_t FirstSlot(const void* object, int bits) {
    const std::uint64_t spread = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)) *
                                 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(spread >> (64 - bits));
}

}  // namespace

ScriptCollector::ScriptCollector(asIScriptEngine* engine)
    : engine_(engine), graph_(engine), madeBefore_(ScriptMemory::Made()), dueAt_(madeBefore_ + kBytesPerCollection) {}

ScriptCollector::~ScriptCollector() {
    const Uncharged uncharged;
    Drop();
}

std::int64_t ScriptCollector::Find(void* object) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = FirstSlot(object, slotBits_);; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == 0) return -1;
        if (entries_[held - 1].object == object) return held - 1;
    }
}

bool ScriptCollector::Insert(void* object) {
    // At most half full, so that a search ends soon.
    if (slots_.size() < 2 * (entries_.size() + 1)) Reserve(2 * (entries_.size() + 1));
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = FirstSlot(object, slotBits_);
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        if (entries_[slots_[slot] - 1].object == object) return false;
    }
    slots_[slot] = static_cast<std::uint32_t>(entries_.size() + 1);
    return true;
}

void ScriptCollector::Reserve(std::size_t objects) {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(64, 2 * objects));
    entries_.reserve(objects);
    if (slots_.size() >= size) return;
    slots_.assign(size, 0);
    slotBits_ = std::countr_zero(size);
    const std::size_t mask = size - 1;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = FirstSlot(entries_[i].object, slotBits_);
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = i + 1;
    }
}

void ScriptCollector::Begin(bool all) {
    asUINT tracked = 0;
    asUINT young = 0;
    engine_->GetGCStatistics(&tracked, nullptr, nullptr, &young);
    all_ = all;
    verified_ = false;
    live_ = 0;
    cursor_ = all ? tracked : tracked - young;
    // Room for every object there is now, so that the index is not rebuilt as it fills.
    Reserve(cursor_);
    phase_ = Phase::Snapshot;
}

std::size_t ScriptCollector::Snapshot(std::size_t work) {
    // The engine lists the objects it tracks young first, then old; new old ones are added at
    // the end, and one that goes is replaced by another from further on. Looking from the end
    // down, every object there from start to end of the snapshot is looked at.
    asUINT tracked = 0;
    asUINT young = 0;
    engine_->GetGCStatistics(&tracked, nullptr, nullptr, &young);
    const asUINT first = all_ ? 0 : young;
    cursor_ = std::min<std::size_t>(cursor_, tracked - first);
    std::size_t done = 0;
    while (cursor_ > 0 && done < work) {
        --cursor_;
        // Asking the engine for an object, filing it and holding it cost about two references
        // followed.
        done += 2;
        void* object = nullptr;
        asITypeInfo* type = nullptr;
        if (engine_->GetObjectInGC(first + static_cast<asUINT>(cursor_), nullptr, &object, &type) < 0) continue;
        const ScriptGraph::Kind kind = ScriptGraph::KindOf(type);
        if (!object || kind == ScriptGraph::Kind::Other || !Insert(object)) continue;
        // Held, so that it stays until the collection ends: the engine's collector frees an
        // object only once it holds the last reference.
        entries_.push_back({object, type, kind, false, ScriptGraph::AddRef(object, kind) - 2});
    }
    if (cursor_ == 0) phase_ = Phase::Count;
    return done;
}

std::size_t ScriptCollector::Count(std::size_t work) {
    std::size_t done = 0;
    while (cursor_ < entries_.size() && done < work) {
        const Entry& entry = entries_[cursor_++];
        done += 1 + graph_.ForEachEdge(entry.object, entry.type, entry.kind, [this](void* target, ScriptGraph::Kind) {
                    const std::int64_t found = Find(target);
                    if (found >= 0) --entries_[static_cast<std::size_t>(found)].outside;
                });
    }
    if (cursor_ == entries_.size()) {
        cursor_ = 0;
        phase_ = Phase::Mark;
    }
    return done;
}

void ScriptCollector::MarkLive(std::int64_t entry) {
    entries_[static_cast<std::size_t>(entry)].live = true;
    ++live_;
    pending_.push_back(static_cast<std::uint32_t>(entry));
}

std::size_t ScriptCollector::Spread(std::size_t work) {
    std::size_t done = 0;
    while (!pending_.empty() && done < work) {
        const Entry& entry = entries_[pending_.back()];
        pending_.pop_back();
        done += 1 + graph_.ForEachEdge(entry.object, entry.type, entry.kind, [this](void* target, ScriptGraph::Kind) {
                    const std::int64_t found = Find(target);
                    if (found >= 0 && !entries_[static_cast<std::size_t>(found)].live) MarkLive(found);
                });
    }
    return done;
}

std::size_t ScriptCollector::Mark(std::size_t work) {
    // Objects referenced from outside those looked at live, and so does all they reach.
    std::size_t done = 0;
    while (done < work) {
        done += Spread(work - done);
        if (!pending_.empty()) break;
        if (cursor_ == entries_.size()) {
            phase_ = Phase::Verify;
            break;
        }
        Entry& entry = entries_[cursor_];
        if (entry.outside > 0 && !entry.live) MarkLive(static_cast<std::int64_t>(cursor_));
        // The final check counts afresh.
        entry.outside = 0;
        ++cursor_;
        ++done;
    }
    return done;
}

std::size_t ScriptCollector::Verify() {
    // Scripts ran between the increments: the candidates are counted again, all at once, and
    // only those with no reference from outside them, and reached from none that has one, die.
    // (Mark left each candidate's count at zero.)
    std::size_t done = 0;
    for (Entry& entry : entries_) {
        if (entry.live) continue;
        entry.outside += ScriptGraph::RefCount(entry.object, entry.kind) - 2;
        done += 1 + graph_.ForEachEdge(entry.object, entry.type, entry.kind, [this](void* target, ScriptGraph::Kind) {
                    const std::int64_t found = Find(target);
                    if (found >= 0 && !entries_[static_cast<std::size_t>(found)].live) {
                        --entries_[static_cast<std::size_t>(found)].outside;
                    }
                });
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].live && entries_[i].outside != 0) MarkLive(static_cast<std::int64_t>(i));
    }
    done += Spread(SIZE_MAX);
    deadFound_ += entries_.size() - live_;
    verified_ = true;
    cursor_ = 0;
    phase_ = Phase::Release;
    return done;
}

std::size_t ScriptCollector::Release(std::size_t work) {
    // The dead are let go of over the following increments: nothing but a dead object reaches
    // another, so what scripts run meanwhile cannot change them, and each dead object's links to
    // the others that die are cut before it is let go of, so no destructor finds one of them.
    const auto dies = [this](void* target) {
        const std::int64_t found = Find(target);
        return found >= 0 && !entries_[static_cast<std::size_t>(found)].live;
    };
    std::size_t done = 0;
    while (cursor_ < entries_.size() && done < work) {
        const Entry& entry = entries_[cursor_++];
        if (verified_ && !entry.live) done += graph_.Cut(entry.object, entry.type, entry.kind, dies);
        ScriptGraph::Release(entry.object, entry.kind);
        ++done;
    }
    if (cursor_ < entries_.size()) return done;
    done += slots_.size() / 8;
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), 0u);
    cursor_ = 0;
    phase_ = Phase::Idle;
    return done;
}

std::size_t ScriptCollector::Step(std::size_t work) {
    switch (phase_) {
    case Phase::Snapshot:
        return Snapshot(work);
    case Phase::Count:
        return Count(work);
    case Phase::Mark:
        return Mark(work);
    case Phase::Verify:
        return Verify();
    case Phase::Release:
        return Release(work);
    case Phase::Idle:
        break;
    }
    return 0;
}

void ScriptCollector::Drop() {
    if (phase_ == Phase::Idle) return;
    pending_.clear();
    // What a release under way has let go of already is not let go of again.
    if (phase_ != Phase::Release) cursor_ = 0;
    phase_ = Phase::Release;
    Release(SIZE_MAX);
}

void ScriptCollector::Advance(std::size_t work) {
    const Uncharged uncharged;
    if (phase_ == Phase::Idle) Begin(false);
    std::size_t done = 0;
    while (done < work && phase_ != Phase::Idle) done += Step(work - done);
}

void ScriptCollector::SearchAll() {
    const Uncharged uncharged;
    Drop();
    Begin(true);
    while (phase_ != Phase::Idle) Step(SIZE_MAX);
}

void ScriptCollector::Collect() {
    if (collecting_ || stopped_) return;
    collecting_ = true;
    dueAt_ = UINT64_MAX;
    // Every object the engine has tracked, and of those how many went while still young: counters
    // of its own, which it counts in 32 bits, so only their differences are taken.
    asUINT tracked = 0;
    asUINT destroyed = 0;
    asUINT youngDestroyed = 0;
    engine_->GetGCStatistics(&tracked, &destroyed, nullptr, nullptr, &youngDestroyed);
    // Counted from the start of the last collection, so what its destructors made counts too.
    const asUINT made = tracked + destroyed - trackedBefore_;
    const asUINT survived = made - std::min(made, youngDestroyed - youngDestroyedBefore_);
    trackedBefore_ = tracked + destroyed;
    youngDestroyedBefore_ = youngDestroyed;
    const std::uint64_t bytes = ScriptMemory::Made() - madeBefore_;
    madeBefore_ = ScriptMemory::Made();
    if (tracked <= kFullCycleObjects) {
        // Few enough for a whole collection every time: every dead object goes now.
        CollectWhole();
    } else {
        // A whole collection's time grows with everything tracked: an increment instead, paid for
        // by a share of everything tracked, so that what a scene drops goes within a few hundred
        // frames even while it makes nothing, and by the objects that outlived their youth since
        // the last time (the young that die are the steps' to free): cycles and dead chains found
        // over a few frames.
        const std::size_t share = tracked / kTrackedShare;
        const std::uint64_t work =
            kCollectorWork + share + std::max(std::uint64_t{kCollectorWorkPerObject} * survived, bytes / kBytesPerWork);
        Advance(static_cast<std::size_t>(std::min<std::uint64_t>(work, kMaxCollectorWork)));
        // Then what only the engine's collector holds, the dead let go of just now among them,
        // each object looked at one step: the more the scene made since the last time, the
        // further it looks, but never more than a few passes over everything tracked.
        const std::uint64_t steps = kCollectorSteps + share + std::uint64_t{kCollectorStepsPerObject} * made;
        engine_->GarbageCollect(asGC_ONE_STEP | asGC_DESTROY_GARBAGE,
                                static_cast<asUINT>(std::min({steps, kMaxCollectorSteps,
                                                              std::uint64_t{kMaxStepPasses} * (tracked + 2)})));
    }
    // What the destructors run here made is collected now, before it piles up over the frames: a
    // few whole collections while they go on making many objects.
    asUINT since = trackedBefore_;
    for (int round = 0; round < kDestructorRounds; ++round) {
        engine_->GetGCStatistics(&tracked, &destroyed);
        if (tracked + destroyed - since <= kFullCycleObjects) break;
        since = tracked + destroyed;
        FreeDead();
    }
    collecting_ = false;
    if (!stopped_) dueAt_ = ScriptMemory::Made() + kBytesPerCollection;
}

void ScriptCollector::CollectWhole() {
    FreeDead();
    // The engine's own full cycle, for what no pass could free.
    engine_->GarbageCollect(asGC_FULL_CYCLE);
}

void ScriptCollector::CollectAtEnd() {
    for (;;) {
        asUINT destroyedBefore = 0;
        engine_->GetGCStatistics(nullptr, &destroyedBefore);
        CollectWhole();
        asUINT tracked = 0;
        asUINT destroyed = 0;
        engine_->GetGCStatistics(&tracked, &destroyed);
        if (tracked == 0 || destroyed == destroyedBefore) return;
    }
}

void ScriptCollector::FreeDead() {
    SearchAll();
    // With the links between the dead cut, a pass over what the engine tracks frees them, and
    // one more what they owned; the passes go on until one frees nothing.
    lastCollectionPasses_ = 0;
    for (;;) {
        asUINT before = 0;
        engine_->GetGCStatistics(&before);
        engine_->GarbageCollect(asGC_ONE_STEP | asGC_DESTROY_GARBAGE, before + 2);
        ++lastCollectionPasses_;
        asUINT after = 0;
        engine_->GetGCStatistics(&after);
        if (after >= before) break;
    }
}

}  // namespace adv
