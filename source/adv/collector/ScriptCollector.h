#pragma once
// Finds the dead script objects that the engine's collector cannot free by itself in good time:
// cycles, and chains whose links it would free one per pass over everything it tracks.
//
// A collection looks at the objects the engine's collector tracks, holding a reference to each
// so that none goes while it looks, and counts for each the references it has from outside the
// others (trial deletion); those with none, and nothing reachable from one with some, are the
// candidates. The candidates are then checked again all at once, so that what scripts changed
// between increments cannot make a live object look dead, and the handles between the dead are
// let go of: each dead object is then held only by the engine's collector (and by the object
// that owns it), which frees it in its next passes. A handle from a dead object to one that lives
// on is never let go of, so a destructor still finds it; links between objects that die together
// are, as the engine's own collector does for cycles.
//
// A collection can run in increments of bounded work (the objects it looks at and the references
// it follows), over the objects the engine has tracked for a while, or whole at once over all.

#include "source/adv/memory/LargeBlocks.h"
#include "source/adv/collector/ScriptGraph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace adv {

class ScriptCollector {
public:
    explicit ScriptCollector(AngelScript::asIScriptEngine* engine);
    // Lets go of what a collection in progress holds.
    ~ScriptCollector();
    ScriptCollector(const ScriptCollector&) = delete;
    ScriptCollector& operator=(const ScriptCollector&) = delete;

    // Goes on with the collection in progress, or starts one over the objects the engine's
    // collector tracks as old, for about `work` objects and references; a collection that ends
    // within it is not followed by another.
    void Advance(std::size_t work);
    // Drops any collection in progress and runs one whole over every tracked object.
    void CollectAll();
    // Dead objects found since the collector was made.
    std::size_t DeadFound() const { return deadFound_; }

private:
    enum class Phase { Idle, Snapshot, Count, Mark, Verify, Release };

    struct Entry {
        void* object;
        ScriptGraph::Kind kind;
        bool live;
        // References from outside the objects looked at, then from outside the candidates.
        int outside;
    };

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
    std::size_t deadFound_ = 0;
};

}  // namespace adv
