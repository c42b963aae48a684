#pragma once
// Numbers as script strings write them, and script strings read as numbers: what a string
// becomes when a number is assigned or added to it, formatInt, formatUInt and formatFloat, and
// parseInt, parseUInt and parseFloat. Each takes time linear in what it reads or writes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace adv {

// A number as a string shows it: six significant digits for a real number, as printf's %g.
std::string NumberText(double value);
std::string NumberText(std::int64_t value);
std::string NumberText(std::uint64_t value);
std::string NumberText(bool value);

// A number laid out by the options of the script's format functions: 'l' left-justifies,
// '0' pads with zeroes, '+' and ' ' say how a positive number is signed, 'h' and 'H' write an
// integer in hexadecimal, 'e' and 'E' a real number with an exponent; other characters are
// ignored. At least `width` bytes, and `precision` digits after the point of a real number.
std::string FormatInt(std::int64_t value, std::string_view options, std::size_t width);
std::string FormatUInt(std::uint64_t value, std::string_view options, std::size_t width);
std::string FormatFloat(double value, std::string_view options, std::size_t width, std::size_t precision);
// No more than the length of what the format functions write for that width and precision.
std::size_t FormattedLengthBound(std::size_t width, std::size_t precision);

// The integer at the start of `text` in base 10 or 16 (any other base reads nothing), with a
// sign for ParseInt, wrapping around past the type's range; `read` is set to the bytes taken.
std::int64_t ParseInt(std::string_view text, unsigned base, std::size_t& read);
std::uint64_t ParseUInt(std::string_view text, unsigned base, std::size_t& read);
// The real number at the start of `text`, as strtod reads it, blanks before it included; a
// zero byte ends the text.
double ParseFloat(const std::string& text, std::size_t& read);

}  // namespace adv
