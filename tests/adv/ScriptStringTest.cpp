// The script string's functions finish in bounded time and memory whatever a script hands
// them: a search that all but matches everywhere, an empty delimiter, a split into a
// quarter of a million parts, a width of four billion. For ordinary arguments they give what
// the engine's own string add-on gave.

#include "AdvTestSupport.h"

#include "source/adv/memory/RunHeap.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/types/ScriptString.h"
#include "source/adv/types/ScriptStringUtils.h"
#include "source/adv/types/ScriptStrings.h"
#include "source/adv/types/TextSearch.h"

#include <angelscript.h>
#include <angelscript/scriptarray.h>
#include <angelscript/scriptstdstring.h>

#include <string>
#include <vector>

namespace {

using advtest::AdvTest;
using advtest::Notes;
using AngelScript::asIScriptEngine;

using Strings = std::vector<std::string>;

// Every text of up to `length` bytes over `alphabet`.
Strings AllTexts(std::size_t length, std::string_view alphabet) {
    Strings texts{""};
    for (std::size_t begin = 0, end = 1; length-- > 0; begin = end, end = texts.size()) {
        for (std::size_t i = begin; i < end; ++i) {
            for (const char c : alphabet) texts.push_back(texts[i] + c);
        }
    }
    return texts;
}

// The searches agree with std::string's on every pair of short texts over two letters (which
// hold every kind of period a needle can have) and on Shift-JIS bytes, from every start.
TEST(TextSearch, FindsWhatStdStringFindsInEveryShortText) {
    Strings texts = AllTexts(8, "ab");
    const Strings needles = AllTexts(4, "ab");
    texts.emplace_back("\x82\xa0\x95\x5c\x82\xa2\x81\x40\xff");
    const Strings shiftJis = {"\x95\x5c", "\x5c\x82", "\x82", "\xa2\x81\x40\xff", "\x81\x40\x82"};
    const std::size_t npos = std::string::npos;
    for (const std::string& text : texts) {
        for (const Strings* list : {&needles, &shiftJis}) {
            for (const std::string& needle : *list) {
                for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{3}, text.size() - 1, text.size(),
                                         text.size() + 1, npos}) {
                    SCOPED_TRACE("'" + text + "' '" + needle + "' from " + std::to_string(from));
                    ASSERT_EQ(adv::FindFirst(text, needle, from), text.find(needle, from));
                    ASSERT_EQ(adv::FindLast(text, needle, from), text.rfind(needle, from));
                    ASSERT_EQ(adv::FindFirstOf(text, needle, from, true), text.find_first_of(needle, from));
                    ASSERT_EQ(adv::FindFirstOf(text, needle, from, false), text.find_first_not_of(needle, from));
                    ASSERT_EQ(adv::FindLastOf(text, needle, from, true), text.find_last_of(needle, from));
                    ASSERT_EQ(adv::FindLastOf(text, needle, from, false), text.find_last_not_of(needle, from));
                }
            }
        }
    }
}

// An engine with the string type of ours or of the engine's add-on, the scanner as the game's.
class StringEngine {
public:
    explicit StringEngine(bool addOn) : engine_(AngelScript::asCreateScriptEngine()) {
        engine_->SetEngineProperty(AngelScript::asEP_SCRIPT_SCANNER, 0);
        AngelScript::RegisterScriptArray(engine_, true);
        if (addOn) {
            AngelScript::RegisterStdString(engine_);
            AngelScript::RegisterStdStringUtils(engine_);
        } else {
            adv::RegisterScriptString(engine_);
            adv::RegisterScriptStringUtils(engine_);
        }
    }
    ~StringEngine() { engine_->ShutDownAndRelease(); }
    StringEngine(const StringEngine&) = delete;
    StringEngine& operator=(const StringEngine&) = delete;

