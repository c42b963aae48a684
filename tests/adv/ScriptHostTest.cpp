#include "AdvTestSupport.h"

#include "source/adv/IncludeLines.h"
#include "source/adv/memory/RunHeap.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/ScriptNames.h"
#include "tools/pack/LzssEncoder.h"

#include <angelscript.h>

#include <span>

namespace {

using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

TEST_F(AdvTest, TheWholeInterfaceRegistersAndAScriptUsingItBuilds) {
    StartKit();
    auto host = LoadHost(R"AS(
        class Ticker { int n; void tick() { n++; } }
        void main() {
            any a(42);
            int64 v; a.retrieve(v);
            array<string> words = "a,b".split(",");
            string s = join(words, "+") + formatInt(v) + " " + sqrt(16.0f);
            Ticker t;
            int id = RegisterAsyncExecuteObj(any(@t), "void tick()");
            ReleaseAsyncExecuteObj(uint(id));
            ReleaseAsyncExecute(uint(RegisterAsyncExecute("suspend();")));
            note(s + " " + (GetTotalTime() > 0) + " " + (GetDeltaTime() > 0));
            sleep(0.0f);
        }
    )AS");
    EXPECT_EQ(FramesUntilOver(*host), 2);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"a+b42 4 true true"}));
}

TEST(IncludeLines, OnlyTheFirstWordOfALineWithAQuotedNameIncludes) {
    const struct {
        const char* line;
        const char* name;  // null: not an include line
        const char* after;
    } cases[] = {
        {"#include \"a.as\"", "a.as", "//nclude \"a.as\""},
        {"#include\t\"a.as\"", "a.as", "//nclude\t\"a.as\""},
        {"  #include \"a.as\"", "a.as", "//#include \"a.as\""},
        {"\t#include \"b c.as\" // note", "b c.as", "//include \"b c.as\" // note"},
        {"#include \"a.as\"\r", "a.as", "//nclude \"a.as\"\r"},
        {"#include\"ab\"", "ab", "//nclude\"ab\""},  // 12 bytes from the number sign
        {"#include\"a\"", nullptr, nullptr},       // 11 bytes
        {"#Include \"a.as\"", nullptr, nullptr},
        {"#include \"a.as", nullptr, nullptr},
        {"#include a.as", nullptr, nullptr},
        {"x #include \"a.as\"", nullptr, nullptr},
        {"#includes \"a.as\"", nullptr, nullptr},
        {"        #", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::string text = c.line;
        std::vector<std::string> names;
        adv::ScanIncludeLines(text, [&](const std::string& name) { names.push_back(name); });
        if (c.name) {
            EXPECT_EQ(names, std::vector<std::string>{c.name}) << c.line;
            EXPECT_EQ(text, c.after) << c.line;
        } else {
            EXPECT_TRUE(names.empty()) << c.line;
            EXPECT_EQ(text, c.line);
        }
    }
}

TEST(IncludeLines, EveryLineIsLookedAtAndTheQuoteMustCloseOnItsOwnLine) {
    std::string text = "#include \"one.as\"\nvoid f() {}\n#include \"open\n\"x.as\"\n  #include \"two.as\"";
    std::vector<std::string> names;
    adv::ScanIncludeLines(text, [&](const std::string& name) { names.push_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"one.as", "two.as"}));
    EXPECT_EQ(text, "//nclude \"one.as\"\nvoid f() {}\n#include \"open\n\"x.as\"\n//#include \"two.as\"");
}

TEST_F(AdvTest, IncludedFilesComeFirstAndEachLoadsOnce) {
    StartKit();
    WriteScript("self.as", "#include \"self.as\"\nint Self() { return 1; }\n");
    WriteScript("a.as", "#include \"b.as\"\nint A() { return B() + 1; }\n");
    WriteScript("b.as", "#include \"a.as\"\n#include \"self.as\"\nint B() { return Self() + 1; }\n");
    auto host = LoadHost("#include \"a.as\"\n#include \"missing.as\"\nvoid main() { note('' + A()); }\n");
    EXPECT_EQ(FramesUntilOver(*host), 1);
    EXPECT_EQ(Notes(), std::vector<std::string>{"3"});
    EXPECT_EQ(Traces(),
              "Loading 'test.as'.\n"
              "Loading 'a.as'.\n"
              "Loading 'b.as'.\n"
              "File 'a.as' already included. Ignoring.\n"
              "Loading 'self.as'.\n"
              "File 'self.as' already included. Ignoring.\n"
              "Loading 'missing.as'.\n"
              "Failed to open the script file : missing.as\n");
}

