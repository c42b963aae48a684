#include "formats/TextConv.h"

#include "formats/ShiftJis.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

// One iconv descriptor per conversion keeps the conversions free of shared state.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` up to the end or to the first sequence the converter refuses, appending to
    // `out` and leaving `in` at that sequence. Returns 0 at the end, else EILSEQ (no such
    // character) or EINVAL (a character cut off by the end of the text).
    int Run(std::string_view& in, std::string& out) {
        // iconv never writes through its input pointer; the cast only meets its signature.
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[256];
        int error = 0;
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, sizeof buffer - dstLeft);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            error = errno == EINVAL ? EINVAL : EILSEQ;
            break;
        }
        in.remove_prefix(in.size() - srcLeft);
        return error;
    }

private:
    iconv_t cd_;
};

// Converts a whole text. A sequence the converter refuses goes to `onBad(rest, cutOff, out)`,
// which appends what stands for it and returns how many bytes of `rest` it covers, or 0 to
// fail the conversion. Without a converter every non-ASCII byte is refused.
template <typename OnBad>
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in, OnBad onBad) {
    Iconv converter(to, from);
    std::string out;
    while (!in.empty()) {
        bool cutOff = false;
        if (converter.ok()) {
            const int error = converter.Run(in, out);
            if (error == 0) break;
            cutOff = error == EINVAL;
        } else if (static_cast<std::uint8_t>(in[0]) < 0x80) {
            out.push_back(in[0]);
            in.remove_prefix(1);
            continue;
        }
        const std::size_t covered = onBad(in, cutOff, out);
        if (covered == 0) return std::nullopt;
        in.remove_prefix(std::min(covered, in.size()));
    }
    return out;
}

std::size_t Refuse(std::string_view, bool, std::string&) { return 0; }

std::size_t Utf8SequenceLength(std::uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    auto onBad = [](std::string_view rest, bool cutOff, std::string& out) -> std::size_t {
        if (cutOff) return rest.size();  // a lead byte at the end: dropped
        out.append("\xEF\xBF\xBD");     // U+FFFD
        // A refused double-byte character goes as one; a byte that cannot be a trail byte
        // (ASCII among them) is read again on its own.
        if (rest.size() >= 2 && IsSjisLeadByte(static_cast<std::uint8_t>(rest[0]))) {
            const auto trail = static_cast<std::uint8_t>(rest[1]);
            if (trail >= 0x80 && trail <= 0xFC) return 2;
        }
        return 1;
    };
    return *Convert("UTF-8", "CP932", sjis, onBad);
}

std::optional<std::string> SjisToUtf8Exact(std::string_view sjis) {
    return Convert("UTF-8", "CP932", sjis, Refuse);
}

std::string Utf8ToSjis(std::string_view utf8) {
    auto onBad = [](std::string_view rest, bool cutOff, std::string& out) -> std::size_t {
        out.push_back('?');
        if (cutOff) return rest.size();
        // The whole sequence of the refused character, but no byte that starts another one.
        const std::size_t length = Utf8SequenceLength(static_cast<std::uint8_t>(rest[0]));
        std::size_t covered = 1;
        while (covered < length && covered < rest.size() &&
               (static_cast<std::uint8_t>(rest[covered]) & 0xC0) == 0x80) {
            ++covered;
        }
        return covered;
    };
    return *Convert("CP932", "UTF-8", utf8, onBad);
}

std::optional<std::string> Utf8ToSjisExact(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, Refuse);
}

char32_t SjisCharToUnicode(unsigned code) {
    std::string in;
    if (code > 0xFF) in.push_back(static_cast<char>((code >> 8) & 0xFF));
    in.push_back(static_cast<char>(code & 0xFF));
    const std::optional<std::string> out = Convert("UTF-32LE", "CP932", in, Refuse);
    if (!out || out->size() != 4) return 0;
    return static_cast<char32_t>(static_cast<std::uint8_t>((*out)[0]) |
                                 static_cast<std::uint8_t>((*out)[1]) << 8 |
                                 static_cast<std::uint8_t>((*out)[2]) << 16 |
                                 static_cast<std::uint8_t>((*out)[3]) << 24);
}