    // What `string result() { <body> }` returns, or the exception it raises.
    std::string Result(const std::string& body) {
        using namespace AngelScript;
        asIScriptModule* module = engine_->GetModule("test", asGM_ALWAYS_CREATE);
        const std::string code = "string show(array<string>@ parts) { string shown = parts.length() + ':';\n"
                                 "for (uint i = 0; i < parts.length(); ++i) shown += '[' + parts[i] + ']';\n"
                                 "return shown; }\n"
                                 "string result() { " +
                                 body + " }\n";
        module->AddScriptSection("test", code.data(), code.size());
        if (module->Build() < 0) return "does not build";
        asIScriptContext* context = engine_->CreateContext();
        context->Prepare(module->GetFunctionByDecl("string result()"));
        const int run = context->Execute();
        std::string result = run == asEXECUTION_FINISHED    ? adv::CopyScriptString(context->GetReturnObject())
                             : run == asEXECUTION_EXCEPTION ? std::string("exception: ") + context->GetExceptionString()
                                                            : "ended " + std::to_string(run);
        context->Release();
        return result;
    }

private:
    asIScriptEngine* engine_;
};

TEST(ScriptString, OrdinaryCallsGiveWhatTheEngineAddOnGave) {
    const struct {
        const char* body;
        std::string result;
    } cases[] = {
        {"return show('a,b,,c'.split(',')) + show(''.split(',')) + show('aaaa'.split('aa')) + show('a'.split('abc'));",
         "4:[a][b][][c]1:[]3:[][][]1:[a]"},
        // Shift-JIS text from the script's own bytes: a full-width blank, and a character whose
        // second byte is a backslash, in a literal that keeps it.
        {"return show('\x82\xa0\x81\x40\x82\xa2'.split('\x81\x40')) + show(\"\"\"\x95\x5c\x82\xa0\x95\x5c\"\"\".split('\x82\xa0'));",
         "2:[\x82\xa0][\x82\xa2]2:[\x95\x5c][\x95\x5c]"},
        {"return join({'a', 'b', 'c'}, ', ') + '|' + join(array<string>(), ',') + '|' + join({'', ''}, '-');",
         "a, b, c||-"},
        {"string s = 'hello'; return s.findFirst('l') + ' ' + s.findFirst('l', 4) + ' ' + s.findFirst('', 5) + ' ' + "
         "s.findFirst('', 6) + ' ' + s.findLast('l') + ' ' + s.findLast('l', 2) + ' ' + s.findLast('', -2) + ' ' + "
         "s.findLast('hellox');",
         "2 -1 5 -1 3 2 5 -1"},
        {"string s = 'hello'; return s.findFirstOf('lo') + ' ' + s.findFirstNotOf('hel') + ' ' + s.findFirstOf('') + "
         "' ' + s.findLastOf('l', 1) + ' ' + s.findLastNotOf('lo', 3) + ' ' + s.findLastNotOf('') + ' ' + "
         "s.findLastOf('l', -5);",
         "2 4 -1 -1 1 4 3"},
        {"string s = \"\"\"\x82\xa0\x95\x5c\x82\xa2\"\"\"; return s.length() + ' ' + s.findFirst('\\x5c') + ' ' + "
         "s.findFirst('\xa0\x95') + ' ' + s.findLast('\x82') + ' ' + s.findFirstOf('\\x5c\xa2') + ' ' + "
         "s.findLastNotOf('\x82\xa2');",
         "6 3 1 4 3 3"},
        {"string s = 'hello'; s.insert(5, '!'); s.erase(1, 2); s[0] = 72; s += 'abc'.substr(1); "
         "return s + '|' + s.substr(10) + '|' + s.substr(2, -1) + '|' + s.substr(1, 2);",
         "Hlo!bc||o!bc|lo"},
        {"string s = 1.5; s += true; s += int64(-3); s += uint64(7); s += 2.5f; "
         "return s + '|' + (0.1 + s) + '|' + 1e20 + '|' + 1234567.0 + '|' + (false + s);",
         "1.5true-372.5|0.11.5true-372.5|1e+20|1.23457e+06|false1.5true-372.5"},
        {"return formatInt(42, '0', 6) + '|' + formatInt(-42, 'l', 6) + '|' + formatInt(255, 'H', 4) + '|' + "
         "formatUInt(42, '+', 4) + '|' + formatInt(42, '+') + '|' + formatInt(-1, 'h');",
         "000042|-42   |  FF|  42|+42|ffffffffffffffff"},
        {"return formatFloat(3.14159, '0', 8, 2) + '|' + formatFloat(3.14159, 'e', 0, 2) + '|' + "
         "formatFloat(-3.14159, 'E', 12, 3) + '|' + formatFloat(2.5) + '|' + formatFloat(0.1, '', 0, 20);",
         "00003.14|3.14e+00|  -3.142E+00|2|0.10000000000000000555"},
        {"uint n = 0; int64 i = parseInt('-1fg', 16, n); uint m = 0; double d = parseFloat(' 1.5e3x', m); "
         "return i + ' ' + n + ' ' + parseUInt('18446744073709551615') + ' ' + parseInt('12', 8) + ' ' + d + ' ' + m;",
         "-31 3 18446744073709551615 0 1500 6"},
        {"return '' + 'a'.opCmp('b') + ('b' > 'a') + ('abc' == 'abc') + ('\\xff' < 'a') + 'abc'.length() + "
         "''.isEmpty();",
         "-1truetruefalse3true"},
        {"string s = 'hello'; s.insert(6, 'x'); return s;", "exception: Caught an exception from the application"},
        {"string s = 'hi'; return '' + s[2];", "exception: Out of range"},
    };
    StringEngine ours(false);
    StringEngine addOn(true);
    for (const auto& c : cases) {
        EXPECT_EQ(ours.Result(c.body), c.result) << c.body;
        EXPECT_EQ(addOn.Result(c.body), c.result) << c.body;
    }
}