TEST_F(AdvTest, AMissingIncludeFailsTheBuildOnlyWhenItsDeclarationsAreNeeded) {
    StartKit();
    auto host = MakeHost();
    WriteScript("uses.as", "#include \"gone.as\"\nvoid main() { Gone(); }\n");
    EXPECT_EQ(host->LoadScript("uses.as"), 0);
    EXPECT_LT(host->Build(), 0);
    EXPECT_NE(Traces().find("uses.as (2, 15) : ERR : No matching symbol 'Gone'"), std::string::npos) << Traces();
    EXPECT_EQ(FramesUntilOver(*host), 1);
}

// Building a few megabytes of script takes the engine minutes and gigabytes: a scene's scripts,
// includes and packed files among them, are refused past one MiB in all, before any is built.
TEST_F(AdvTest, ScriptsPastTheirCapAreRefusedBeforeTheyAreBuiltNamingTheFile) {
    StartKit();
    constexpr std::size_t kCap = std::size_t{1} << 20;
    // Valid source, padded: building its first part alone would succeed.
    auto padded = [](std::string text, std::size_t size) {
        text.resize(size, ' ');
        return text;
    };
    const std::string main = "void main() { note('built'); }\n";
    WriteScript("large.as", padded(main, kCap + 1));
    WriteScript("atcap.as", padded(main, kCap));
    // Two includes of 600 KiB each: the second takes the scene past its cap.
    WriteScript("half1.as", padded("int one = 1;\n", 600u << 10));
    WriteScript("half2.as", padded("int two = 2;\n", 600u << 10));
    WriteScript("both.as", "#include \"half1.as\"\n#include \"half2.as\"\nvoid main() { note('' + one + two); }\n");
    auto writePacked = [&](const std::string& name, const std::string& text) {
        const std::vector<std::uint8_t> packed = LzssPack(std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                                    text.size()));
        WriteScript(name, std::string(packed.begin(), packed.end()));
        return packed.size();
    };
    ASSERT_LT(writePacked("packedlarge.as", padded(main, kCap + 1)), kCap);
    // Two packed includes of 700 KiB each, some 85 KB packed: what they unpack to is counted,
    // against the room the first leaves.
    ASSERT_LT(writePacked("packed1.as", padded("int one = 1;\n", 700u << 10)), 100u << 10);
    ASSERT_LT(writePacked("packed2.as", padded("int two = 2;\n", 700u << 10)), 100u << 10);
    WriteScript("packedboth.as",
                "#include \"packed1.as\"\n#include \"packed2.as\"\nvoid main() { note('' + one + two); }\n");

    const struct {
        const char* file;
        int loaded;
        const char* refused;  // the file the trace names, if any
    } cases[] = {
        {"large.as", -1, "large.as"},
        {"packedlarge.as", -1, "packedlarge.as"},
        {"both.as", 0, "half2.as"},
        {"packedboth.as", 0, "packed2.as"},
        {"atcap.as", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Notes().clear();
        auto host = MakeHost();
        EXPECT_EQ(host->LoadScript(c.file), c.loaded);
        const std::string traces = Traces();
        const bool named = traces.find(std::string("Script file '") + (c.refused ? c.refused : "") + "' refused") !=
                           std::string::npos;
        EXPECT_EQ(named, c.refused != nullptr) << traces;
        // The include that fits is built; the one past the cap is not, so `two` is unknown.
        if (c.loaded == 0 && c.refused) {
            EXPECT_LT(host->Build(), 0);
            EXPECT_NE(Traces().find("No matching symbol 'two'"), std::string::npos);
        }
        if (!c.refused) {
            EXPECT_GE(host->Build(), 0);
            EXPECT_EQ(FramesUntilOver(*host), 1);
            EXPECT_EQ(Notes(), std::vector<std::string>{"built"});
        }
    }
}

// Scenes that meet the include depth or the script cap: each plays to its end, with the trace
// line that names what was refused, and leaves nothing behind.
class ScriptLimitTest : public AdvTest {
protected:
    struct Case {
        std::string name;
        std::string script;
        int frames;  // until the scene is over
        Strings notes;
        std::string trace;  // names the refusal; empty when nothing is refused
    };

