// The script array as scripts use it: its sorts, searches and growth give what they always gave
// on ordinary elements, 64-bit elements by their whole value; a comparison that fails or changes
// the array under the sort leaves every element in place; ranges past the largest index, refused
// lengths and called functions that suspend, sleep or throw end the method with an exception.

#include "AdvTestSupport.h"

#include "source/adv/memory/ScriptMemory.h"

#include <string>
#include <vector>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

// Helpers every case's script may use: J joins numbers, Obj has a value and an id.
constexpr const char* kHelpers = R"AS(
string J(array<int>@ a) { string s; for (uint i = 0; i < a.length(); ++i) s += (i > 0 ? ',' : '') + a[i]; return s; }
class Obj { int v; int id; Obj(int value, int ident) { v = value; id = ident; } int opCmp(const Obj&in o) const { return v - o.v; } }
string Ids(array<Obj@>@ a) { string s; for (uint i = 0; i < a.length(); ++i) s += (i > 0 ? ',' : '') + (a[i] is null ? 'n' : '' + a[i].id); return s; }
class Counted { int v; int opCmp(const Counted&in o) const { ++comparisons; return v - o.v; } }
int comparisons = 0;
class Tracked { int id; Tracked(int i) { id = i; } ~Tracked() { gone += '' + id; } }
string gone;
array<string> shared = {'d', 'b', 'c', 'a'};
)AS";

struct Case {
    const char* name;
    const char* body;  // of main
    Strings notes;
};

class ScriptArrayTest : public AdvTest {
protected:
    void Expect(const Case& c) { ExpectScene(c.name, std::string("void main() {\n") + c.body + "\n}\n", 1, c.notes); }
    // Plays the scene (after the helpers) to its end: the frames it took, its notes, a trace line
    // when `trace` is given, and the engine's memory back to where it was.
    void ExpectScene(const std::string& name, const std::string& script, int frames, const Strings& notes,
                     const std::string& trace = "") {
        const std::size_t idle = adv::ScriptMemory::InUse();
        const std::size_t tracedBefore = Traces().size();
        Notes().clear();
        auto host = LoadHost(kHelpers + script);
        EXPECT_EQ(FramesUntilOver(*host), frames) << name;
        host.reset();
        const std::string traced = Traces().substr(tracedBefore);
        EXPECT_EQ(Notes(), notes) << name << "\n" << traced;
        if (!trace.empty()) {
            EXPECT_NE(traced.find(trace), std::string::npos) << name << "\n" << traced;
        }
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << name;
    }
};

TEST_F(ScriptArrayTest, SortsFindsAndGrowsAsTheyAlwaysDid) {
    StartKit();
    const Case cases[] = {
        {"numbers", "array<int> a = {5, -3, 9, 0, -3, 7}; a.sortAsc(); note(J(a)); a.sortDesc(); note(J(a));"
                    "a.sortAsc(1, 3); note(J(a));",
         {"-3,-3,0,5,7,9", "9,7,5,0,-3,-3", "9,0,5,7,-3,-3"}},
        {"floats and bytes",
         "array<float> f = {2.5, -1, 0, 3}; f.sortDesc(); note('' + f[0] + ' ' + f[3]);"
         "array<uint8> b = {200, 3, 255, 0}; b.sortAsc(); note('' + b[0] + ' ' + b[3]);",
         {"3 -1", "0 255"}},
        {"strings", "array<string> a = {'pear', 'apple', 'fig', 'apple'}; a.sortAsc(); note(join(a, ','));"
                    "a.sortDesc(); note(join(a, ',')); note('' + a.find('fig') + ' ' + a.find(3, 'pear'));",
         {"apple,apple,fig,pear", "pear,fig,apple,apple", "1 -1"}},
        // Equal elements keep their order; null handles go first ascending, last descending.
        {"handles by opCmp",
         "array<Obj@> a = {Obj(2, 0), null, Obj(1, 1), Obj(2, 2), null, Obj(1, 3)}; a.sortAsc(); note(Ids(a));"
         "a.sortDesc(); note(Ids(a)); note('' + a.findByRef(a[3]) + ' ' + a.findByRef(null));",
         {"n,n,1,3,0,2", "0,2,1,3,n,n", "3 4"}},
        {"a script's order",
         "array<int> a = {14, 3, 25, 7, 31}; a.sort(function(x, y) { return x % 10 < y % 10; }); note(J(a));"
         "a.sort(function(x, y) { return x > y; }, 2); note(J(a)); a.sort(function(x, y) { return x < y; }, 0, 2);"
         "note(J(a));",
         {"31,3,14,25,7", "31,3,25,14,7", "3,31,25,14,7"}},
        {"growth and lists",
         "array<int> a = {1, 2, 3, 4, 5}; a.removeRange(1, 2); a.insertAt(1, 9); a.insertLast(6); a.reverse();"
         "note(J(a)); a.resize(2); note(J(a)); array<array<int>> m = {{1, 2}, {3}}; m.resize(3);"
         "note('' + m[0][1] + m[1][0] + m[2].length()); array<string> s(2, 'ab'); s.insertAt(1, s);"
         "note(join(s, ',')); array<int> b = {6, 5}; array<string> t = {'ab'}; note('' + (a == b) + (s == t));",
         {"6,5,4,9,1", "6,5", "230", "ab,ab,ab,ab", "truefalse"}},
        // The add-on sorted, found and compared these by their low 32 bits.
        {"64-bit elements",
         "array<int64> a = {5000000000, -1, 3000000000, -5000000000, 705032704}; a.sortAsc();"
         "note('' + a[0] + ' ' + a[1] + ' ' + a[4]); note('' + a.find(5000000000) + ' ' + a.find(705032704));"
         "array<uint64> b = {5000000000}; array<uint64> c = {705032704}; note('' + (b == c));",
         {"-5000000000 -1 5000000000", "4 2", "false"}},
        // A merge sort: even a reversed array takes n log n comparisons, where insertion takes n*n/2.
        {"comparisons",
         "array<Counted> a(4096); for (int i = 0; i < 4096; ++i) a[i].v = 4096 - i; a.sortAsc();"
         "note('' + (comparisons <= 4096 * 12) + ' ' + a[0].v + ' ' + a[4095].v);",
         {"true 1 4096"}},
    };
    for (const auto& c : cases) Expect(c);
}

