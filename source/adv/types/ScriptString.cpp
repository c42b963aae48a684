/*
 * Registers the script type "string" as a value type stored directly as a std::string, together
 * with its literals, operators, searches and edits, and the global number format and parse
 * functions. Every method is a free function registered with asCALL_CDECL_OBJLAST, so the engine
 * passes the string itself as the last parameter, after the script's arguments. Literals come from
 * the single StringConstants factory. Searches go through TextSearch, and each result is turned
 * into a script position. The format functions first ask RoomToMake for room to make their result,
 * and the parse functions report the bytes they read through an optional out parameter.
 */
#include "source/adv/types/ScriptString.h"

#include "source/adv/types/ScriptNumberText.h"
#include "source/adv/types/ScriptStringRoom.h"
#include "source/adv/types/TextSearch.h"

#include <angelscript.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

// The engine keeps a string variable on its script stack at 4-byte alignment, so the objects
// these functions are handed need not be where std::string asks to be; x86-64 reads them as
// any other. The sanitizer build leaves this file's alignment unchecked (CMakeLists.txt).

namespace adv {

using namespace AngelScript;

namespace {

// Literals: each use of one in a script's code holds its own string until the code goes.
class StringConstants final : public asIStringFactory {
public:
    // A null `data` yields an empty string. Each call allocates a separate string, which
    // ReleaseStringConstant deletes.
    const void* GetStringConstant(const char* data, asUINT length) override {
        return data ? new std::string(data, length) : new std::string();
    }
    int ReleaseStringConstant(const void* constant) override {
        delete static_cast<const std::string*>(constant);
        return asSUCCESS;
    }
    int GetRawStringData(const void* constant, char* data, asUINT* length) const override {
        const auto* text = static_cast<const std::string*>(constant);
        if (length) *length = static_cast<asUINT>(text->size());
        // The engine asks for the length first, then hands a buffer of it: no terminating zero.
        if (data) std::copy(text->begin(), text->end(), data);
        return asSUCCESS;
    }
};

// The factory holds no state, so this one instance is handed to the engine for every literal.
StringConstants constants;

// The engine supplies the memory. Construct builds a string in it with placement new, and Destruct
// ends its lifetime without freeing the memory.
void Construct(std::string* self) { new (self) std::string(); }

void CopyConstruct(const std::string& other, std::string* self) { new (self) std::string(other); }

void Destruct(std::string* self) { std::destroy_at(self); }

std::string& Assign(const std::string& other, std::string& self) { return self = other; }

std::string& AddAssign(const std::string& other, std::string& self) { return self += other; }

bool Equals(const std::string& other, const std::string& self) { return self == other; }

// The result of std::string::compare is reduced to -1, 0 or 1: "abc" against "abd" gives -1.
int Compare(const std::string& other, const std::string& self) {
    const int order = self.compare(other);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string Add(const std::string& other, const std::string& self) { return self + other; }

asUINT Length(const std::string& self) { return static_cast<asUINT>(self.size()); }

void Resize(asUINT length, std::string& self) { self.resize(length); }

bool IsEmpty(const std::string& self) { return self.empty(); }

// An index at or past the end sets an exception on the running script and returns null. When no
// script is running, null is returned and nothing is raised.
char* ByteAt(asUINT index, std::string& self) {
    if (index >= self.size()) {
        if (asIScriptContext* context = asGetActiveContext()) context->SetException("Out of range");
        return nullptr;
    }
    return &self[index];
}

template <class T>
std::string& AssignNumber(T value, std::string& self) {
    return self = NumberText(value);
}

template <class T>
std::string& AddAssignNumber(T value, std::string& self) {
    return self += NumberText(value);
}

template <class T>
std::string AddNumber(T value, const std::string& self) {
    return self + NumberText(value);
}

template <class T>
std::string AddToNumber(T value, const std::string& self) {
    return NumberText(value) + self;
}

// The four forms of `string + number` for one number type.
template <class T>
void RegisterNumber(asIScriptEngine* engine, const std::string& type) {
    engine->RegisterObjectMethod("string", ("string &opAssign(" + type + ")").c_str(), asFUNCTION(AssignNumber<T>),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", ("string &opAddAssign(" + type + ")").c_str(),
                                 asFUNCTION(AddAssignNumber<T>), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", ("string opAdd(" + type + ") const").c_str(), asFUNCTION(AddNumber<T>),
                                 asCALL_CDECL_OBJLAST);
    // The opAdd_r form handles `number + string` and puts the number's text first.
    engine->RegisterObjectMethod("string", ("string opAdd_r(" + type + ") const").c_str(), asFUNCTION(AddToNumber<T>),
                                 asCALL_CDECL_OBJLAST);
}

// A start at or past the end gives an empty string instead of throwing, and a negative count
// reaches to the end: "hello".substr(1, 3) is "ell".
std::string Substring(asUINT start, int count, const std::string& self) {
    if (start >= self.size()) return {};
    return self.substr(start, count < 0 ? std::string::npos : static_cast<std::size_t>(count));
}

// A position as the script sees it: -1 for none.
int Position(std::size_t at) { return at == kNotFound ? -1 : static_cast<int>(at); }

// A backward search from -1 (or any negative start) starts at the end.
std::size_t BackwardStart(int start) { return start < 0 ? kNotFound : static_cast<std::size_t>(start); }

// Forward searches pass the script's start through unchanged, and TextSearch decides what a start
// past the end means.
int FindFirstString(const std::string& needle, asUINT start, const std::string& self) {
    return Position(FindFirst(self, needle, start));
}

int FindLastString(const std::string& needle, int start, const std::string& self) {
    return Position(FindLast(self, needle, BackwardStart(start)));
}

// The last argument chooses between the first byte found in `bytes` (true) and the first byte not
// in it (false).
int FindFirstOfBytes(const std::string& bytes, asUINT start, const std::string& self) {
    return Position(FindFirstOf(self, bytes, start, true));
}

int FindFirstNotOfBytes(const std::string& bytes, asUINT start, const std::string& self) {
    return Position(FindFirstOf(self, bytes, start, false));
}

int FindLastOfBytes(const std::string& bytes, int start, const std::string& self) {
    return Position(FindLastOf(self, bytes, BackwardStart(start), true));
}

int FindLastNotOfBytes(const std::string& bytes, int start, const std::string& self) {
    return Position(FindLastOf(self, bytes, BackwardStart(start), false));
}

// Past the end, std::string's out_of_range reaches the script as an exception.
void Insert(asUINT at, const std::string& other, std::string& self) { self.insert(at, other); }

// A negative count erases to the end. A position past the end throws out_of_range, as Insert does.
void Erase(asUINT at, int count, std::string& self) {
    self.erase(at, count < 0 ? std::string::npos : static_cast<std::size_t>(count));
}

std::string FormatIntText(asINT64 value, const std::string& options, asUINT width) {
    // The bound is checked before any text is built; if RoomToMake refuses, the result is an empty
    // string. Integers are given precision 0.
    if (!RoomToMake("formatInt", FormattedLengthBound(width, 0))) return {};
    return FormatInt(value, options, width);
}

std::string FormatUIntText(asQWORD value, const std::string& options, asUINT width) {
    if (!RoomToMake("formatUInt", FormattedLengthBound(width, 0))) return {};
    return FormatUInt(value, options, width);
}

std::string FormatFloatText(double value, const std::string& options, asUINT width, asUINT precision) {
    if (!RoomToMake("formatFloat", FormattedLengthBound(width, precision))) return {};
    return FormatFloat(value, options, width, precision);
}

// byteCount is checked for null before it is written, and the count of bytes read is narrowed to
// asUINT.
asINT64 ParseIntText(const std::string& text, asUINT base, asUINT* byteCount) {
    std::size_t read = 0;
    const asINT64 value = ParseInt(text, base, read);
    if (byteCount) *byteCount = static_cast<asUINT>(read);
    return value;
}

asQWORD ParseUIntText(const std::string& text, asUINT base, asUINT* byteCount) {
    std::size_t read = 0;
    const asQWORD value = ParseUInt(text, base, read);
    if (byteCount) *byteCount = static_cast<asUINT>(read);
    return value;
}

double ParseFloatText(const std::string& text, asUINT* byteCount) {
    std::size_t read = 0;
    const double value = ParseFloat(text, read);
    if (byteCount) *byteCount = static_cast<asUINT>(read);
    return value;
}

}  // namespace

void RegisterScriptString(asIScriptEngine* engine) {
    // asOBJ_APP_CLASS_CDAK tells the engine that the C++ type has a constructor, destructor,
    // assignment and copy constructor, as std::string does.
    engine->RegisterObjectType("string", sizeof(std::string), asOBJ_VALUE | asOBJ_APP_CLASS_CDAK);
    // Every string literal in a script is made and released through `constants`.
    engine->RegisterStringFactory("string", &constants);
    engine->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(Construct),
                                    asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f(const string &in)",
                                    asFUNCTION(CopyConstruct), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour("string", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct),
                                    asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "string &opAssign(const string &in)", asFUNCTION(Assign),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "string &opAddAssign(const string &in)", asFUNCTION(AddAssign),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "bool opEquals(const string &in) const", asFUNCTION(Equals),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int opCmp(const string &in) const", asFUNCTION(Compare),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "string opAdd(const string &in) const", asFUNCTION(Add),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "uint length() const", asFUNCTION(Length), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "void resize(uint)", asFUNCTION(Resize), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "bool isEmpty() const", asFUNCTION(IsEmpty), asCALL_CDECL_OBJLAST);
    // The const and non-const forms share ByteAt, which returns a pointer into the string's own
    // bytes that the engine treats as a uint8 reference.
    engine->RegisterObjectMethod("string", "uint8 &opIndex(uint)", asFUNCTION(ByteAt), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "const uint8 &opIndex(uint) const", asFUNCTION(ByteAt),
                                 asCALL_CDECL_OBJLAST);
    // Each call adds opAssign, opAddAssign, opAdd and opAdd_r for one number type.
    RegisterNumber<double>(engine, "double");
    RegisterNumber<float>(engine, "float");
    RegisterNumber<asINT64>(engine, "int64");
    RegisterNumber<asQWORD>(engine, "uint64");
    RegisterNumber<bool>(engine, "bool");
    engine->RegisterObjectMethod("string", "string substr(uint start = 0, int count = -1) const",
                                 asFUNCTION(Substring), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int findFirst(const string &in, uint start = 0) const",
                                 asFUNCTION(FindFirstString), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int findFirstOf(const string &in, uint start = 0) const",
                                 asFUNCTION(FindFirstOfBytes), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int findFirstNotOf(const string &in, uint start = 0) const",
                                 asFUNCTION(FindFirstNotOfBytes), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int findLast(const string &in, int start = -1) const",
                                 asFUNCTION(FindLastString), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int findLastOf(const string &in, int start = -1) const",
                                 asFUNCTION(FindLastOfBytes), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "int findLastNotOf(const string &in, int start = -1) const",
                                 asFUNCTION(FindLastNotOfBytes), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "void insert(uint pos, const string &in other)", asFUNCTION(Insert),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "void erase(uint pos, int count = -1)", asFUNCTION(Erase),
                                 asCALL_CDECL_OBJLAST);
    // The defaults let a script call formatInt(x) with no options and no width, which gives plain
    // decimal text.
    engine->RegisterGlobalFunction("string formatInt(int64 val, const string &in options = \"\", uint width = 0)",
                                   asFUNCTION(FormatIntText), asCALL_CDECL);
    engine->RegisterGlobalFunction("string formatUInt(uint64 val, const string &in options = \"\", uint width = 0)",
                                   asFUNCTION(FormatUIntText), asCALL_CDECL);
    engine->RegisterGlobalFunction(
        "string formatFloat(double val, const string &in options = \"\", uint width = 0, uint precision = 0)",
        asFUNCTION(FormatFloatText), asCALL_CDECL);
    // When a script omits byteCount, ParseIntText still receives an out slot and writes the count
    // into it.
    engine->RegisterGlobalFunction("int64 parseInt(const string &in, uint base = 10, uint &out byteCount = 0)",
                                   asFUNCTION(ParseIntText), asCALL_CDECL);
    engine->RegisterGlobalFunction("uint64 parseUInt(const string &in, uint base = 10, uint &out byteCount = 0)",
                                   asFUNCTION(ParseUIntText), asCALL_CDECL);
    engine->RegisterGlobalFunction("double parseFloat(const string &in, uint &out byteCount = 0)",
                                   asFUNCTION(ParseFloatText), asCALL_CDECL);
}

}  // namespace adv
