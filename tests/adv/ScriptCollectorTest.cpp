// The story scenes' collector keeps pace with what a scene makes: garbage goes as fast as it is
// made, cycles and dead chains included, at any number of objects, while main sleeps and within
// one long run, so only what a scene really holds can end it; and destructors still see every
// object that lives on.

#include "AdvTestSupport.h"

#include "source/adv/memory/ScriptMemory.h"

#include <angelscript.h>

#include <string>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

// The engine's memory a scene may hold in these tests: a scene whose garbage stayed would pass
// it within a few dozen frames.
constexpr std::size_t kBudget = std::size_t{4} << 20;

class CollectorTest : public AdvTest {
protected:
    void SetUp() override {
        AdvTest::SetUp();
        adv::CScriptLoader::RunawayLimitSeconds = 60.0;
        adv::ScriptMemory::Budget = kBudget;
        StartKit();
    }

    struct Case {
        const char* name;
        // Calls Idle() once it holds nothing more than it keeps (at most one object the collector
        // tracks): Idle notes "done" and idles to the scene's end.
        const char* script;
        int frames;  // at most, until "done"
        // Objects the engine's lists of tracked objects may have grown to hold, past 40,000.
        std::size_t moreTracked = 0;
    };

    // Plays the case until it notes "done", then lets it idle to its end: by its last frame the
    // collector tracks nothing it does not keep, its engine memory is back near what a scene holds
    // at its start (the engine's own lists keep the room they grew to), and nothing ended it before.
    void ExpectRunsThrough(const Case& c) {
        SCOPED_TRACE(c.name);
        Notes().clear();
        auto host = LoadHost(std::string(c.script) + kIdle);
        const std::size_t start = adv::ScriptMemory::InUse();
        int frame = 0;
        while (frame < c.frames && (Notes().empty() || Notes().back() != "done")) {
            ASSERT_FALSE(Frame(*host)) << "ended at frame " << frame + 1 << "\n" << Traces();
            ++frame;
        }
        ASSERT_EQ(Notes(), Strings{"done"}) << "not done in " << c.frames << " frames\n" << Traces();
        std::size_t idle = 0;
        AngelScript::asUINT tracked = 0;
        for (int f = 0; f < kIdleFrames && !Frame(*host); ++f) {
            idle = adv::ScriptMemory::InUse();
            host->Engine()->GetGCStatistics(&tracked);
        }
        EXPECT_LE(tracked, 1u);
        EXPECT_LE(idle, start + kBookkeeping + c.moreTracked * kBookkeepingPerObject);
    }

    static constexpr int kIdleFrames = 150;
    static constexpr const char* kIdle = "\nvoid Idle() { note('done'); for (int f = 0; f < 149; ++f) suspend(); }\n";
    // What the engine's own lists of tracked objects may have grown by, for 40,000 objects.
    static constexpr std::size_t kBookkeeping = std::size_t{5} << 19;
    static constexpr std::size_t kBookkeepingPerObject = kBookkeeping / 40000;
};