TEST_F(ScriptArrayTest, AFailedOrMeddlingComparisonLeavesEveryElementInPlace) {
    StartKit();
    const Case cases[] = {
        {"out of range", "array<int> a = {3, 2, 1}; try { a.sortAsc(2, 2); } catch { note('caught'); } note(J(a));",
         {"caught", "3,2,1"}},
        {"no opCmp",
         "array<any> a(2); try { a.sortAsc(); } catch { note('caught'); } note('' + a.length());", {"caught", "2"}},
        // The add-on swallowed the exception and left the sort half done.
        {"a comparison throws",
         "array<int> a = {3, 1, 2}; try { a.sort(function(x, y) { int z = 0; return x / z < y; }); }"
         " catch { note('caught'); } a.sortAsc(); note(J(a));",
         {"caught", "1,2,3"}},
        // The add-on read the freed elements.
        {"a comparison empties the array",
         "shared.sort(function(x, y) { shared.resize(0); return x < y; }); note(join(shared, ','));",
         {"a,b,c,d"}},
    };
    for (const auto& c : cases) Expect(c);
}

// A count that runs past the end (uint(-1) is the scripts' "to the end") wraps 32 bits when added
// to the start: the range is taken in 64 bits, removing or sorting to the end, or raising when
// a sort's range does not fit.
TEST_F(ScriptArrayTest, RangesPastTheLargestIndexRemoveToTheEndOrRaise) {
    StartKit();
    const Case cases[] = {
        {"removeRange of values",
         "array<int> a = {1, 2, 3, 4, 5}; a.removeRange(3, uint(-2)); note(J(a)); a.removeRange(1, uint(-1)); note(J(a));"
         "a.removeRange(1, 7); note(J(a)); try { a.removeRange(2, 1); } catch { note('caught'); } note(J(a));",
         {"1,2,3", "1", "1", "caught", "1"}},
        // Each removed object is released once, and the rest once with the array.
        {"removeRange of handles",
         "array<Tracked@> a = {Tracked(1), Tracked(2), Tracked(3), Tracked(4)}; a.removeRange(1, uint(-1));"
         "note(gone + ' ' + a.length() + ' ' + a[0].id); a.resize(0); note(gone);",
         {"234 1 1", "2341"}},
        {"sortAsc and sortDesc of values",
         "array<int> a = {4, 3, 2, 1}; try { a.sortAsc(2, uint(-1)); } catch { note('asc'); }"
         "try { a.sortDesc(uint(-2), 4); } catch { note('desc'); } note(J(a));",
         {"asc", "desc", "4,3,2,1"}},
        {"sortAsc and sortDesc of handles",
         "array<Obj@> a = {Obj(4, 0), Obj(3, 1), Obj(2, 2), Obj(1, 3)}; try { a.sortAsc(uint(-4), 8); } catch { note('asc'); }"
         "try { a.sortDesc(2, uint(-1)); } catch { note('desc'); } note(Ids(a));",
         {"asc", "desc", "0,1,2,3"}},
        {"sort with a script's order to the end",
         "array<int> a = {4, 3, 2, 1}; a.sort(function(x, y) { return x < y; }, 2, uint(-1)); note(J(a));"
         "try { a.sort(function(x, y) { return x < y; }, 5, uint(-1)); } catch { note('caught'); } note(J(a));",
         {"4,3,1,2", "caught", "4,3,1,2"}},
    };
    for (const auto& c : cases) Expect(c);
}

