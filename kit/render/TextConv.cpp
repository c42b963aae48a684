/*
 * Converts text between CP932 Shift-JIS and UTF-8, and single CP932 codes to UTF-32, through
 * iconv. Each character is converted on its own, so a character that cannot be mapped becomes one
 * replacement and the rest of the text still converts.
 */
#include "TextConv.h"

#include <iconv.h>

#include <cerrno>

namespace kit {
namespace {

// Bytes in these two ranges start a two-byte character; every other byte is taken as a character
// of its own.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE); }

// One iconv descriptor per call keeps the conversions free of shared state.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one whole unit (a character); false when the converter cannot map it.
    bool Convert(std::string_view in, std::string& out) {
        // A character whose output does not fit in 16 bytes makes iconv fail, and the call returns
        // false.
        char buf[16];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        // Resets the descriptor's conversion state so that no state is left over from the previous
        // character.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Input that is only partly used counts as a failure.
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
            return false;
        out.append(buf, sizeof buf - dstLeft);
        return true;
    }

private:
    iconv_t cd_;
};

size_t Utf8Length(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    // A continuation byte or an invalid lead byte is taken as one byte, so the loop always moves
    // forward.
    return 1;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    Converter conv("UTF-8", "CP932");
    std::string out;
    for (size_t i = 0; i < sjis.size();) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        size_t len = IsLead(c) ? 2 : 1;
        // A lead byte at the very end is dropped with no replacement.
        if (len == 2 && i + 1 >= sjis.size()) break;  // a cut that would split a character
        // These are the UTF-8 bytes of U+FFFD, the replacement character.
        if (!conv.ok() || !conv.Convert(sjis.substr(i, len), out)) out += "\xEF\xBF\xBD";
        i += len;
    }
    return out;
}

char32_t SjisCharToUnicode(unsigned code) {
    std::string in;
    // A two-byte code gives its high byte first: 0x82A0 is passed as 0x82 then 0xA0.
    if (code > 0xFF) in.push_back(static_cast<char>(code >> 8));
    in.push_back(static_cast<char>(code & 0xFF));
    Converter conv("UTF-32LE", "CP932");
    std::string out;
    // Returns 0 when the conversion fails or gives anything other than exactly one 4-byte code
    // point.
    if (!conv.ok() || !conv.Convert(in, out) || out.size() != 4) return 0;
    return static_cast<char32_t>(static_cast<unsigned char>(out[0]) |
                                 static_cast<unsigned char>(out[1]) << 8 |
                                 static_cast<unsigned char>(out[2]) << 16 |
                                 static_cast<unsigned char>(out[3]) << 24);
}

std::string Utf8ToSjis(std::string_view utf8) {
    Converter conv("CP932", "UTF-8");
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = Utf8Length(static_cast<unsigned char>(utf8[i]));
        // A sequence cut short by the end of the input is passed on with only the bytes that
        // remain.
        if (i + len > utf8.size()) len = utf8.size() - i;
        if (!conv.ok() || !conv.Convert(utf8.substr(i, len), out)) out += '?';
        i += len;
    }
    return out;
}

}  // namespace kit
