// The script array as scripts use it: its sorts, searches and growth give what they always gave
// on ordinary elements, 64-bit elements by their whole value, and a comparison that fails or
// changes the array under the sort leaves every element in place.

#include "AdvTestSupport.h"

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
array<string> shared = {'d', 'b', 'c', 'a'};
)AS";

struct Case {
    const char* name;
    const char* body;  // of main
    Strings notes;
};

class ScriptArrayTest : public AdvTest {
protected:
    void Expect(const Case& c) {
        Notes().clear();
        auto host = LoadHost(std::string(kHelpers) + "void main() {\n" + c.body + "\n}\n");
        EXPECT_EQ(FramesUntilOver(*host), 1) << c.name;
        EXPECT_EQ(Notes(), c.notes) << c.name << "\n" << Traces();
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

}  // namespace
