/*
 * Converts and cuts Shift-JIS text. SjisToUtf8 runs the bytes through iconv's CP932 converter into
 * a 256-byte buffer, appending each filled part. CutSjis walks whole characters from the start
 * with IsSjisLeadByte.
 */
#include "editor/src/SjisText.h"

#include <cerrno>
#include <iconv.h>

namespace editor {

bool IsSjisLeadByte(unsigned char byte) {
    // The two lead-byte ranges are 0x81 to 0x9F and 0xE0 to 0xFE; any other byte is a whole
    // character by itself.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE);
}

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the converter only ASCII can be shown faithfully.
        for (char c : sjis) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    // iconv takes a non-const input pointer, so the view is copied into a string it may advance
    // through.
    std::string in(sjis);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) break;
        // E2BIG only means the buffer filled; its bytes were appended above, so the loop converts
        // the rest.
        if (errno == E2BIG) continue;
        if (errno == EINVAL) break;  // a lone lead byte at the end: dropped
        out.push_back('?');          // EILSEQ: skip the byte that forms no character
        ++inPtr;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

std::string_view CutSjis(std::string_view sjis, std::size_t maxBytes) {
    if (sjis.size() <= maxBytes) return sjis;
    std::size_t end = 0;
    while (end < maxBytes) {
        std::size_t width = IsSjisLeadByte(static_cast<unsigned char>(sjis[end])) ? 2 : 1;
        // A two-byte character that would cross the limit is left out whole; for example, "a"
        // followed by a lead and a trail byte, with maxBytes 2, gives just "a".
        if (end + width > maxBytes) break;
        end += width;
    }
    return sjis.substr(0, end);
}

}  // namespace editor