TEST_F(CollectorTest, GarbageMadeEveryFrameGoesAsFastAsItIsMade) {
    const Case cases[] = {
        {"short-lived objects past 5,000 a frame, nothing held",
         "class Node { Node@ next; }\n"
         "void main() { for (int f = 0; f < 100; ++f) { for (int i = 0; i < 6000; ++i) { Node n; } suspend(); }\n"
         "Idle(); }", 101},
        {"6,000 objects held and 2,000 dropped a frame",
         "class Node { Node@ next; }\narray<Node@> held(6000);\n"
         "void main() { for (uint i = 0; i < held.length(); ++i) @held[i] = Node();\n"
         "for (int f = 0; f < 100; ++f) { for (int i = 0; i < 2000; ++i) { Node n; @n.next = held[i]; } suspend(); }\n"
         "held.resize(0); Idle(); }", 101},
        {"a 6,000-node doubly linked list built and dropped again and again, nothing else alive",
         "class Node { Node@ prev; Node@ next; }\n"
         "Node@ List(int n) { Node@ head = Node(); Node@ tail = head;\n"
         "    for (int i = 1; i < n; ++i) { Node k; @k.prev = tail; @tail.next = k; @tail = k; } return head; }\n"
         "void main() { for (int round = 0; round < 30; ++round) { Node@ list = List(6000); suspend(); suspend(); }\n"
         "Idle(); }", 90},
        {"6,000 objects held and a heavy cycle dropped each frame",
         "class Keep { Keep@ next; }\narray<Keep@> held(6000);\n"
         "class Cycle { Cycle@ self; array<int> payload(4000); }\n"
         "void main() { for (uint i = 0; i < held.length(); ++i) @held[i] = Keep();\n"
         "for (int f = 0; f < 400; ++f) { Cycle c; @c.self = c; suspend(); }\n"
         "held.resize(0); Idle(); }", 450},
        {"an asynchronous execution making cycles every frame while main sleeps",
         "class Node { Node@ next; }\n"
         "void Animate() { for (;;) { for (int i = 0; i < 400; ++i) { Node n; @n.next = n; } suspend(); } }\n"
         "void main() { RegisterAsyncExecute('Animate();'); sleep(5.0f); Idle(); }", 320},
        {"one run making 600,000 short-lived objects",
         "class Node { Node@ next; }\n"
         "void main() { for (int i = 0; i < 600000; ++i) { Node n; } Idle(); }", 1},
        {"one run making 600,000 short-lived cycles",
         "class Node { Node@ next; }\n"
         "void main() { for (int i = 0; i < 600000; ++i) { Node n; @n.next = n; } Idle(); }", 1},
        // Links to objects the collector does not track are never followed into them.
        {"chains that hold objects the collector does not track, dropped every frame",
         "class Leaf { int x; }\n"
         "class Node { Node@ next; Leaf@ leaf; array<Leaf@> leaves; array<Leaf> owned(1); any thing; }\n"
         "void main() { for (int f = 0; f < 10; ++f) { Node@ head;\n"
         "    for (int i = 0; i < 2000; ++i) { Node k; @k.next = head; @k.leaf = Leaf(); k.leaves.insertLast(Leaf());\n"
         "        k.thing.store(@Leaf()); @head = k; }\n"
         "    suspend(); }\n"
         "Idle(); }", 11},
    };
    for (const auto& c : cases) ExpectRunsThrough(c);
}

// Garbage heavy in references, or made by the destructors a collection runs, goes as fast as it
// is made: the collector's pace follows the bytes a scene makes, not only its objects.
TEST_F(CollectorTest, GarbageHeavyInReferencesOrMadeByDestructorsGoesAsFastAsItIsMade) {
    adv::ScriptMemory::Budget = std::size_t{8} << 20;
    const Case cases[] = {
        {"6,000 objects held and a cycle through an array of 50,000 handles dropped each frame",
         "class Keep { Keep@ next; }\narray<Keep@> held(6000);\n"
         "class Cycle { Cycle@ self; array<Keep@>@ handles; }\n"
         "void main() { for (uint i = 0; i < held.length(); ++i) @held[i] = Keep();\n"
         "for (int f = 0; f < 600; ++f) { Cycle c; @c.self = c; @c.handles = array<Keep@>(50000, held[f % 6000]);\n"
         "    suspend(); }\n"
         "held.resize(0); Idle(); }", 601},
        {"a 20,000-node ring dropping 300 groups of four linked nodes a frame",
         "class Node { Node@ prev; Node@ next; }\nNode@ ring;\n"
         "void main() { @ring = Node(); @ring.prev = ring; @ring.next = ring;\n"
         "for (int i = 1; i < 20000; ++i) { Node n; @n.prev = ring; @n.next = ring.next; @ring.next.prev = n;"
         " @ring.next = n; }\n"
         "for (int f = 0; f < 600; ++f) {\n"
         "    for (int g = 0; g < 300; ++g) {\n"
         // The four after the head leave the ring still linked to each other; four new take their place.
         "        Node@ first = ring.next; Node@ last = first.next.next.next; Node@ after = last.next;\n"
         "        @first.prev = last; @last.next = first;\n"
         "        Node@ at = ring; for (int k = 0; k < 4; ++k) { Node n; @n.prev = at; @at.next = n; @at = n; }\n"
         "        @at.next = after; @after.prev = at; @ring = after;\n"
         "    }\n"
         "    suspend(); }\n"
         "@ring.next = null; @ring = null; Idle(); }", 601},
        {"destructors run by a collection making 3,000 cycles each, 20 a frame",
         "class Cycle { Cycle@ self; }\n"
         "class Maker { Maker@ self; ~Maker() { for (int i = 0; i < 3000; ++i) { Cycle c; @c.self = c; } } }\n"
         "void main() { for (int f = 0; f < 200; ++f) { for (int i = 0; i < 20; ++i) { Maker m; @m.self = m; }"
         " suspend(); }\n"
         "Idle(); }", 201, 80000},
    };
    for (const auto& c : cases) ExpectRunsThrough(c);
}