    void SetUp() override {
        AdvTest::SetUp();
        adv::RunHeap::Bound = std::size_t{32} << 20;
        StartKit();
    }

    // Plays the case as the story task does, whether its build succeeds or not; then the engine
    // holds what it held before, and the next scene takes three quarters of the bound at once.
    void ExpectEnds(const Case& c) {
        SCOPED_TRACE(c.name);
        const std::size_t idle = adv::ScriptMemory::InUse();
        const std::size_t seen = Traces().size();
        Notes().clear();
        WriteScript("test.as", c.script);
        auto host = MakeHost();
        EXPECT_EQ(host->LoadScript("test.as"), 0);
        host->Build();
        EXPECT_EQ(FramesUntilOver(*host), c.frames);
        host.reset();
        EXPECT_EQ(Notes(), c.notes);
        const std::string traces = Traces().substr(seen);
        if (c.trace.empty()) {
            EXPECT_EQ(traces.find("refused"), std::string::npos) << traces;
        } else {
            EXPECT_NE(traces.find(c.trace), std::string::npos) << traces;
        }
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle);
        Notes().clear();
        auto next = LoadHost("void main() { string s; s.resize(24 << 20); note('next ' + s.length()); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1);
        EXPECT_EQ(Notes(), Strings{"next " + std::to_string(24 << 20)}) << Traces().substr(seen);
    }

    // name1.as to nameN.as, each including the next; nameK() counts the files from K to the end.
    void WriteChain(const std::string& name, int length) {
        for (int k = 1; k <= length; ++k) {
            const std::string file = name + std::to_string(k);
            const std::string next = name + std::to_string(k + 1);
            WriteScript(file + ".as", k < length ? "#include \"" + next + ".as\"\nint " + file + "() { return " + next +
                                                       "() + 1; }\n"
                                                 : "int " + file + "() { return 1; }\n");
        }
    }
};

// Loading an include nests a call: a chain of tens of thousands overflowed the stack. An include
// nested deeper than the limit is refused like a missing one, so the scene whose build needs it
// ends at once; the depth is that of the nesting, however many files come before.
TEST_F(ScriptLimitTest, IncludesNestAtMostSixtyFourDeepAndADeeperOneFailsTheBuildNamingTheFile) {
    static_assert(adv::CScriptLoader::kMaxIncludeDepth == 64);
    WriteChain("at", 64);
    WriteChain("past", 65);
    WriteChain("long", 1000);
    WriteChain("first", 64);
    WriteChain("second", 64);
    std::string missing;
    for (int i = 0; i < 100; ++i) missing += "#include \"gone.as\"\n";
    const Case cases[] = {
        {"a chain 64 deep", "#include \"at1.as\"\nvoid main() { note('' + at1()); }\n", 1, {"64"}, ""},
        {"a chain 65 deep", "#include \"past1.as\"\nvoid main() { note('' + past1()); }\n", 1, {},
         "Loading 'past65.as'.\nScript file 'past65.as' refused: includes nest more than 64 deep\n"},
        {"a chain 1000 deep", "#include \"long1.as\"\nvoid main() { note('' + long1()); }\n", 1, {},
         "Loading 'long65.as'.\nScript file 'long65.as' refused: includes nest more than 64 deep\n"},
        {"two chains 64 deep after a hundred missing includes",
         missing + "#include \"first1.as\"\n#include \"second1.as\"\nvoid main() { note('' + (first1() + second1())); }\n",
         1, {"128"}, ""},
    };
    for (const Case& c : cases) ExpectEnds(c);
    EXPECT_EQ(Traces().find("Loading 'long66.as'"), std::string::npos);
}

