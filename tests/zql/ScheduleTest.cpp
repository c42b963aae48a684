// Schedules: the root, modules, names, broadcasts and process creation.

#include <gtest/gtest.h>

#include <limits>

#include "SchedulerFixture.h"
#include "zql/schedule/NameHash.h"

namespace zql::schedule::testing {
namespace {

using Events = std::vector<std::string>;

// The cases fit a base-37 sum over signed bytes made positive at the end: "ab" is 97 * 37 + 98 =
// 3687, and "\x80" sums to -128 and reads 128.
TEST(NameHash, Values) {
    struct Case {
        std::string name;
        std::int32_t hash;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 37 + 98},
        {"\x80", 128},              // bytes count as signed
        {"daemon", 1468475884},     // wraps past 2^31 and is then made positive
        {"AeYAYzu", std::numeric_limits<std::int32_t>::max()},  // wraps to exactly -2^31
    };
    for (const Case& c : cases) EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
}

TEST_F(SchedulerTest, FindScheduleByExactName) {
    auto* sys = new CSchedule("sys", daemon, nullptr);
    auto* zq = new CSchedule("zq", daemon, nullptr);
    // Three names with one hash: the text decides.
    auto* first = new CSchedule("AeYAYzu", daemon, nullptr);
    auto* second = new CSchedule("AeYAZUu", zq, nullptr);
    ASSERT_EQ(first->NameHash(), second->NameHash());

    EXPECT_EQ(FindSchedule("daemon"), daemon);
    EXPECT_EQ(FindSchedule("sys"), sys);
    EXPECT_EQ(FindSchedule("zq"), zq);
    EXPECT_EQ(FindSchedule("AeYAYzu"), first);
    EXPECT_EQ(FindSchedule("AeYAZUu"), second);
    EXPECT_EQ(FindSchedule("AeYAZVP"), nullptr);
    // Matching is exact: a different case, a prefix or the empty name finds nothing.
    EXPECT_EQ(FindSchedule("SYS"), nullptr);
    EXPECT_EQ(FindSchedule("sy"), nullptr);
    EXPECT_EQ(FindSchedule(""), nullptr);

    // A module under a module still joins the root's one list, at its end.
    EXPECT_EQ(second->Context(), daemon->Context());
    EXPECT_EQ(daemon->Context()->LastSchedule(), second);

    delete zq;  // leaves the list; the rest stay findable
    EXPECT_EQ(FindSchedule("zq"), nullptr);
    EXPECT_EQ(FindSchedule("AeYAZUu"), second);
    // zq sat between sys and first in the list, so its removal links them directly.
    EXPECT_EQ(sys->Next(), first);

    // Deleting the root takes every schedule under it out of the lookup.
    DeleteDaemon();
    EXPECT_EQ(FindSchedule("daemon"), nullptr);
    EXPECT_EQ(FindSchedule("sys"), nullptr);
}

TEST_F(SchedulerTest, GetDaemonMakesOneRoot) {
    EXPECT_EQ(GetDaemon(), daemon);
    EXPECT_EQ(daemon->Name(), "daemon");
    EXPECT_EQ(daemon->Parent(), nullptr);
    EXPECT_EQ(context->FirstSchedule(), daemon);
    // Before any broadcast the current message is -2.
    EXPECT_EQ(context->CurrentMessage(), -2);
    EXPECT_EQ(context->BroadcastArgument(), 0);
    EXPECT_FALSE(context->PauseSwitch());
    DeleteDaemon();
    DeleteDaemon();  // nothing left to delete
}

TEST_F(SchedulerTest, BroadcastCallsEveryModuleInListOrder) {
    Events calls;
    auto module = [&](const std::string& name) {
        // Broadcast sets the message and argument on the context before calling each handler, so a
        // handler reads the argument from there; "silent", made with a null handler, adds no
        // entry.
        return new CSchedule(name, daemon, [&calls, name, this](std::int32_t message) {
            calls.push_back(name + " " + std::to_string(message) + " " +
                            std::to_string(context->BroadcastArgument()));
            // A process spawned while message 12 is current takes 12 as creation code and, with
            // group 0, as group; argument 2 makes it not pausable.
            if (name == "zq" && message == 12) Spawn("scene", kScene);
            return 0;
        });
    };
    module("sys");
    new CSchedule("silent", daemon, nullptr);
    module("zq");
    module("qv");

    daemon->Broadcast(11, 1);
    FindSchedule("qv")->Broadcast(12, 2);  // any schedule reaches the same list
    EXPECT_EQ(calls, (Events{"sys 11 1", "zq 11 1", "qv 11 1", "sys 12 2", "zq 12 2", "qv 12 2"}));
    EXPECT_EQ(context->CurrentMessage(), 12);
    EXPECT_EQ(context->BroadcastArgument(), 2);

    CProcess* scene = context->FirstProcess();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->CreationCode(), 12);
    EXPECT_EQ(scene->Group(), 12);
    EXPECT_FALSE(scene->IsPausable());
}