// A long chain held for a while and dropped goes while the scene goes on, and the scene can build
// it again; one that held it all the time would pass its budget.
TEST_F(CollectorTest, ALongChainHeldForAWhileAndDroppedIsFreedWithinAFewHundredFrames) {
    const Case c{"a chain of 40,000 held for 60 frames, dropped, and built again",
                 "int freed = 0;\nclass Node { Node@ next; ~Node() { ++freed; } }\n"
                 "Node@ Chain(int links) { Node@ head; for (int i = 0; i < links; ++i) { Node k; @k.next = head; "
                 "@head = k; } return head; }\n"
                 "void main() {\n"
                 "    for (int round = 1; round <= 2; ++round) {\n"
                 "        Node@ chain = Chain(40000);\n"
                 "        for (int f = 0; f < 60; ++f) suspend();\n"
                 "        @chain = null;\n"
                 "        for (int f = 0; freed < 40000 * round; ++f) {\n"
                 "            if (f == 300) { note('not freed: ' + freed); return; }\n"
                 "            suspend();\n"
                 "        }\n"
                 "    }\n"
                 "    Idle();\n"
                 "}\n", 800};
    ExpectRunsThrough(c);
}

// A destructor finds what lives on where it left it, however many objects the scene holds.
TEST_F(CollectorTest, ADestructorReadsAHandleToALiveObject) {
    const struct {
        const char* name;
        int kept;
    } cases[] = {{"10 objects held", 10}, {"6,000 objects held", 6000}};
    for (const auto& c : cases) {
        Notes().clear();
        auto host = LoadHost(std::string("class Bag { int count = 0; Item@ last; }\n"
                                         "class Item { Bag@ bag; Item@ self; ~Item() { bag.count -= 1; } }\n"
                                         "class Keep { Keep@ next; }\narray<Keep@> kept(") +
                             std::to_string(c.kept) +
                             ");\nBag bag;\n"
                             "void main() {\n"
                             "    for (uint i = 0; i < kept.length(); ++i) @kept[i] = Keep();\n"
                             "    for (int i = 0; i < 10; ++i) { Item item; @item.bag = bag; bag.count += 1; }\n"
                             "    for (int i = 0; i < 10; ++i) { Item item; @item.bag = bag; @item.self = item; "
                             "bag.count += 1; }\n"
                             "    for (int f = 0; f < 30; ++f) suspend();\n"
                             "    note('' + bag.count);\n"
                             "}\n");
        EXPECT_EQ(FramesUntilOver(*host), 31) << c.name;
        EXPECT_EQ(Notes(), Strings{"0"}) << c.name << "\n" << Traces();
    }
}