// Compiling a few megabytes of code built at run time held a frame for seconds and left the
// engine with a hundred MiB for good: code strings count against the scene's script cap, with
// its files, each as it is compiled. One that would take the scene past the cap is never
// compiled; its registration has its id like any, and main goes on.
TEST_F(ScriptLimitTest, CodeCompiledAtRunTimeCountsAgainstTheScenesScriptCap) {
    constexpr std::size_t kCap = std::size_t{1} << 20;
    // Code strings of 13 and 100 bytes beside a script file padded to 40 bytes short of the cap.
    std::string nearCap = "void main() {\n"
                          "    RegisterAsyncExecute(\"note('fits');\");\n"
                          "    RegisterAsyncExecute(\"note('too much'); //" + std::string(80, '.') + "\");\n"
                          "    suspend();\n"
                          "    note('main goes on');\n"
                          "}\n";
    nearCap.resize(kCap - 40, ' ');
    const Case cases[] = {
        {"one code string of 3 MiB",
         "void main() {\n"
         "    string code = '1;;';\n"
         "    for (int i = 0; i < 20; ++i) code += code;\n"
         "    note('registered ' + (RegisterAsyncExecute(code) > 0));\n"
         "    suspend();\n"
         "    note('main goes on');\n"
         "}\n",
         2, {"registered true", "main goes on"},
         "async execution: code of 3145728 bytes would take the scene's scripts past 1 MiB; refused\n"},
        // Fifteen fit beside the script, a sixteenth would not.
        {"twenty code strings of 64 KiB",
         "int runs = 0;\n"
         "void main() {\n"
         "    string code = 'x';\n"
         "    for (int i = 0; i < 16; ++i) code += code;\n"
         "    code = '++runs; //' + code;\n"
         "    for (int i = 0; i < 20; ++i) { RegisterAsyncExecute(code); suspend(); }\n"
         "    note('' + runs);\n"
         "}\n",
         21, {"15"}, "async execution: code of 65546 bytes would take the scene's scripts past 1 MiB; refused\n"},
        {"code strings beside a script file 40 bytes short of the cap", nearCap, 2, {"fits", "main goes on"},
         "async execution: code of 100 bytes would take the scene's scripts past 1 MiB; refused\n"},
    };
    for (const Case& c : cases) ExpectEnds(c);
}

TEST_F(AdvTest, PackedScriptsUnpackAndBrokenContainersAreRefused) {
    StartKit();
    const std::string source = "void main() { note('packed'); }\n";
    const std::vector<std::uint8_t> packed = LzssPack(std::span(reinterpret_cast<const std::uint8_t*>(source.data()),
                                                                source.size()));
    advtest::WriteFile(root_ / "data/script/packed.as", std::string(packed.begin(), packed.end()));
    const std::string header = "LZSS";
    auto withSize = [&](std::uint32_t size, std::string_view stream) {
        std::string bytes = header;
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(size >> (8 * i) & 0xFF);
        return bytes + std::string(stream);
    };
    WriteScript("zero.as", withSize(0, "\xFF" "abcdefgh"));
    WriteScript("huge.as", withSize(0xFFFFFFFFu, "\xFF" "abcdefgh"));
    WriteScript("short.as", withSize(12, "\xFF" "abc"));
    WriteScript("headless.as", "LZSS\x01");
    WriteScript("empty.as", "");

    auto host = MakeHost();
    EXPECT_EQ(host->LoadScript("packed.as"), 0);
    for (const char* bad : {"zero.as", "huge.as", "short.as", "headless.as", "empty.as"}) {
        EXPECT_EQ(host->LoadScript(bad), -1) << bad;
    }
    EXPECT_GE(host->Build(), 0);
    EXPECT_EQ(FramesUntilOver(*host), 1);
    EXPECT_EQ(Notes(), std::vector<std::string>{"packed"});
    const std::string traces = Traces();
    EXPECT_NE(traces.find("Loading 'zero.as'.\ninvalid lzss file.\n"), std::string::npos) << traces;
    EXPECT_NE(traces.find("Loading 'huge.as'.\nScript file 'huge.as' refused: 4294967295 bytes"), std::string::npos);
    EXPECT_NE(traces.find("Loading 'short.as'.\ninvaid lzss file. failed decode.\n"), std::string::npos);
    EXPECT_NE(traces.find("Loading 'headless.as'.\ninvalid lzss file.\n"), std::string::npos);
    EXPECT_NE(traces.find("Loading 'empty.as'.\nFailed to load script file.\n"), std::string::npos);
}

