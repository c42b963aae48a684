#pragma once
// Finds the dead script objects that the engine's collector cannot free by itself in good time:
// cycles, and chains whose links it would free one per pass over everything it tracks.
//
// A collection looks at the objects the engine's collector tracks, holding a reference to each
// so that none goes while it looks, and counts for each the references it has from outside the
// others (trial deletion); those with none, and nothing reachable from one with some, are the
// candidates. The candidates are then checked again all at once, so that what scripts changed
// between increments cannot make a live object look dead; the handles between the dead are then
// let go of over the following increments (nothing but a dead object reaches another, so nothing
// a script runs meanwhile changes them): each dead object is then held only by the engine's
// collector (and by the object that owns it), which frees it in its next passes. A handle from a
// dead object to one that lives on is never let go of, so a destructor still finds it; links
// between objects that die together are, as the engine's own collector does for cycles.
//
// A collection can run in increments of bounded work (the objects it looks at and the references
// it follows), over the objects the engine has tracked for a while, or whole at once over all.
//
// The collector keeps its own pace (Collect): up to kFullCycleObjects tracked objects, every
// collection is whole. Past it, each is an increment of the search and then steps of the engine's
// freeing of what only its collector holds: each a base, a share of all tracked, and more for
// what the scene made since the last time (for the increment, the objects that outlived their
// youth or the bytes allocated, whichever asks more), up to a limit that keeps a frame short.
// Destructors that make many objects while a collection runs them have them collected within it.

#include "source/adv/collector/ScriptGraph.h"
#include "source/adv/memory/LargeBlocks.h"
#include "source/adv/memory/ScriptMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace adv {

class ScriptCollector {
public:
    static constexpr unsigned kFullCycleObjects = 5000;
    // A run that does not suspend is collected after this many bytes of engine allocations (8,192
    // small blocks).
    static constexpr std::uint64_t kBytesPerCollection = 8192 * ScriptMemory::kSmallBlock;
    static constexpr unsigned kTrackedShare = 32;
    static constexpr unsigned kCollectorSteps = 4096;
    static constexpr unsigned kCollectorStepsPerObject = 4;
    static constexpr std::uint64_t kMaxCollectorSteps = 1u << 22;
    static constexpr unsigned kMaxStepPasses = 2;
    // Whole collections at most after one whose destructors made more than a run's share.
    static constexpr int kDestructorRounds = 4;
    static constexpr std::size_t kCollectorWork = 4096;
    static constexpr std::size_t kCollectorWorkPerObject = 16;
    // The increment follows the references a scene makes as well as its objects: a unit of work
    // for every two bytes it allocated (a handle is looked at in four phases), when that is more.
    static constexpr std::size_t kBytesPerWork = 2;
    static constexpr std::size_t kMaxCollectorWork = 1u << 18;

    explicit ScriptCollector(AngelScript::asIScriptEngine* engine);
    // Lets go of what a collection in progress holds.
    ~ScriptCollector();
    ScriptCollector(const ScriptCollector&) = delete;
    ScriptCollector& operator=(const ScriptCollector&) = delete;

    // The collection due for what the scene made since the last one; nothing while a collection
    // runs (a destructor it runs cannot start another) or once the scene ends.
    void Collect();
    // Whether a run that does not suspend has made enough for a collection now: one comparison,
    // as every statement asks.
    bool DueInRun() const { return ScriptMemory::Made() >= dueAt_; }
    // The scene's end: no collection is due any more but the last, whole one.
    void Stop() { dueAt_ = UINT64_MAX; stopped_ = true; }
    // Drops any collection in progress and finds every dead object at once, then lets the
    // engine's collector free what it can: passes until one frees nothing, then its full cycle.
    void CollectWhole();
    // The scene's end: whole collections while each frees something and objects remain, as
    // destructors may make more garbage as they go; the end's deadline stops them, and the
    // destructors aborted past it make nothing, so nothing is left for the engine to lose.
    void CollectAtEnd();
    // Dead objects found since the collector was made.
    std::size_t DeadFound() const { return deadFound_; }
    // The passes the latest whole collection took to free its dead.
    std::size_t LastCollectionPasses() const { return lastCollectionPasses_; }

private:
    enum class Phase { Idle, Snapshot, Count, Mark, Verify, Release };

    struct Entry {
        void* object;
        const AngelScript::asITypeInfo* type;
        ScriptGraph::Kind kind;
        bool live;
        // References from outside the objects looked at, then from outside the candidates.
        int outside;
    };

    // Goes on with the collection in progress, or starts one over the objects the engine's
    // collector tracks as old, for about `work` objects and references; a collection that ends
    // within it is not followed by another.
    void Advance(std::size_t work);
    // Drops any collection in progress and runs our search whole over every tracked object.
    void SearchAll();
    // Finds every dead object at once and lets the engine's collector free them: passes until
    // one frees nothing.
    void FreeDead();
    // Each returns the work it did; a phase that is over moves on to the next.
    std::size_t Step(std::size_t work);
    std::size_t Snapshot(std::size_t work);
    std::size_t Count(std::size_t work);
    std::size_t Mark(std::size_t work);
    std::size_t Verify();
    std::size_t Release(std::size_t work);
    void Begin(bool all);
    // Lets go of what the collection in progress holds, finding nothing.
    void Drop();
    // The entry of an object looked at; -1 for any other.
    std::int64_t Find(void* object) const;
    // Files the object as the next entry; false when it has one already.
    bool Insert(void* object);
    // Makes room in the index for this many objects.
    void Reserve(std::size_t objects);
    // Marks live every entry reachable from those on the list.
    std::size_t Spread(std::size_t work);
    void MarkLive(std::int64_t entry);

    AngelScript::asIScriptEngine* engine_;
    ScriptGraph graph_;
    Phase phase_ = Phase::Idle;
    // Whether the collection in progress looks at every tracked object or only the old ones.
    bool all_ = false;
    // Whether the dead of the collection in progress have been found and let go of.
    bool verified_ = false;
    // Hundreds of thousands of entries for a heavy scene: huge pages spare the frame that grows
    // them thousands of page faults.
    std::vector<Entry, LargeBlockAllocator<Entry>> entries_;
    // Open addressing over object addresses; slots hold entry + 1, 0 is free.
    std::vector<std::uint32_t, LargeBlockAllocator<std::uint32_t>> slots_;
    int slotBits_ = 0;
    std::vector<std::uint32_t> pending_;
    // Where the phase has got to: the objects still to look at (counting down), or the next entry.
    std::size_t cursor_ = 0;
    // Entries marked live in the collection in progress.
    std::size_t live_ = 0;
    std::size_t deadFound_ = 0;
    std::size_t lastCollectionPasses_ = 0;

    // The pace: the bytes the engine had allocated when the collector last started, when a run
    // is due for the next, and the engine's own counts of the objects it had tracked and of those
    // that went young.
    std::uint64_t madeBefore_ = 0;
    std::uint64_t dueAt_ = 0;
    unsigned trackedBefore_ = 0;
    unsigned youngDestroyedBefore_ = 0;
    bool collecting_ = false;
    bool stopped_ = false;
};

}  // namespace adv