// A destructor finds what lives on where it left it: a handle to an object the collector does not
// track, and what an `any` holds, are left to it whether its owner dies alone or with thousands.
TEST_F(CollectorTest, ADestructorFindsUntrackedObjectsAndWhatAnAnyHolds) {
    for (const int items : {10, 20000}) {
        Notes().clear();
        auto host = LoadHost("class Leaf { int x = 7; }\nclass Live { Live@ self; int x = 7; }\n"
                             "Leaf leaf;\nLive live;\nint lostLeaf = 0;\nint lostAny = 0;\nint gone = 0;\n"
                             "class Item { Item@ self; Leaf@ leaf; any thing;\n"
                             "    ~Item() { ++gone; if (leaf is null || leaf.x != 7) ++lostLeaf;\n"
                             "        Live@ held; thing.retrieve(@held); if (held is null || held.x != 7) ++lostAny; } }\n"
                             "void main() {\n"
                             "    for (int i = 0; i < " + std::to_string(items) + "; ++i) {\n"
                             "        Item item; @item.self = item; @item.leaf = leaf; item.thing.store(@live); }\n"
                             "    for (int f = 0; f < 400 && gone < " + std::to_string(items) + "; ++f) suspend();\n"
                             "    note(gone + ' gone, ' + lostLeaf + ' lost a leaf, ' + lostAny + ' lost what an any held');\n"
                             "}\n");
        EXPECT_GT(FramesUntilOver(*host, 402), 0);
        EXPECT_EQ(Notes(), Strings{std::to_string(items) + " gone, 0 lost a leaf, 0 lost what an any held"})
            << Traces();
    }
}

// Objects moved between containers while a collection goes on over several frames may look dead to
// it: its final check revives every one that is still referenced, and all that they reach.
TEST_F(CollectorTest, ChainsMovedBetweenContainersDuringACollectionStayWhole) {
    Notes().clear();
    adv::ScriptMemory::Budget = std::size_t{16} << 20;
    auto host = LoadHost("class Node { Node@ next; }\nclass Holder { array<Node@> items; }\n"
                         "array<Holder@> holders(100);\n"
                         "void main() {\n"
                         "    for (uint h = 0; h < holders.length(); ++h) @holders[h] = Holder();\n"
                         "    for (int i = 0; i < 20000; ++i) { Node a; Node b; Node c; @a.next = b; @b.next = c;\n"
                         "        holders[i % 100].items.insertLast(a); }\n"
                         "    for (int f = 0; f < 300; ++f) {\n"
                         "        for (int k = 0; k < 20; ++k) {\n"
                         "            Holder@ from = holders[(f * 20 + k) % 100]; Holder@ to = holders[(f * 20 + k + 37) % 100];\n"
                         "            for (int j = 0; j < 50 && from.items.length() > 0; ++j) {\n"
                         "                to.items.insertLast(from.items[from.items.length() - 1]); from.items.removeLast(); } }\n"
                         "        suspend(); }\n"
                         "    int whole = 0;\n"
                         "    for (uint h = 0; h < holders.length(); ++h) for (uint i = 0; i < holders[h].items.length(); ++i) {\n"
                         "        Node@ a = holders[h].items[i]; if (a.next !is null && a.next.next !is null) ++whole; }\n"
                         "    note(whole + ' whole');\n"
                         "}\n");
    EXPECT_EQ(FramesUntilOver(*host, 400), 301);
    EXPECT_EQ(Notes(), Strings{"20000 whole"}) << Traces();
}

// A dead chain is cut before the collector's pass, so it goes within the frame however its
// links are held, while every object still reachable stays whole.
TEST_F(AdvTest, ADeadChainGoesWithinTheFrameAndALiveOneStaysWhole) {
    StartKit();
    const struct {
        const char* name;
        const char* link;   // holds `head` in the new node `k`
        const char* next;   // the node after `n`, into `n`
        const char* member;
    } cases[] = {
        {"handles", "@k.next = head;", "@n = n.next;", "Node@ next;"},
        {"arrays", "k.next.insertLast(head);", "@n = n.next[0];", "array<Node@> next;"},
        {"any", "k.next.store(@head);", "n.next.retrieve(@n);", "any next;"},
    };
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const auto& c : cases) {
        Notes().clear();
        const std::string script = std::string("int freed = 0;\nclass Node { ") + c.member + " ~Node() { ++freed; } }\n" +
                                   "Node@ Chain(int links) { Node@ head; for (int i = 0; i < links; ++i) { Node k; " +
                                   c.link + " @head = k; } return head; }\n" +
                                   "int Length(Node@ n) { int length = 0; while (n !is null) { ++length; " + c.next +
                                   " } return length; }\n"
                                   "Node@ kept;\n"
                                   "void main() {\n"
                                   "    @kept = Chain(1200);\n"
                                   "    Node@ dropped = Chain(1200);\n"
                                   "    @dropped = null;\n"
                                   "    suspend();\n"
                                   "    note('' + freed); note('' + Length(kept));\n"
                                   "}\n";
        auto host = LoadHost(script);
        ASSERT_FALSE(Frame(*host));
        // The links between the dead cut, a pass or two frees them and one more finds nothing left.
        EXPECT_LE(host->LastCollectionPasses(), 5u) << c.name;
        EXPECT_EQ(FramesUntilOver(*host), 1) << c.name;
        EXPECT_EQ(Notes(), (Strings{"1200", "1200"})) << c.name << "\n" << Traces();
        host.reset();
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
    }
}

