// Native calls a script makes finish in bounded time and memory whatever their arguments: what
// they build stops once the scene has no room left, ending the scene as a runaway that frees
// everything, and what once took time growing with the square of what the scene holds (or with
// a power of two) now takes little.

#include "AddressSpaceCap.h"
#include "AdvTestSupport.h"

#include "source/adv/memory/RunHeap.h"
#include "source/adv/memory/ScriptMemory.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using advtest::AddressSpaceCap;
using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

struct BoundCase {
    const char* name;
    std::string script;
    int frames;  // until the scene is over
    Strings notes;
    const char* trace;
};

class NativeBoundsTest : public AdvTest {
protected:
    void SetUp() override {
        AdvTest::SetUp();
        adv::CScriptLoader::RunawayLimitSeconds = 60.0;
        adv::RunHeap::Bound = std::size_t{16} << 20;
        StartKit();
    }
    // Plays the case's scene to its end, then a scene that takes three quarters of the bound at
    // once: the first left nothing behind.
    void ExpectEnds(const BoundCase& c) {
        const std::size_t idle = adv::ScriptMemory::InUse();
        Notes().clear();
        auto host = LoadHost(c.script + "\nvoid exit() { note('exit'); }\n");
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.name;
        host.reset();
        EXPECT_EQ(Notes(), c.notes) << c.name << "\n" << Traces();
        EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.name << "\n" << Traces();
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
        Notes().clear();
        auto next = LoadHost("void main() { string s; s.resize(12 << 20); note('next'); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << c.name;
        EXPECT_EQ(Notes(), Strings{"next"}) << c.name << "\n" << Traces();
    }

    const AddressSpaceCap cap_;
};

TEST_F(NativeBoundsTest, AnArrayBuiltPastTheSceneBoundStopsThereAndEndsTheScene) {
    const BoundCase cases[] = {
        // A terabyte of copies of one string, asked for in one call.
        {"copies of a large string", "void main() { string s; s.resize(1 << 20); array<string> a(1000000, s); note('made'); }",
         1, {"exit"}, "main: the scene held more than 16 MiB; aborted"},
        {"copies of a large array",
         "void main() { array<int> big(1 << 20); array<array<int>> a(100000, big); note('made'); }", 1, {"exit"},
         "main: the scene held more than 16 MiB; aborted"},
    };
    for (const auto& c : cases) ExpectEnds(c);
}

TEST_F(NativeBoundsTest, CallsThatTookTimeGrowingFasterThanTheSceneFinishAtOnce) {
    // A hundred thousand sprites hold some 40 MiB. Each of these calls took minutes (or for ever),
    // where a run may take 10 s here.
    adv::RunHeap::Bound = std::size_t{256} << 20;
    adv::CScriptLoader::RunawayLimitSeconds = 10.0;
    std::string declaration = "void Run(";
    for (int i = 0; i < 40; ++i) declaration += "array<";
    declaration += "int";
    for (int i = 0; i < 40; ++i) declaration += ">";
    declaration += ")";
    const struct {
        const char* name;
        std::string script;
        int frames;
        Strings notes;
    } cases[] = {
        // Every sprite of the scene is let go of in one release of the array.
        {"a hundred thousand sprites dropped at once",
         "void main() { array<sprite@> a(100000); for (uint i = 0; i < a.length(); ++i) @a[i] = sprite('/none' + i, 'x');\n"
         "suspend(); a.resize(0); note('dropped'); }",
         2, {"dropped"}},
        // The engine's parsing doubles with every nested template.
        {"a method's declaration of forty nested templates",
         "class C { void Run() {} }\nvoid main() { C c; note('' + RegisterAsyncExecuteObj(any(@c), '" + declaration +
             "')); }",
         1, {"-2"}},
        {"a four million number sort", "array<int> numbers(4000000);\nvoid main() { numbers.sortAsc(); note('sorted'); }",
         1, {"sorted"}},
    };
    for (const auto& c : cases) {
        Notes().clear();
        auto host = LoadHost(c.script);
        EXPECT_EQ(FramesUntilOver(*host), c.frames) << c.name;
        EXPECT_EQ(Notes(), c.notes) << c.name << "\n" << Traces();
    }
}

}  // namespace
