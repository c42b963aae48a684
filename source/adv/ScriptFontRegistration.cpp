// The registration of the three font types on a new engine.

#include "source/adv/ScriptFont.h"
#include "source/adv/types/ScriptStringOut.h"
#include "source/adv/types/ScriptStrings.h"

#include <angelscript.h>

#include <cstddef>
#include <string>

namespace adv {

using namespace AngelScript;

namespace {

// The object a generic call was made on, cast to T; right only when T is the type the function was
// registered on.
template <class T>
T* Self(asIScriptGeneric* gen) {
    return static_cast<T*>(gen->GetObject());
}

// The new object's count starts at 1, which is the reference the factory hands to the script.
template <class T>
void MakeDefault(asIScriptGeneric* gen) {
    gen->SetReturnAddress(new T());
}

// The copy factory goes through the copy constructor, so the new object has a fresh count of 1
// rather than the argument's; a copied font sprite also shares the argument's cached font and
// glyph sprite.
template <class T>
void MakeCopy(asIScriptGeneric* gen) {
    gen->SetReturnAddress(new T(*static_cast<const T*>(gen->GetArgObject(0))));
}

// opAssign hands back the object itself after Assign, which does nothing when an object is
// assigned to itself.
template <class T>
void AssignFrom(asIScriptGeneric* gen) {
    gen->SetReturnAddress(&Self<T>(gen)->Assign(*static_cast<const T*>(gen->GetArgObject(0))));
}

// The name is a std::string, which the engine cannot reach by offset as it does the plain fields,
// so it crosses through a copied script string.
void SetFontName(asIScriptGeneric* gen) { Self<ScriptFont>(gen)->name = CopyScriptString(gen->GetArgAddress(0)); }
// The getter fills the string &out argument rather than returning a string.
void GetFontName(asIScriptGeneric* gen) { WriteScriptString(gen, 0, Self<ScriptFont>(gen)->name); }

template <class T>
void SetMessage(asIScriptGeneric* gen) {
    Self<T>(gen)->message = CopyScriptString(gen->GetArgAddress(0));
}

template <class T>
void GetMessage(asIScriptGeneric* gen) {
    WriteScriptString(gen, 0, Self<T>(gen)->message);
}

void RequestDraw(asIScriptGeneric* gen) { Self<ScriptFontSprite>(gen)->RequestDraw(); }
void CancelDraw(asIScriptGeneric* gen) { Self<ScriptFontSprite>(gen)->CancelDraw(); }

// A refusal becomes a script exception on the active context; with no active context it passes
// unreported, and the sprite is left with neither font nor glyph sprite.
void Init(asIScriptGeneric* gen) {
    const auto& font = *static_cast<const ScriptFont*>(gen->GetArgObject(0));
    const std::size_t refused =
        Self<ScriptFontSprite>(gen)->Init(font, *static_cast<const ScriptFontMessage*>(gen->GetArgObject(1)));
    if (refused == 0) return;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // The refused bytes are rounded up to whole MiB: one byte past 3 MiB reads as 4 MiB, and any
    // refusal reads as at least 1.
    const std::string message = "The font sprite's glyph sheets (" + std::to_string((refused + kMiB - 1) / kMiB) +
                                " MiB at size " + std::to_string(font.size) + ") would take the scene past its memory";
    if (asIScriptContext* context = asGetActiveContext()) context->SetException(message.c_str());
}

// The shared shape of the three types: factories, assignment and reference counting. Plain
// reference types: they hold no script references, so each is freed at its last release.
template <class T>
void RegisterCountedType(asIScriptEngine* engine, const char* name) {
    const std::string type = name;
    // A reference type of size 0: scripts make these only through the factories below and hold
    // them by handle.
    engine->RegisterObjectType(name, 0, asOBJ_REF);
    engine->RegisterObjectBehaviour(name, asBEHAVE_FACTORY, (type + "@ f()").c_str(), asFUNCTION(MakeDefault<T>),
                                    asCALL_GENERIC);
    engine->RegisterObjectBehaviour(name, asBEHAVE_FACTORY, (type + "@ f(const " + type + " &in)").c_str(),
                                    asFUNCTION(MakeCopy<T>), asCALL_GENERIC);
    engine->RegisterObjectMethod(name, (type + "& opAssign(const " + type + " &in)").c_str(),
                                 asFUNCTION(AssignFrom<T>), asCALL_GENERIC);
    engine->RegisterObjectBehaviour(name, asBEHAVE_ADDREF, "void f()", asMETHOD(T, AddRef), asCALL_THISCALL);
    // Release deletes the object through its private destructor once the count falls to 0; for a
    // font sprite that also releases its cached kit objects.
    engine->RegisterObjectBehaviour(name, asBEHAVE_RELEASE, "void f()", asMETHOD(T, Release), asCALL_THISCALL);
}

}  // namespace

void RegisterFontTypes(asIScriptEngine* engine) {
    // The engine reaches the fields by offset; the classes are not standard-layout because of
    // their strings, which the offsets do not cross.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    RegisterCountedType<ScriptFont>(engine, "font");
    engine->RegisterObjectMethod("font", "void SetFontName(const string &in)", asFUNCTION(SetFontName),
                                 asCALL_GENERIC);
    engine->RegisterObjectMethod("font", "void GetFontName(string &out)", asFUNCTION(GetFontName), asCALL_GENERIC);
    // Plain fields are bound by offset, so scripts read and write them in place, with no call.
    engine->RegisterObjectProperty("font", "int size", offsetof(ScriptFont, size));
    engine->RegisterObjectProperty("font", "bool is_bold", offsetof(ScriptFont, is_bold));
    engine->RegisterObjectProperty("font", "bool is_italic", offsetof(ScriptFont, is_italic));

    RegisterCountedType<ScriptFontMessage>(engine, "font_message");
    engine->RegisterObjectMethod("font_message", "void SetMessage(const string &in)",
                                 asFUNCTION(SetMessage<ScriptFontMessage>), asCALL_GENERIC);
    engine->RegisterObjectMethod("font_message", "void GetMessage(string &out)",
                                 asFUNCTION(GetMessage<ScriptFontMessage>), asCALL_GENERIC);
    engine->RegisterObjectProperty("font_message", "bool is_alpha", offsetof(ScriptFontMessage, is_alpha));
    engine->RegisterObjectProperty("font_message", "bool is_zsort", offsetof(ScriptFontMessage, is_zsort));
    engine->RegisterObjectProperty("font_message", "bool is_antialias", offsetof(ScriptFontMessage, is_antialias));

    RegisterCountedType<ScriptFontSprite>(engine, "font_sprite");
    engine->RegisterObjectMethod("font_sprite", "void SetMessage(const string &in)",
                                 asFUNCTION(SetMessage<ScriptFontSprite>), asCALL_GENERIC);
    engine->RegisterObjectMethod("font_sprite", "void GetMessage(string &out)",
                                 asFUNCTION(GetMessage<ScriptFontSprite>), asCALL_GENERIC);
    // RequestDraw and CancelDraw are the only way scripts reach the draw flag, which is not
    // registered as a property.
    engine->RegisterObjectMethod("font_sprite", "void RequestDraw()", asFUNCTION(RequestDraw), asCALL_GENERIC);
    engine->RegisterObjectMethod("font_sprite", "void CancelDraw()", asFUNCTION(CancelDraw), asCALL_GENERIC);
    engine->RegisterObjectMethod("font_sprite", "void Init(const font &in, const font_message &in)", asFUNCTION(Init),
                                 asCALL_GENERIC);
    // Below 0 the whole message is drawn; otherwise DrawnText cuts it to this many bytes.
    engine->RegisterObjectProperty("font_sprite", "int draw_len", offsetof(ScriptFontSprite, draw_len));
    // The rect type named here must already be registered on the engine for this property to
    // register.
    engine->RegisterObjectProperty("font_sprite", "rect   dst", offsetof(ScriptFontSprite, dst));
    engine->RegisterObjectProperty("font_sprite", "float  dst_z", offsetof(ScriptFontSprite, dst_z));
    engine->RegisterObjectProperty("font_sprite", "uint    color", offsetof(ScriptFontSprite, color));
#pragma GCC diagnostic pop
}

}  // namespace adv