// The scene's end frees everything at once, whatever the scene still held: chains through
// handles and through arrays of objects, in a few passes however long they are.
TEST_F(AdvTest, TheSceneEndFreesLongChainsInAFewPasses) {
    StartKit();
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"a chain of 100,000 handles",
         "class Node { Node@ next; }\nNode@ kept;\n"
         "void main() { for (int i = 0; i < 100000; ++i) { Node k; @k.next = kept; @kept = k; } }"},
        {"a chain 20,000 deep through arrays of objects",
         "class Node { array<Node> kids; }\nNode root;\n"
         "void main() { Node@ at = root; for (int i = 0; i < 20000; ++i) { at.kids.resize(1); @at = at.kids[0]; } }"},
    };
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const auto& c : cases) {
        auto host = LoadHost(c.script);
        EXPECT_EQ(FramesUntilOver(*host), 1) << c.name;
        EXPECT_GE(host->DeadFound(), 20000u) << c.name;
        EXPECT_LE(host->LastCollectionPasses(), 5u) << c.name;
        host.reset();
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
    }
}

// Many objects held: the scene goes on, and its end frees everything, a chain it dropped and
// one it still held.
TEST_F(AdvTest, ASceneHoldingManyObjectsGoesOnAndItsEndFreesThemAll) {
    StartKit();
    Notes().clear();
    const std::size_t idle = adv::ScriptMemory::InUse();
    auto host = LoadHost("class Node { Node@ next; }\n"
                         "Node@ Chain(int links) { Node@ head; for (int i = 0; i < links; ++i) { Node k; @k.next = head; "
                         "@head = k; } return head; }\n"
                         "Node@ kept;\n"
                         "void main() { @kept = Chain(30000); Node@ dropped = Chain(30000); @dropped = null;\n"
                         "for (int f = 0; f < 5; ++f) suspend(); note('done'); }\n");
    EXPECT_EQ(FramesUntilOver(*host), 6);
    EXPECT_EQ(Notes(), Strings{"done"});
    host.reset();
    EXPECT_EQ(adv::ScriptMemory::InUse(), idle);
}

}  // namespace

// Destructors that make garbage of their own as the end frees them: the end collects again while
// a collection frees something, until the deadline or the memory bound stops the destructors, so
// the engine is left nothing it cannot free.
TEST_F(AdvTest, TheSceneEndFreesWhatItsDestructorsMake) {
    StartKit();
    adv::CScriptLoader::RunawayLimitSeconds = 1.0;
    const struct {
        const char* name;
        const char* script;
        const char* trace;
    } cases[] = {
        {"a new cycle from each destructor",
         "class G { G@ self; ~G() { G g; @g.self = g; } }\nvoid main() { G g; @g.self = g; }",
         "scene end: ran "},
        {"two new cycles of a megabyte each from each destructor",
         "class G { G@ self; array<int> big; ~G() { for (int i = 0; i < 2; ++i) { G g; @g.self = g; "
         "g.big.resize(1 << 18); } } }\nvoid main() { G g; @g.self = g; }",
         // The memory bound, or under the sanitizers' slower arrays the deadline, stops them.
         "scene end: "},
    };
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const auto& c : cases) {
        const std::size_t tracedBefore = Traces().size();
        auto host = LoadHost(c.script);
        EXPECT_EQ(FramesUntilOver(*host), 1) << c.name;
        host.reset();
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
        EXPECT_NE(Traces().find(c.trace, tracedBefore), std::string::npos) << c.name << "\n" << Traces();
    }
}
