#pragma once
// What the game and its compile helper say to each other over their socket. Every message is a
// 32-bit little-endian length and that many bytes of body. A request's body is its kind, the
// processor time the helper may spend on it, and its text: a scene's sections (each a name and a
// text), or one code string compiled against the scene the helper holds. The helper answers a
// request it compiled to its end (with or without errors) with one finished message; a text it
// could not finish ends the helper, which the game sees as the socket's end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adv {

struct ScriptSection {
    std::string name;
    std::string text;
};

enum class CompileRequestKind : std::uint8_t { Scene = 'S', Code = 'C' };

struct CompileRequest {
    CompileRequestKind kind = CompileRequestKind::Scene;
    std::uint32_t budgetMilliseconds = 0;
    std::vector<ScriptSection> sections;  // a scene's
    std::string code;                     // a code string's
};

// A scene's scripts are capped at one MiB; a message of their sections, names and lengths
// included, stays well within this.
constexpr std::uint32_t kMaxCompileMessageBytes = 4u << 20;
constexpr std::size_t kCompileHeaderBytes = 4;
// The body of the helper's answer.
constexpr char kCompileFinished = 'F';

// The text of a request: its kind and what it compiles, with no budget. Two texts are the same
// request exactly when these bytes are equal.
std::string SceneRequestText(const std::vector<ScriptSection>& sections);
std::string CodeRequestText(std::string_view code);
// A whole message (length, kind, budget, the rest of the text) of a request text.
std::string CompileMessage(std::string_view requestText, std::uint32_t budgetMilliseconds);
// The length the message header (its first kCompileHeaderBytes bytes) announces.
std::uint32_t CompileMessageLength(const unsigned char* header);
// Reads a request's body; nullopt when it is not one whole request.
std::optional<CompileRequest> ParseCompileRequest(std::string_view body);

}  // namespace adv
