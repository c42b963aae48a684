#include "source/adv/types/ScriptStringUtils.h"

#include "source/adv/types/ScriptStringRoom.h"
#include "source/adv/types/TextSearch.h"

#include <angelscript.h>
#include <angelscript/scriptarray.h>

#include <limits>
#include <string>
#include <string_view>

// As in ScriptString.cpp, the strings may sit at 4-byte alignment, and the sanitizer build
// leaves this file's alignment unchecked.

namespace adv {

using namespace AngelScript;

namespace {

// The heap bytes a part of this length takes beyond its string, which holds short ones itself.
std::size_t PartHeapBytes(std::size_t length) {
    static const std::size_t inside = std::string().capacity();
    return length > inside ? length + 1 : 0;
}

// Calls `part(start, length)` for each part of `text` between the delimiters, in order.
template <class Part>
void ForEachPart(std::string_view text, std::string_view delimiter, Part part) {
    std::size_t start = 0;
    // An empty delimiter is never found: the whole text is the one part.
    while (!delimiter.empty()) {
        const std::size_t at = FindFirst(text, delimiter, start);
        if (at == kNotFound) break;
        part(start, at - start);
        start = at + delimiter.size();
    }
    part(start, text.size() - start);
}

CScriptArray* Split(const std::string& delimiter, const std::string& self) {
    std::size_t parts = 0;
    std::size_t heapBytes = 0;
    ForEachPart(self, delimiter, [&](std::size_t, std::size_t length) {
        ++parts;
        heapBytes += PartHeapBytes(length);
    });
    // Each part is a string in the array's buffer, which is the script engine's memory, after
    // a count smaller than one.
    const std::size_t arrayBytes = (parts + 1) * sizeof(std::string);
    asIScriptContext* context = asGetActiveContext();
    if (!context || parts > std::numeric_limits<asUINT>::max() ||
        !RoomToMake("split", arrayBytes + heapBytes, arrayBytes)) {
        return nullptr;
    }
    CScriptArray* array =
        CScriptArray::Create(context->GetEngine()->GetTypeInfoByDecl("array<string>"), static_cast<asUINT>(parts));
    // An array refused its buffer has raised an out-of-memory exception and holds nothing.
    if (!array || context->GetState() == asEXECUTION_EXCEPTION) {
        if (array) array->Release();
        return nullptr;
    }
    asUINT index = 0;
    ForEachPart(self, delimiter, [&](std::size_t start, std::size_t length) {
        static_cast<std::string*>(array->At(index++))->assign(self, start, length);
    });
    return array;
}

std::string Join(const CScriptArray& parts, const std::string& delimiter) {
    const asUINT count = parts.GetSize();
    if (count == 0) return {};
    // The delimiter may be repeated past what a size can count: the count stops at the largest.
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    const std::size_t gaps = count - 1;
    std::size_t length = delimiter.empty() || gaps <= most / delimiter.size() ? gaps * delimiter.size() : most;
    for (asUINT i = 0; i < count; ++i) {
        const std::size_t size = static_cast<const std::string*>(parts.At(i))->size();
        length = length <= most - size ? length + size : most;
    }
    if (!RoomToMake("join", length)) return {};
    std::string joined;
    joined.reserve(length);
    for (asUINT i = 0; i < count; ++i) {
        if (i > 0) joined += delimiter;
        joined += *static_cast<const std::string*>(parts.At(i));
    }
    return joined;
}

}  // namespace

void RegisterScriptStringUtils(asIScriptEngine* engine) {
    engine->RegisterObjectMethod("string", "array<string>@ split(const string &in) const", asFUNCTION(Split),
                                 asCALL_CDECL_OBJLAST);
    engine->RegisterGlobalFunction("string join(const array<string> &in, const string &in)", asFUNCTION(Join),
                                   asCALL_CDECL);
}

}  // namespace adv
