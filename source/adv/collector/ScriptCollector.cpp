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

ScriptCollector::ScriptCollector(asIScriptEngine* engine) : engine_(engine), graph_(engine) {}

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
        ++done;
        void* object = nullptr;
        asITypeInfo* type = nullptr;
        if (engine_->GetObjectInGC(first + static_cast<asUINT>(cursor_), nullptr, &object, &type) < 0) continue;
        const ScriptGraph::Kind kind = ScriptGraph::KindOf(type);
        if (!object || kind == ScriptGraph::Kind::Other || !Insert(object)) continue;
        // Held, so that it stays until the collection ends: the engine's collector frees an
        // object only once it holds the last reference.
        entries_.push_back({object, kind, false, ScriptGraph::AddRef(object, kind) - 2});
    }
    if (cursor_ == 0) phase_ = Phase::Count;
    return done;
}

std::size_t ScriptCollector::Count(std::size_t work) {
    std::size_t done = 0;
    while (cursor_ < entries_.size() && done < work) {
        const Entry& entry = entries_[cursor_++];
        done += 1 + graph_.ForEachEdge(entry.object, entry.kind, [this](void* target, ScriptGraph::Kind) {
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
    pending_.push_back(static_cast<std::uint32_t>(entry));
}

std::size_t ScriptCollector::Spread(std::size_t work) {
    std::size_t done = 0;
    while (!pending_.empty() && done < work) {
        const Entry& entry = entries_[pending_.back()];
        pending_.pop_back();
        done += 1 + graph_.ForEachEdge(entry.object, entry.kind, [this](void* target, ScriptGraph::Kind) {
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
        const Entry& entry = entries_[cursor_];
        if (entry.outside > 0 && !entry.live) MarkLive(static_cast<std::int64_t>(cursor_));
        ++cursor_;
        ++done;
    }
    return done;
}

std::size_t ScriptCollector::Verify() {
    // Scripts ran between the increments: the candidates are counted again, all at once, and
    // only those with no reference from outside them, and reached from none that has one, die.
    std::size_t done = 0;
    for (Entry& entry : entries_) {
        if (!entry.live) entry.outside = ScriptGraph::RefCount(entry.object, entry.kind) - 2;
    }
    for (const Entry& entry : entries_) {
        if (entry.live) continue;
        done += 1 + graph_.ForEachEdge(entry.object, entry.kind, [this](void* target, ScriptGraph::Kind) {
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
    const auto dies = [this](void* target) {
        const std::int64_t found = Find(target);
        return found >= 0 && !entries_[static_cast<std::size_t>(found)].live;
    };
    for (Entry& entry : entries_) {
        if (entry.live) continue;
        graph_.Cut(entry.object, entry.kind, dies);
        // Let go of at once, so that the engine's next steps free it: the links that are left to
        // it come from objects that die with it, and nothing frees an object here.
        ScriptGraph::Release(entry.object, entry.kind);
        ++deadFound_;
        ++done;
    }
    verified_ = true;
    cursor_ = 0;
    phase_ = Phase::Release;
    return done;
}

std::size_t ScriptCollector::Release(std::size_t work) {
    std::size_t done = 0;
    while (cursor_ < entries_.size() && done < work) {
        const Entry& entry = entries_[cursor_++];
        // The dead were let go of as they were found.
        if (!verified_ || entry.live) ScriptGraph::Release(entry.object, entry.kind);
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

void ScriptCollector::CollectAll() {
    const Uncharged uncharged;
    Drop();
    Begin(true);
    while (phase_ != Phase::Idle) Step(SIZE_MAX);
}

}  // namespace adv
