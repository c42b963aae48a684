// When tasks run, in which order, and when they end: whole timelines of recorded calls.

#include <gtest/gtest.h>

#include "SchedulerFixture.h"

namespace zql::schedule::testing {
namespace {

using Events = std::vector<std::string>;

// Ascending priority, ties in creation order: for {5, 0, 5, -1}, t3 (-1) comes first, then t1 (0),
// then t0 and t2 in the order they were made.
TEST_F(SchedulerTest, RunsByPriorityThenCreationOrder) {
    struct Case {
        std::vector<std::int32_t> priorities;  // of tasks t0, t1, ... created in this order
        Events expected;                       // names in update order
    };
    const Case cases[] = {
        {{5, 0, 5, -1}, {"t3", "t1", "t0", "t2"}},
        {{3, 3, 3}, {"t0", "t1", "t2"}},
        {{2, 1, 0}, {"t2", "t1", "t0"}},
        {{0, -5, 0, 10, -5, INT32_MIN, INT32_MAX}, {"t5", "t1", "t4", "t0", "t2", "t3", "t6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.priorities));
        for (std::size_t i = 0; i < c.priorities.size(); ++i) Spawn("t" + std::to_string(i), kScene, c.priorities[i]);
        EXPECT_EQ(RunOrder(), c.expected);
        EXPECT_TRUE(RunListConsistent(*context));
        log.Take();
        Pass();
        Events updates;
        // Only kScene is in the mask, so each process logs one u16 per pass, in run order.
        for (const std::string& name : c.expected) updates.push_back("P" + std::to_string(log.pass) + " " + name + " u16");
        EXPECT_EQ(log.Take(), updates);
        // Killing all groups and residents, then two passes, empties the run list and the priority
        // table before the next case reuses the names.
        daemon->KillGroup(-1, true);
        Pass();
        Pass();
        EXPECT_EQ(context->FirstProcess(), nullptr);
        EXPECT_TRUE(context->PriorityTable().empty());
        log.Take();
    }
}

TEST_F(SchedulerTest, RemovalKeepsEachPriorityRunIntact) {
    CProcess* a = Spawn("a5", kScene, 5);
    CProcess* b = Spawn("b0", kScene, 0);
    Spawn("c5", kScene, 5);
    Spawn("d-1", kScene, -1);
    CProcess* e = Spawn("e5", kScene, 5);
    // The first and the last of priority 5, and the only one of priority 0.
    a->Kill(0);
    e->Kill(0);
    b->Kill(0);
    // Removing a run's first or last process, or a whole run, must leave the table matching the
    // list.
    Pass();
    EXPECT_EQ(RunOrder(), (Events{"d-1", "c5"}));
    ASSERT_TRUE(RunListConsistent(*context));

    Spawn("f5", kScene, 5);
    Spawn("g0", kScene, 0);
    Spawn("h-1", kScene, -1);
    Spawn("i7", kScene, 7);
    // New processes go to the end of their priority's run; priority 7 opens a new last run.
    EXPECT_EQ(RunOrder(), (Events{"d-1", "h-1", "g0", "c5", "f5", "i7"}));
    EXPECT_TRUE(RunListConsistent(*context));
}

TEST_F(SchedulerTest, SelfKillEndsAfterOneMorePassAndTheGroupRunAfterTwo) {
    // The Ticker sits first, in phase 0, at priority INT32_MIN in resident group 1, so log.pass
    // also counts the passes RunGroup runs itself.
    StartTicker();
    // Broadcast 40 gives A creation code 40 and, through group 0, group 40, making it a member of
    // the group run.
    daemon->Broadcast(40, 0);
    Spawn("A", kFrameBegin | kScene | kFrameEnd, 0, 0, [this](RecordingTask& self, std::uint32_t bit) {
        // Killed in phase 16 of pass 2, A gets no frame-end update that pass, ends at the flush of
        // pass 3, and RunGroup still runs pass 4 before returning.
        if (bit == kScene && log.pass == 2) self.GetProcess()->Kill(1);
    });
    daemon->RunGroup(40);
    EXPECT_EQ(log.Take(), (Events{
                              "P0 A start",
                              "P1 A u0",
                              "P1 A u16",
                              "P1 A u31",
                              "P2 A u0",
                              "P2 A u16",
                              "P3 A end",
                              "P3 A deleted",
                          }));
    EXPECT_EQ(log.pass, 4);
}

TEST_F(SchedulerTest, KillBetweenPassesCountsFromTheNextPass) {
    CProcess* a = Spawn("A", kScene);
    // Delay 1 set before pass 1: that pass skips the killed process, its flush counts 1 down to 0,
    // and pass 2's flush ends it.
    a->Kill(1);
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(log.Take(), (Events{"P0 A start", "P2 A end", "P2 A deleted"}));
}

TEST_F(SchedulerTest, GroupWithoutMembersRunsExactlyOnePass) {
    StartTicker();
    // No process carries creation code 99, so the run does one pass and returns.
    daemon->RunGroup(99);
    EXPECT_EQ(log.pass, 1);

    // Resident processes are not members: their group still runs one pass, and survives it.
    daemon->Broadcast(98, 1);
    // Argument 1 makes R resident, so the closing kill of group 98 spares it and each run still
    // takes one pass.
    Spawn("R", kFrameEnd);
    daemon->RunGroup(98);
    EXPECT_EQ(log.pass, 2);
    daemon->RunGroup(98);
    EXPECT_EQ(log.Take(), (Events{"P1 R start", "P2 R u31", "P3 R u31"}));
}

TEST_F(SchedulerTest, GroupRunEndsByKillingTheGroupArgumentsProcesses) {
    // Group runs count members by creation code; the closing kill goes by group.
    StartTicker();
    daemon->Broadcast(4, 0);
    // Broadcast 4 with an explicit group 9 gives creation code 4 and group 9, so RunGroup(9) finds
    // no members and runs one pass each time.
    Spawn("grouped", kFrameEnd, 0, 9);
    daemon->Broadcast(4, 1);
    Spawn("resident", kFrameEnd, 0, 9);
    // The first run's closing kill gives "grouped" delay 1; the later runs kill it again without
    // lengthening what remains.
    for (int i = 0; i < 3; ++i) daemon->RunGroup(9);
    EXPECT_EQ(log.Take(), (Events{
                              "P0 grouped start",
                              "P0 resident start",
                              "P1 grouped u31",  // killed with delay 1 after pass 1
                              "P1 resident u31",
                              "P2 resident u31",
                              "P3 resident u31",
                              "P3 grouped end",  // the flush follows the pass's updates
                              "P3 grouped deleted",
                          }));
}

TEST_F(SchedulerTest, BroadcastArgumentSetsResidencyAndPauseImmunity) {
    struct Case {
        std::int32_t argument;
        std::int32_t group;
        bool resident;
        bool pausable;
    };
    // Argument bit 1 makes a process resident and bit 2 makes it immune to the pause switch; group
    // 1 makes it resident whatever the argument, and group 0 takes the creation code 30 as group.
    const Case cases[] = {
        {0, 0, false, true}, {1, 0, true, true}, {2, 0, false, false}, {3, 0, true, false},
        {0, 1, true, true},  {2, 1, true, false}, {0, 5, false, true}, {1, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "argument " << c.argument << ", group " << c.group);
        daemon->Broadcast(30, c.argument);
        CProcess* p = Spawn("p", kScene, 0, c.group);
        EXPECT_EQ(p->IsResident(), c.resident);
        EXPECT_EQ(p->IsPausable(), c.pausable);
        EXPECT_EQ(p->CreationCode(), 30);
        EXPECT_EQ(p->Group(), c.group != 0 ? c.group : 30);
        EXPECT_TRUE(p->Flags() & CProcess::kStarted);

        log.Take();
        context->SetPauseSwitch(true);
        Pass();
        context->SetPauseSwitch(false);
        Pass();
        // Under the pause switch a pausable process gets UpdateSuspended, logged s16, and an
        // immune one its normal u16.
        const std::string paused = c.pausable ? "s16" : "u16";
        EXPECT_EQ(log.Take(), (Events{"P" + std::to_string(log.pass - 1) + " p " + paused,
                                      "P" + std::to_string(log.pass) + " p u16"}));
        // Ends the case's process so the next case starts with an empty run list.
        daemon->KillGroup(-1, true);
        Pass();
        Pass();
        log.Take();
    }
}

TEST_F(SchedulerTest, ProcessesCreatedDuringAPassJoinTheCreatorsGroup) {
    // Argument 3 makes A resident and not pausable, with creation code 20.
    daemon->Broadcast(20, 3);
    CProcess* child = nullptr;
    CProcess* behind = nullptr;
    CProcess* ahead = nullptr;
    CProcess* creator = Spawn("A", kScene | kFrameEnd, 0, 0, [&](RecordingTask& self, std::uint32_t bit) {
        if (bit != kScene || log.pass != 1) return;
        // B (priority 5) lands after A in the run list, C (-5) before it, and D, A's child at
        // priority 0, at the end of A's priority-0 run; each starts inside this call.
        behind = Spawn("B", kScene, 5);
        ahead = Spawn("C", kScene | kFrameEnd, -5);
        child = SpawnChild("D", self.GetProcess(), kScene, 0);
    });
    daemon->Broadcast(21, 0);  // the pass, not the last broadcast, decides the creation code
    Pass();
    EXPECT_EQ(log.Take(), (Events{
                              "P0 A start",
                              "P1 A u16",
                              "P1 B start",
                              "P1 C start",
                              "P1 D start",
                              "P1 D u16",  // linked behind A: reached in the same sweep
                              "P1 B u16",
                              "P1 C u31",  // linked ahead of A: only from the next phase on
                              "P1 A u31",
                          }));
    ASSERT_TRUE(creator->IsResident());
    ASSERT_FALSE(creator->IsPausable());
    // Made during A's update, all three take A's creation code 20 as code and group, yet follow
    // the last broadcast's argument 0: not resident, pausable.
    for (CProcess* p : {behind, ahead, child}) {
        EXPECT_EQ(p->CreationCode(), 20);
        EXPECT_EQ(p->Group(), 20);
        EXPECT_FALSE(p->IsResident());
        EXPECT_TRUE(p->IsPausable());
    }
    EXPECT_EQ(child->Parent(), creator);
    EXPECT_EQ(creator->FirstChild(), child);
    EXPECT_EQ(behind->Parent(), nullptr);
    // The pass left A's creation code as the current message, while the argument stays that of the
    // last broadcast.
    EXPECT_EQ(context->CurrentMessage(), 20);
    EXPECT_EQ(context->BroadcastArgument(), 0);
    EXPECT_TRUE(RunListConsistent(*context));
}

TEST_F(SchedulerTest, RekillShortensButNeverLengthensTheDelay) {
    struct Case {
        std::vector<std::int32_t> kills;  // between passes, in order
        std::int32_t delay;               // remaining afterwards
        int endPass;
    };
    // Each kill keeps the smaller delay, a negative one counts as 0, and the process is queued
    // once; a delay d set before pass 1 ends it at the flush of pass d + 1, as {2, 2} ending in
    // pass 3 shows.
    const Case cases[] = {
        {{3, 1}, 1, 2}, {{1, 3}, 1, 2}, {{0, 5}, 0, 1}, {{2, 2}, 2, 3},
        {{4}, 4, 5},    {{2, 0}, 0, 1}, {{-7}, 0, 1},   {{-7, 3}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.kills));
        log.pass = 0;
        CProcess* p = Spawn("A", kScene);
        for (std::int32_t delay : c.kills) p->Kill(delay);
        EXPECT_EQ(p->KillDelay(), c.delay);
        EXPECT_EQ(context->FirstKilled(), p);  // queued once
        EXPECT_EQ(context->LastKilled(), p);
        log.Take();
        for (int i = 0; i < 6; ++i) Pass();
        EXPECT_EQ(log.Take(), (Events{"P" + std::to_string(c.endPass) + " A end",
                                      "P" + std::to_string(c.endPass) + " A deleted"}));
    }
}

TEST_F(SchedulerTest, RekillDuringCountdownShortensFromWhatRemains) {
    CProcess* p = Spawn("A", kScene);
    // Each flush counts a queued process's delay down by one, or ends it when already 0: after two
    // passes, 5 has become 3.
    p->Kill(5);
    Pass();
    Pass();
    EXPECT_EQ(p->KillDelay(), 3);
    // 4 is longer than the 3 left, so it changes nothing; Kill(1) then shortens to 1, counted to 0
    // in pass 3 and ending in pass 4.
    p->Kill(4);
    EXPECT_EQ(p->KillDelay(), 3);
    p->Kill(1);
    for (int i = 0; i < 4; ++i) Pass();
    EXPECT_EQ(log.Take(), (Events{"P0 A start", "P4 A end", "P4 A deleted"}));
}

TEST_F(SchedulerTest, KillGroupOfAllWithResidentsEndsEveryoneTheCallerToo) {
    // S and R are resident (argument 3), T and C are not (argument 0), and KillGroup(-1, true)
    // still ends all four, S included.
    daemon->Broadcast(2, 3);
    Spawn("S", kFrameBegin | kFrameEnd, -10, 1, [this](RecordingTask&, std::uint32_t bit) {
        if (bit == kFrameBegin && log.pass == 2) daemon->KillGroup(-1, true);
    });
    Spawn("R", kFrameEnd, 0);
    daemon->Broadcast(40, 0);
    CProcess* t = Spawn("T", kScene, 5);
    SpawnChild("C", t, kScene, 5);
    log.Take();
    for (int i = 0; i < 4; ++i) Pass();
    EXPECT_EQ(log.Take(), (Events{
                              "P1 S u0",  "P1 T u16", "P1 C u16", "P1 S u31", "P1 R u31",
                              "P2 S u0",  // kills everyone: no more updates at all
                              "P3 S end", "P3 S deleted", "P3 R end", "P3 R deleted",
                              "P3 C end", "P3 C deleted", "P3 T end", "P3 T deleted",
                          }));
    EXPECT_EQ(context->FirstProcess(), nullptr);
}

TEST_F(SchedulerTest, KillGroupSparesOtherGroupsResidentsAndReachesChildrenThroughParents) {
    daemon->Broadcast(40, 0);
    CProcess* t = Spawn("T", kScene);
    SpawnChild("C", t, kScene);
    daemon->Broadcast(40, 1);
    Spawn("R", kScene);
    daemon->Broadcast(41, 0);
    Spawn("U", kScene);
    // Group 40 without residents: T is killed and C through it, while resident R and U of group 41
    // keep running; both end at pass 2's flush, child first.
    daemon->KillGroup(40, false);
    log.Take();
    Pass();
    Pass();
    EXPECT_EQ(log.Take(), (Events{
                              "P1 R u16", "P1 U u16",
                              "P2 R u16", "P2 U u16",
                              "P2 C end", "P2 C deleted", "P2 T end", "P2 T deleted",
                          }));
}

TEST_F(SchedulerTest, DescendantsEndAheadOfTheirAncestors) {
    // P's children C1, C2, C3 (in order), C1's children G1, G2: every process ends after
    // all of its descendants, later siblings ahead of earlier ones.
    CProcess* p = Spawn("P", kScene, 0, 0, [this](RecordingTask& self, std::uint32_t) {
        if (log.pass == 1) self.GetProcess()->Kill(1);
    });
    CProcess* c1 = SpawnChild("C1", p, kScene);
    SpawnChild("C2", p, kScene);
    SpawnChild("C3", p, kScene);
    SpawnChild("G1", c1, kScene);
    SpawnChild("G2", c1, kScene);
    // C1 is queued with 7 before P dies; once P is killed in pass 1, its whole family, C1
    // included, ends in pass 2's flush.
    c1->Kill(7);  // already dead with a longer delay: shortened to the parent's
    log.Take();
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(log.Take(), (Events{
                              "P1 P u16",
                              "P2 G2 end", "P2 G2 deleted", "P2 G1 end", "P2 G1 deleted",
                              "P2 C1 end", "P2 C1 deleted", "P2 C3 end", "P2 C3 deleted",
                              "P2 C2 end", "P2 C2 deleted", "P2 P end",  "P2 P deleted",
                          }));
    EXPECT_TRUE(RunListConsistent(*context));
}

TEST_F(SchedulerTest, DeepFamiliesEndDeepestFirst) {
    constexpr int kDepth = 100000;
    // A chain of 100000 generations; the children run Ticker tasks, which log nothing.
    std::vector<CProcess*> chain{Spawn("root", kScene)};
    for (int i = 1; i < kDepth; ++i) {
        chain.push_back(daemon->CreateChildProcess(std::make_unique<Ticker>(log), chain.back(), kScene, 0));
    }
    chain.front()->Kill(0);
    CProcess* queued = context->FirstKilled();
    // Killing the root queues the whole chain deepest first, linked by NextKilled.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it, queued = queued->NextKilled()) ASSERT_EQ(queued, *it);
    // With delay 0, one pass ends every process in the chain.
    Pass();
    EXPECT_EQ(context->FirstProcess(), nullptr);
}

TEST_F(SchedulerTest, IntervalSkipsPassesBetweenMultiples) {
    struct Case {
        std::int32_t interval;
        std::vector<int> passes;
    };
    // A process updates only in passes whose number is a multiple of its interval; 0, 1 and
    // negative intervals mean every pass: interval 3 over six passes gives passes 3 and 6.
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6}}, {1, {1, 2, 3, 4, 5, 6}}, {2, {2, 4, 6}}, {3, {3, 6}}, {-4, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        log.pass = 0;
        CProcess* p = Spawn("A", kScene | kFrameEnd);
        p->SetInterval(c.interval);
        log.Take();
        for (int i = 0; i < 6; ++i) Pass();
        Events expected;
        for (int pass : c.passes) {
            expected.push_back("P" + std::to_string(pass) + " A u16");
            expected.push_back("P" + std::to_string(pass) + " A u31");
        }
        EXPECT_EQ(log.Take(), expected);
        p->Kill(0);
        Pass();
        log.Take();
    }
}

TEST_F(SchedulerTest, PauseSwitchAndSuspensionCallUpdateSuspended) {
    // A is pausable (argument 0); B, C and D are not (argument 2), but C and D are suspended,
    // which calls UpdateSuspended whatever the pause switch.
    CProcess* pausable = Spawn("A", kScene);
    daemon->Broadcast(7, 2);
    Spawn("B", kScene);
    CProcess* suspended = Spawn("C", kScene);
    suspended->SetSuspended(CProcess::kSuspendA);
    Spawn("D", kScene)->SetSuspended(CProcess::kSuspendB);
    log.Take();
    context->SetPauseSwitch(true);
    Pass();
    context->SetPauseSwitch(false);
    Pass();
    // Suspending A and resuming C swap them in pass 3; D, under the other suspension flag, stays
    // suspended throughout.
    pausable->SetSuspended(CProcess::kSuspendA);
    suspended->SetSuspended(0);
    Pass();
    EXPECT_EQ(log.Take(), (Events{
                              "P1 A s16", "P1 B u16", "P1 C s16", "P1 D s16",
                              "P2 A u16", "P2 B u16", "P2 C s16", "P2 D s16",
                              "P3 A s16", "P3 B u16", "P3 C u16", "P3 D s16",
                          }));
}

TEST_F(SchedulerTest, DeleteDaemonEndsEveryProcessDescendantsFirst) {
    CProcess* x = Spawn("X", kScene);
    CProcess* p = Spawn("P", kScene);
    CProcess* c1 = SpawnChild("C1", p, kScene);
    SpawnChild("C2", p, kScene);
    SpawnChild("G", c1, kScene);
    Spawn("Y", kScene, -3);
    // X's pending delay 5 does not matter: deleting the root ends every process at once, in pass
    // 0, each family deepest first and later siblings ahead of earlier ones.
    x->Kill(5);
    log.Take();
    DeleteDaemon();
    EXPECT_EQ(log.Take(), (Events{
                              "P0 X end",  "P0 X deleted",  "P0 Y end",  "P0 Y deleted",
                              "P0 G end",  "P0 G deleted",  "P0 C2 end", "P0 C2 deleted",
                              "P0 C1 end", "P0 C1 deleted", "P0 P end",  "P0 P deleted",
                          }));
    EXPECT_EQ(FindSchedule("daemon"), nullptr);
    CSchedule* fresh = GetDaemon();
    EXPECT_EQ(fresh->Context()->FirstProcess(), nullptr);
    EXPECT_EQ(fresh->Context()->CurrentMessage(), -2);
}

TEST_F(SchedulerTest, KillsMadeDuringAFlushAreCountedDownByIt) {
    // A, the last queued, ends with delay 0 and kills B from its OnEnd: the running flush
    // walks on to B, so B's delay starts counting down at once.
    class Chained : public RecordingTask {
    public:
        // next refers to the test's b, assigned after A is made, so OnEnd sees B.
        Chained(Timeline& log, CProcess*& next, std::int32_t delay)
            : RecordingTask(log, "A"), next_(next), delay_(delay) {}
        void OnEnd() override {
            RecordingTask::OnEnd();
            next_->Kill(delay_);
        }

    private:
        CProcess*& next_;
        std::int32_t delay_;
    };
    const struct {
        std::int32_t delay;
        Events expected;
    } cases[] = {
        {0, {"P1 B u16", "P1 A end", "P1 A deleted", "P1 B end", "P1 B deleted"}},
        {1, {"P1 B u16", "P1 A end", "P1 A deleted", "P2 B end", "P2 B deleted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        CProcess* b = nullptr;
        // A is the only queued process; B is made after it, so B's update in pass 1 comes before A
        // ends in that pass's flush.
        daemon->CreateProcess("A", std::make_unique<Chained>(log, b, c.delay), kScene, 0, 0)->Kill(0);
        b = Spawn("B", kScene);
        log.Take();
        log.pass = 0;
        Pass();
        // Delay 0: the same flush ends B in pass 1. Delay 1: that flush counts it to 0 and pass 2
        // ends it.
        Pass();
        EXPECT_EQ(log.Take(), c.expected);
        EXPECT_EQ(context->FirstProcess(), nullptr);
        EXPECT_EQ(context->FirstKilled(), nullptr);
    }
}

TEST_F(SchedulerTest, ProcessesMadeWhileTheRootEndsAreEndedToo) {
    // A task whose OnEnd creates a process: the root's teardown must end that one too.
    class Respawner : public RecordingTask {
    public:
        Respawner(Timeline& log) : RecordingTask(log, "A"), log_(log) {}
        void OnEnd() override {
            RecordingTask::OnEnd();
            // The process made here starts at once and, as the timeline shows, the teardown ends
            // it after A is deleted.
            GetDaemon()->CreateProcess("late", std::make_unique<RecordingTask>(log_, "late"), kScene, 0, 0);
        }

    private:
        Timeline& log_;
    };
    daemon->CreateProcess("A", std::make_unique<Respawner>(log), kScene, 0, 0);
    log.Take();
    DeleteDaemon();
    EXPECT_EQ(log.Take(), (Events{"P0 A end", "P0 late start", "P0 A deleted", "P0 late end", "P0 late deleted"}));
}

}  // namespace
}  // namespace zql::schedule::testing
