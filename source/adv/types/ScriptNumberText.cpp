/*
 * Turns numbers into the text that script strings show, and reads that text back as numbers. The
 * format functions read the options into a Layout, build a printf conversion that carries no
 * width, print into an exactly sized string, and then widen the result with Padded. FormatFloat
 * caps the precision it passes to printf and inserts the missing zeros itself. Integers are parsed
 * by hand, wrapping modulo 2^64, and real numbers are parsed with strtod.
 */
#include "source/adv/types/ScriptNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace adv {

namespace {

// The exact decimal expansion of a double has at most 1074 digits after the point, and at
// most 767 significant ones: past this many, every digit printf writes is a zero.
constexpr std::size_t kExactDigits = 1100;

// A real number's sign, the digits before its point (309 at most), the point and an exponent.
constexpr std::size_t kLongestWithoutFraction = 400;

// Flags read from a script's options string. After ReadOptions runs, hex and exponent are set when
// either case of their letter was given, and the upper flags are set only when the capital letter
// came without the small one.
struct Layout {
    bool left = false;
    bool zeros = false;
    bool plus = false;
    bool space = false;
    bool hex = false;
    bool upperHex = false;
    bool exponent = false;
    bool upperExponent = false;
};

// The small letter wins over the capital one when a script gives both.
Layout ReadOptions(std::string_view options) {
    Layout layout;
    bool smallHex = false;
    bool smallExponent = false;
    for (const char c : options) {
        switch (c) {
        case 'l': layout.left = true; break;
        case '0': layout.zeros = true; break;
        case '+': layout.plus = true; break;
        case ' ': layout.space = true; break;
        case 'h': smallHex = true; break;
        case 'H': layout.upperHex = true; break;
        case 'e': smallExponent = true; break;
        case 'E': layout.upperExponent = true; break;
        default: break;
        }
    }
    // For example, "hH" gives hex with upperHex cleared, so the digits are written in small
    // letters.
    layout.hex = smallHex || layout.upperHex;
    layout.upperHex = layout.upperHex && !smallHex;
    layout.exponent = smallExponent || layout.upperExponent;
    layout.upperExponent = layout.upperExponent && !smallExponent;
    return layout;
}

// A printf conversion without a width: "%", the sign flag, then `conversion` ("lld", ".*f").
std::string Conversion(const Layout& layout, const char* conversion) {
    // At most one sign flag is written: '+' wins over ' '.
    std::string format = "%";
    if (layout.plus) {
        format += '+';
    } else if (layout.space) {
        format += ' ';
    }
    return format + conversion;
}

template <class... Args>
std::string Printed(const std::string& format, Args... args) {
    // The first call only measures the text. The second writes that many bytes plus printf's
    // terminating zero. A length of zero or an error yields an empty string.
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), args...);
    return text;
}

// Widens `text` to `width` bytes as printf's width does: blanks after it when left-justified,
// zeroes after its sign when asked for and it is a number, else blanks before it.
std::string Padded(std::string text, std::size_t width, const Layout& layout, bool number) {
    if (text.size() >= width) return text;
    const std::size_t fill = width - text.size();
    if (layout.left) {
        text.append(fill, ' ');
    } else if (layout.zeros && number) {
        // A leading blank counts as a sign because the ' ' option prints one. For example, "-42"
        // with '0' at width 6 becomes "-00042".
        const bool hasSign = !text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ');
        text.insert(hasSign ? 1 : 0, fill, '0');
    } else {
        text.insert(0, fill, ' ');
    }
    return text;
}

// Letters count as digits only in base 16.
int DigitValue(char c, unsigned base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base != 16) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Advances `at` past every digit it reads. The unsigned arithmetic wraps on overflow, so reading
// past 2^64 keeps only the low bits.
std::uint64_t ReadDigits(std::string_view text, unsigned base, std::size_t& at) {
    std::uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0) break;
        value = value * base + static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace

// Six significant digits: 1234567.0 becomes "1.23457e+06".
std::string NumberText(double value) { return Printed(std::string("%g"), value); }

std::string NumberText(std::int64_t value) { return std::to_string(value); }

std::string NumberText(std::uint64_t value) { return std::to_string(value); }

std::string NumberText(bool value) { return value ? "true" : "false"; }

std::string FormatInt(std::int64_t value, std::string_view options, std::size_t width) {
    const Layout layout = ReadOptions(options);
    // A negative value is written as its two's-complement bits: -1 with "h" gives
    // "ffffffffffffffff".
    if (layout.hex) return FormatUInt(static_cast<std::uint64_t>(value), options, width);
    return Padded(Printed(Conversion(layout, "lld"), static_cast<long long>(value)), width, layout, true);
}

std::string FormatUInt(std::uint64_t value, std::string_view options, std::size_t width) {
    const Layout layout = ReadOptions(options);
    // No sign flag is written here, so '+' and ' ' have no effect on unsigned numbers.
    const char* conversion = layout.hex ? (layout.upperHex ? "%llX" : "%llx") : "%llu";
    return Padded(Printed(std::string(conversion), static_cast<unsigned long long>(value)), width, layout, true);
}

std::string FormatFloat(double value, std::string_view options, std::size_t width, std::size_t precision) {
    const Layout layout = ReadOptions(options);
    const char* conversion = layout.exponent ? (layout.upperExponent ? ".*E" : ".*e") : ".*f";
    // Printf is asked for at most kExactDigits digits, which keeps the int cast in range and the
    // snprintf work bounded. For a larger precision the zeros beyond that point are inserted by
    // hand: before the 'e' or 'E' with an exponent, or at the end otherwise.
    const std::size_t printed = std::min(precision, kExactDigits);
    std::string text = Printed(Conversion(layout, conversion), static_cast<int>(printed), value);
    // Infinity and NaN have no digits to extend and are padded with blanks even when '0' is given.
    const bool finite = std::isfinite(value);
    if (finite && precision > printed) {
        text.insert(layout.exponent ? text.find_first_of("eE") : text.size(), precision - printed, '0');
    }
    return Padded(std::move(text), width, layout, finite);
}

std::size_t FormattedLengthBound(std::size_t width, std::size_t precision) {
    // Integers pass a precision of 0, so their bound is the larger of the width and
    // kLongestWithoutFraction.
    return std::max(width, precision + kLongestWithoutFraction);
}

std::int64_t ParseInt(std::string_view text, unsigned base, std::size_t& read) {
    read = 0;
    if (base != 10 && base != 16) return 0;
    const bool negative = !text.empty() && text[0] == '-';
    // A leading sign is counted in `read` before the digits.
    if (negative || (!text.empty() && text[0] == '+')) read = 1;
    const std::uint64_t magnitude = ReadDigits(text, base, read);
    // The negation is done in unsigned arithmetic and then reinterpreted: "-5" gives 2^64 - 5,
    // which becomes -5.
    return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

std::uint64_t ParseUInt(std::string_view text, unsigned base, std::size_t& read) {
    read = 0;
    if (base != 10 && base != 16) return 0;
    return ReadDigits(text, base, read);
}

double ParseFloat(const std::string& text, std::size_t& read) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // When strtod reads nothing it sets `end` to the start of the text, so `read` is 0.
    read = static_cast<std::size_t>(end - text.c_str());
    return value;
}

}  // namespace adv