// CreateProcess calls OnStart before returning, with the process already attached, so the log
// shows "start" rather than "start without process".
TEST_F(SchedulerTest, CreateProcessStartsTheTaskInsideTheCall) {
    daemon->Broadcast(3, 0);
    CProcess* p = Spawn("A", kFrameBegin | kFrameEnd, 4, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(log.Take(), (Events{"P0 A start"}));
    EXPECT_EQ(p->Task()->GetProcess(), p);
    EXPECT_EQ(p->PhaseMask(), kFrameBegin | kFrameEnd);
    EXPECT_EQ(p->Priority(), 4);
    EXPECT_EQ(p->Interval(), 0);
    EXPECT_EQ(p->PassCounter(), 0);
    // Argument 0 of the last broadcast leaves the process pausable and not resident.
    EXPECT_EQ(p->Flags(), CProcess::kPausable | CProcess::kStarted);

    // A null task is refused and nothing joins the run list, as the checks below show.
    EXPECT_EQ(daemon->CreateProcess("none", nullptr, kScene, 0, 0), nullptr);
    EXPECT_EQ(daemon->CreateChildProcess(nullptr, p, kScene, 0), nullptr);
    EXPECT_EQ(context->FirstProcess(), p);
    EXPECT_EQ(p->NextInRun(), nullptr);
}

TEST_F(SchedulerTest, ChildOfADeadParentIsRefused) {
    CProcess* parent = Spawn("P", kScene);
    CProcess* child = SpawnChild("C", parent, kScene);
    parent->Kill(1);
    log.Take();
    // The refused child's task is still ended and destroyed at once, in pass 0, and the parent's
    // child links keep only C.
    EXPECT_EQ(SpawnChild("late", parent, kScene), nullptr);
    EXPECT_EQ(log.Take(), (Events{"P0 late end", "P0 late deleted"}));
    EXPECT_EQ(parent->FirstChild(), child);
    EXPECT_EQ(parent->LastChild(), child);
    EXPECT_EQ(child->NextSibling(), nullptr);
    EXPECT_TRUE(RunListConsistent(*context));
}

TEST_F(SchedulerTest, ChildLinksFollowCreationAndRemoval) {
    CProcess* parent = Spawn("P", kScene);
    CProcess* a = SpawnChild("a", parent, kScene);
    CProcess* b = SpawnChild("b", parent, kScene);
    CProcess* c = SpawnChild("c", parent, kScene);
    EXPECT_EQ(parent->FirstChild(), a);
    EXPECT_EQ(parent->LastChild(), c);
    EXPECT_EQ(b->PrevSibling(), a);
    EXPECT_EQ(b->NextSibling(), c);

    // Each check follows a Pass, by which time the killed child has ended and left the sibling
    // chain.
    b->Kill(0);
    Pass();
    EXPECT_EQ(a->NextSibling(), c);
    EXPECT_EQ(c->PrevSibling(), a);
    c->Kill(0);
    Pass();
    EXPECT_EQ(parent->LastChild(), a);
    EXPECT_EQ(a->NextSibling(), nullptr);
    a->Kill(0);
    Pass();
    EXPECT_EQ(parent->FirstChild(), nullptr);
    EXPECT_EQ(parent->LastChild(), nullptr);
}

}  // namespace
}  // namespace zql::schedule::testing
