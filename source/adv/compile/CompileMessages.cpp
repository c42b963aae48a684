/*
 * Encodes the game's requests to the compile helper and decodes them on the helper's side. Numbers
 * go four bytes low byte first, and a text goes as its length then its bytes. CompileMessage slips
 * the budget in after a request text's kind byte, so the body ParseCompileRequest reads is kind,
 * budget, then the rest. BodyReader checks each take against what is left, so a short or padded
 * body yields nullopt instead of a read past its end.
 */
#include "source/adv/compile/CompileMessages.h"

namespace adv {

namespace {

// Low byte first: 0x01020304 goes out as the bytes 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Takes bytes off the front of a body; every take is checked against what is left.
class BodyReader {
public:
    explicit BodyReader(std::string_view body) : rest_(body) {}

    bool U8(std::uint8_t& value) {
        if (rest_.empty()) return false;
        value = static_cast<std::uint8_t>(rest_[0]);
        rest_.remove_prefix(1);
        return true;
    }
    bool U32(std::uint32_t& value) {
        if (rest_.size() < 4) return false;
        value = 0;
        // Walks the four bytes from the last to the first, so the first byte lands lowest: 04 03
        // 02 01 gives 0x01020304, matching PutU32.
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(rest_[static_cast<std::size_t>(i)]);
        rest_.remove_prefix(4);
        return true;
    }
    bool Text(std::string& text) {
        std::uint32_t length = 0;
        // The length is checked against what is left after its own four bytes were taken.
        if (!U32(length) || length > rest_.size()) return false;
        text.assign(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }
    std::size_t Left() const { return rest_.size(); }

private:
    std::string_view rest_;
};

}  // namespace

std::string SceneRequestText(const std::vector<ScriptSection>& sections) {
    std::string text(1, static_cast<char>(CompileRequestKind::Scene));
    PutU32(text, static_cast<std::uint32_t>(sections.size()));
    for (const ScriptSection& section : sections) {
        PutText(text, section.name);
        PutText(text, section.text);
    }
    return text;
}

std::string CodeRequestText(std::string_view code) {
    std::string text(1, static_cast<char>(CompileRequestKind::Code));
    PutText(text, code);
    return text;
}

std::string CompileMessage(std::string_view requestText, std::uint32_t budgetMilliseconds) {
    std::string message;
    message.reserve(kCompileHeaderBytes + 4 + requestText.size());
    // The header counts the body, which is the request text plus four budget bytes. A code request
    // for "x" is 'C', 01 00 00 00, 'x' (six bytes), so the header says 10.
    PutU32(message, static_cast<std::uint32_t>(requestText.size() + 4));
    // The kind byte goes before the budget, the order ParseCompileRequest reads them in.
    if (!requestText.empty()) message.push_back(requestText[0]);
    PutU32(message, budgetMilliseconds);
    if (!requestText.empty()) message.append(requestText.substr(1));
    return message;
}

std::uint32_t CompileMessageLength(const unsigned char* header) {
    return static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
           static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
}

std::optional<CompileRequest> ParseCompileRequest(std::string_view body) {
    BodyReader reader(body);
    CompileRequest request;
    std::uint8_t kind = 0;
    if (!reader.U8(kind) || !reader.U32(request.budgetMilliseconds)) return std::nullopt;
    if (kind == static_cast<std::uint8_t>(CompileRequestKind::Scene)) {
        request.kind = CompileRequestKind::Scene;
        std::uint32_t count = 0;
        if (!reader.U32(count)) return std::nullopt;
        // Each section takes at least its two lengths: a count past that is a lie.
        if (count > reader.Left() / 8) return std::nullopt;
        // Because the count was bounded above, this resize never makes more sections than the
        // remaining bytes could fill.
        request.sections.resize(count);
        for (ScriptSection& section : request.sections) {
            if (!reader.Text(section.name) || !reader.Text(section.text)) return std::nullopt;
        }
    } else if (kind == static_cast<std::uint8_t>(CompileRequestKind::Code)) {
        request.kind = CompileRequestKind::Code;
        if (!reader.Text(request.code)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Bytes left after a whole request fail it: the body must be exactly one request.
    if (!reader.AtEnd()) return std::nullopt;
    return request;
}

}  // namespace adv