// An array refused its length raises an exception the script may catch, and keeps nothing: a
// thousand refusals of each form leave the engine's memory where it was. (The engine leaves the
// arguments of a call that threw on its caller's stack until the caller returns, so each refusal
// is caught in a call of its own.)
TEST_F(ScriptArrayTest, ARefusedLengthLeavesNothingBehind) {
    StartKit();
    ExpectScene("refused lengths",
                "int caught = 0;\n"
                "void Refuse() {\n"
                "  try { array<int> a(uint(-1)); } catch { ++caught; }\n"
                "  try { array<int> a(1073741824, 7); } catch { ++caught; }\n"
                "  try { array<string> a(uint(-1), 'x'); } catch { ++caught; }\n"
                "  try { array<Obj@> a(1073741824, null); } catch { ++caught; }\n"
                "}\n"
                "void main() { for (int i = 0; i < 1000; ++i) Refuse(); note('' + caught); }\n",
                1, {"4000"});
}

// Script functions an array method calls (opEquals, opCmp, a script's order) run nested in the
// caller's run: one that suspends, sleeps or throws ends the method, the array intact, with an
// exception the caller may catch; uncaught, it ends the scene with a trace line naming it.
TEST_F(ScriptArrayTest, ACalledFunctionThatSuspendsSleepsOrThrowsRaisesInTheCaller) {
    StartKit();
    const std::string fixture = R"AS(
int mode = 0;
void Misbehave() { if (mode == 1) suspend(); else if (mode == 2) sleep(1); else if (mode == 3) { int z = 0; z = 1 / z; } }
class Eq { int v; Eq() {} Eq(int x) { v = x; } bool opEquals(const Eq&in o) const { Misbehave(); return v == o.v; } }
class Cm { int v; Cm() {} Cm(int x) { v = x; } int opCmp(const Cm&in o) const { Misbehave(); return v - o.v; } }
array<Eq> eqs = {Eq(1), Eq(2)};
array<Eq@> eqHandles = {Eq(1), Eq(2)};
array<Cm> cms = {Cm(2), Cm(1), Cm(3)};
array<int> ints = {2, 1, 3};
string State() {
  string s = '' + eqs[0].v + eqs[1].v + eqHandles[0].v + eqHandles[1].v + ' ';
  for (uint i = 0; i < cms.length(); ++i) s += cms[i].v;
  return s + ' ' + J(ints);
}
bool IntLess(const int&in x, const int&in y) { Misbehave(); return x < y; }
)AS";
    const struct {
        const char* name;
        const char* call;   // a statement that makes the array method call the misbehaving function
        const char* callee; // as the uncaught trace names it
    } calls[] = {
        {"find", "eqs.find(Eq(2));", "bool Eq::opEquals(const Eq&in) const"},
        {"find from a start in handles", "eqHandles.find(1, Eq(2));", "bool Eq::opEquals(const Eq&in) const"},
        {"==", "bool same = eqs == array<Eq> = {Eq(1), Eq(2)};", "bool Eq::opEquals(const Eq&in) const"},
        {"sortAsc", "cms.sortAsc();", "int Cm::opCmp(const Cm&in) const"},
        {"sortDesc of a range", "cms.sortDesc(1, 2);", "int Cm::opCmp(const Cm&in) const"},
        {"sort with a script's order", "ints.sort(IntLess);", "bool IntLess(const int&in, const int&in)"},
    };
    const struct {
        int mode;
        const char* name;
        const char* trace;  // after the callee, when it is named
    } modes[] = {
        {1, "suspends", " may not suspend or sleep in an array's method"},
        {2, "sleeps", " may not suspend or sleep in an array's method"},
        {3, "throws", nullptr},
    };
    for (const auto& call : calls) {
        for (const auto& mode : modes) {
            const std::string name = std::string(call.name) + ": the callee " + mode.name;
            const std::string setMode = "mode = " + std::to_string(mode.mode) + ";";
            // Caught: the array as it was, and main goes on, suspending and resuming as ever.
            ExpectScene(name + ", caught",
                        fixture + "void main() { " + setMode + " try { " + call.call +
                            " note('finished'); } catch { note('caught'); }\n"
                            "mode = 0; note(State()); suspend(); cms.sortAsc(); ints.sort(IntLess); note(State()); }\n",
                        2, {"caught", "1212 213 2,1,3", "1212 123 1,2,3"});
            const std::string trace =
                mode.trace ? "main: " + std::string(call.callee) + mode.trace : std::string("main: Divide by zero");
            ExpectScene(name + ", uncaught",
                        fixture + "void main() { " + setMode + " " + call.call + " note('finished'); }\n", 1, {}, trace);
            // A failure's report is traced too: one is enough to read.
            if (HasFailure()) return;
        }
    }
    // findByRef compares addresses and calls nothing.
    ExpectScene("findByRef", fixture + "void main() { mode = 1; note('' + eqHandles.findByRef(eqHandles[1])); }\n", 1,
                {"1"});
}

}  // namespace