// A run that calls them with what would have run for minutes, forever, or into gigabytes:
// each finishes in a moment with the answer, or raises an exception before it makes anything.
class ScriptStringRunawayTest : public AdvTest {
protected:
    struct Case {
        const char* name;
        const char* body;  // of main
        Strings notes;
        const char* trace;  // that the case leaves; none when null
    };
    void ExpectFinishes(const Case& c) {
        Notes().clear();
        const std::size_t before = Traces().size();
        auto host = LoadHost(std::string(kHelpers) + "void main() { " + c.body + " }\nvoid exit() { note('exit'); }\n");
        EXPECT_EQ(FramesUntilOver(*host), 1) << c.name;
        host.reset();
        EXPECT_EQ(Notes(), c.notes) << c.name;
        const std::string traces = Traces().substr(before);
        if (c.trace) {
            EXPECT_NE(traces.find(c.trace), std::string::npos) << c.name << "\n" << traces;
        } else {
            EXPECT_EQ(traces.find("main: "), std::string::npos) << c.name << "\n" << traces;
        }
    }
    // n copies of c.
    static constexpr const char* kHelpers =
        "string Run(uint n, const string &in c) { string s = c; while (s.length() < n) s += s; s.resize(n); "
        "return s; }\n";
};

TEST_F(ScriptStringRunawayTest, EveryStringFunctionFinishesInBoundedTimeAndMemory) {
    // Ten seconds are thousands of times what each case takes, even in a sanitizer build on a
    // loaded machine; a case that fails its mend never ends.
    adv::CScriptLoader::RunawayLimitSeconds = 10.0;
    adv::RunHeap::Bound = std::size_t{16} << 20;
    const char* tooLarge = "the result would take more memory than the scene has left";
    const std::string joinTrace = std::string("main: join: ") + tooLarge;
    const Case cases[] = {
        // The delimiter is never found: the whole string is the one part.
        {"split on an empty delimiter", "string none; array<string>@ p = 'ab'.split(none); note(p.length() + p[0]);",
         {"1ab", "exit"}, nullptr},
        {"split into a quarter of a million parts", "note('' + Run(262144, ',').split(',').length());",
         {"262145", "exit"}, nullptr},
        // A naive search compares half a million bytes at each of half a million places.
        {"split on a long delimiter that all but matches everywhere",
         "note('' + Run(1 << 20, 'a').split(Run(1 << 19, 'a') + 'b').length());", {"1", "exit"}, nullptr},
        {"findFirst of a long needle that all but matches everywhere",
         "note('' + Run(1 << 20, 'a').findFirst(Run(1 << 19, 'a') + 'b'));", {"-1", "exit"}, nullptr},
        {"findLast of a long needle that all but matches everywhere",
         "note('' + Run(1 << 20, 'a').findLast(Run(1 << 19, 'a') + 'b'));", {"-1", "exit"}, nullptr},
        // A naive scan looks through a million bytes of the set for each byte of the text.
        {"findFirstOf a long set", "note('' + Run(1 << 20, 'a').findFirstOf(Run(1 << 20, 'b')));", {"-1", "exit"},
         nullptr},
        {"findFirstNotOf a long set", "note('' + Run(1 << 20, 'a').findFirstNotOf(Run(1 << 20, 'b') + 'a'));",
         {"-1", "exit"}, nullptr},
        {"findLastOf a long set", "note('' + Run(1 << 20, 'a').findLastOf(Run(1 << 20, 'b')));", {"-1", "exit"},
         nullptr},
        {"findLastNotOf a long set", "note('' + Run(1 << 20, 'a').findLastNotOf(Run(1 << 20, 'b') + 'a'));",
         {"-1", "exit"}, nullptr},
        // A hundred gigabytes asked for.
        {"join of many parts with a long delimiter",
         "array<string> parts(100000); note('' + join(parts, Run(1 << 20, '-')).length());", {"exit"},
         joinTrace.c_str()},
        {"join of many parts with a long delimiter, caught",
         "array<string> parts(100000); try { join(parts, Run(1 << 20, '-')); } catch { note('caught'); } note('after');",
         {"caught", "after", "exit"}, nullptr},
        // Four million parts would take 128 MiB of the engine's 32.
        {"split into more parts than the scene has room for", "array<string>@ p = Run(1 << 22, ',').split(',');",
         {"exit"}, "main: split: the result would take more memory than the scene has left"},
        {"formatInt to a width of four billion", "note(formatInt(1, '', 4000000000));", {"exit"},
         "main: formatInt: the result would take more memory than the scene has left"},
        {"formatUInt to a width of four billion", "note(formatUInt(1, 'l', 4000000000));", {"exit"},
         "main: formatUInt: the result would take more memory than the scene has left"},
        {"formatFloat to a width of four billion", "note(formatFloat(1, '0', 4000000000));", {"exit"},
         "main: formatFloat: the result would take more memory than the scene has left"},
        {"formatFloat to four billion digits", "note(formatFloat(1, '', 0, 4000000000));", {"exit"},
         "main: formatFloat: the result would take more memory than the scene has left"},
        // A width the scene has room for is written whole, and so is a long number.
        {"formatFloat of the largest number to a wide field",
         "note(formatFloat(1e308, 'l', 1 << 20, 2).length() + ' ' + formatFloat(1e300, '', 0, 0).length());",
         {"1048576 301", "exit"}, nullptr},
    };
    StartKit();
    const std::size_t idle = adv::ScriptMemory::InUse();
    for (const Case& c : cases) {
        ExpectFinishes(c);
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << c.name;
        // The next scene has its whole bound: three quarters of it at once.
        Notes().clear();
        auto next = LoadHost("void main() { string s; s.resize(12 << 20); note('next'); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << c.name;
        EXPECT_EQ(Notes(), Strings{"next"}) << c.name << "\n" << Traces();
    }
}

}  // namespace