TEST_F(AdvTest, NamesThatLeaveTheDataFoldersAreMissing) {
    StartKit();
    const std::string outside = "void main() { note('outside'); }\n";
    advtest::WriteFile(root_ / "outside.as", outside);
    advtest::WriteFile(root_ / "data" / "outside.as", outside);
    const std::string absolute = (root_ / "outside.as").string();
    // Each name would reach one of the two files above if it were opened.
    for (const std::string& name : {std::string("data/../outside.as"), std::string("data\\script\\..\\..\\outside.as"),
                                    std::string("../outside.as"), absolute}) {
        auto host = MakeHost();
        EXPECT_EQ(host->LoadScript(name.c_str()), -1) << name;
        EXPECT_NE(Traces().find("Failed to open the script file : " + name + "\n"), std::string::npos) << name;
    }
    // Through the program folder's own names the same file loads.
    auto host = MakeHost();
    EXPECT_EQ(host->LoadScript("outside.as"), 0);
    EXPECT_EQ(host->LoadScript("data/script/../../outside.as"), -1);
}

TEST(ScriptNames, OnlyRelativeNamesThatStayInsideAreLookedUp) {
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"Opening.as", true},
        {"data/script/W1BOSS.as", true},
        {"sub\\.\\x.as", true},
        {"..x.as", true},
        {"a\x81\\..", true},  // 0x5C is the trail byte of a character, not a separator
        {"", false},
        {"..", false},
        {"../x.as", false},
        {"a/../../x.as", false},
        {"a\\..", false},
        {"a\x81\x40\\..\\x", false},
        {"/etc/passwd", false},
        {"\\x.as", false},
        {"C:\\x.as", false},
    };
    for (const auto& c : cases) EXPECT_EQ(adv::IsDataLookupName(c.name), c.allowed) << c.name;
}

TEST_F(AdvTest, ShiftJisTextInAHeredocReachesTheScriptByteForByte) {
    StartKit();
    // 0x95 0x5C and 0x83 0x5C end in a backslash byte; 0x82 0xA0 is an ordinary character.
    const std::string text = "\x95\x5C\x8E\xA6\x83\x5C\x82\xA0";
    auto host = LoadHost("void main() { note(\"\"\"" + text + "\"\"\"); note('' + \"\"\"" + text + "\"\"\".length()); }\n");
    EXPECT_EQ(FramesUntilOver(*host), 1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{text, "8"}));
}

// The compiler takes time far past linear on some texts and recurses as deep as a text nests,
// and cannot be stopped once started: a scene's scripts, and each code string, are tried first in
// the compile helper. Text the compiler cannot finish within the limit of processor time, or that
// ends the helper (nested brackets run it out of stack, and so may a chain of conditional
// expressions in a sanitizer build), is refused, naming why, so the scene ends (or the
// asynchronous execution never runs) and the game goes on; ordinary text compiles as ever.
TEST_F(ScriptLimitTest, TextTheCompilerCannotFinishInTimeIsRefused) {
    adv::CScriptLoader::CompileLimitSeconds = 1.0;
    auto repeated = [](const std::string& part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += part;
        return text;
    };
    const std::string ternaries = "int Pick(int a) { return " + repeated("a == 1 ? 2 : ", 3000) + "3; }\n";
    std::string nested = "int";
    for (int i = 0; i < 40; ++i) nested = "array<" + nested + ">";
    const Case cases[] = {
        {"a chain of 3,000 conditional expressions", ternaries + "void main() { note('built'); }\n", 1, {},
         "build: the compiler "},
        {"templates nested 40 deep", "void main() { " + nested + " a; note('built'); }\n", 1, {},
         "build: the compiler "},
        {"20,000 nested brackets",
         "void main() { int a = " + std::string(20000, '(') + "1" + std::string(20000, ')') + "; note('built'); }\n", 1,
         {}, "build: the compiler "},
        {"a code string of 3,000 conditional expressions",
         "void main() {\n"
         "    string code = 'int a = 0; a = ';\n"
         "    for (int i = 0; i < 3000; ++i) code += 'a == 1 ? 2 : ';\n"
         "    RegisterAsyncExecute(code + '3; note(\"ran\");');\n"
         "    suspend();\n"
         "    note('main goes on');\n"
         "}\n",
         2, {"main goes on"}, "async execution: the compiler "},
        {"ordinary scripts and code", "void main() { RegisterAsyncExecute('note(\"ran\");'); suspend(); note('built'); }\n",
         2, {"ran", "built"}, ""},
    };
    for (const Case& c : cases) ExpectEnds(c);
}

}  // namespace
