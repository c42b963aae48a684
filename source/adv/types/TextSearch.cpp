#include "source/adv/types/TextSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace adv {

namespace {

using Index = std::ptrdiff_t;
using Bytes = const unsigned char*;
using ReversedBytes = std::reverse_iterator<Bytes>;

// The start of the maximal suffix of x[0, m) under the byte order or its reverse, less one,
// and that suffix's period.
template <class It>
Index MaximalSuffix(It x, Index m, bool reversedOrder, Index& period) {
    Index start = -1;
    Index j = 0;
    Index k = 1;
    Index p = 1;
    while (j + k < m) {
        const unsigned char a = x[j + k];
        const unsigned char b = x[start + k];
        if (reversedOrder ? a > b : a < b) {
            j += k;
            k = 1;
            p = j - start;
        } else if (a == b) {
            if (k != p) {
                ++k;
            } else {
                j += p;
                k = 1;
            }
        } else {
            start = j;
            j = start + 1;
            k = p = 1;
        }
    }
    period = p;
    return start;
}

// The first position from j on (up to `last`) where a match could begin as far as the byte
// after the cut can tell: memchr passes over the text many bytes a step, where the two-way
// search would move one position a mismatch. A forward search only; -1 when there is none.
template <class It>
Index SkipToByte(It y, Index j, Index last, It x, Index cut) {
    if constexpr (std::is_pointer_v<It>) {
        // Only a byte that differs is worth a call: a common byte is met again at once.
        if (y[j + cut + 1] == x[cut + 1]) return j;
        const void* found = std::memchr(y + j + cut + 1, x[cut + 1], static_cast<std::size_t>(last - j + 1));
        return found ? static_cast<Index>(static_cast<It>(found) - y) - cut - 1 : -1;
    } else {
        return j;
    }
}

// The two-way search (Crochemore and Perrin): the needle x[0, m) is cut at a critical
// position, its right part is matched forwards and its left part backwards, and a mismatch
// moves on by what the part already matched allows; no byte of y[0, n) is compared more than
// twice besides what memchr passes over once, and nothing is allocated. Where x first begins
// in y, or -1. 0 < m <= n.
template <class It>
Index TwoWay(It y, Index n, It x, Index m) {
    Index p = 0;
    Index q = 0;
    const Index byOrder = MaximalSuffix(x, m, false, p);
    const Index byReverse = MaximalSuffix(x, m, true, q);
    const Index cut = std::max(byOrder, byReverse);  // the left part is x[0, cut]
    Index period = byOrder > byReverse ? p : q;
    if (std::equal(x, x + (cut + 1), x + period)) {
        // The needle has the period: what one match leaves matched is remembered.
        Index j = 0;
        Index memory = -1;
        while (j <= n - m) {
            // With nothing remembered, a match needs the byte after the cut where it stands.
            if (memory < 0 && (j = SkipToByte(y, j, n - m, x, cut)) < 0) return -1;
            Index i = std::max(cut, memory) + 1;
            while (i < m && x[i] == y[i + j]) ++i;
            if (i >= m) {
                i = cut;
                while (i > memory && x[i] == y[i + j]) --i;
                if (i <= memory) return j;
                j += period;
                memory = m - period - 1;
            } else {
                j += i - cut;
                memory = -1;
            }
        }
        return -1;
    }
    period = std::max(cut + 1, m - cut - 1) + 1;
    Index j = 0;
    while (j <= n - m) {
        if ((j = SkipToByte(y, j, n - m, x, cut)) < 0) return -1;
        Index i = cut + 1;
        while (i < m && x[i] == y[i + j]) ++i;
        if (i >= m) {
            i = cut;
            while (i >= 0 && x[i] == y[i + j]) --i;
            if (i < 0) return j;
            j += period;
        } else {
            j += i - cut;
        }
    }
    return -1;
}

Bytes BytesOf(std::string_view text) { return reinterpret_cast<Bytes>(text.data()); }

// Which of the 256 byte values a set holds: one look-up a byte, however long the set.
class ByteSet {
public:
    explicit ByteSet(std::string_view bytes) {
        for (const char c : bytes) has_[static_cast<unsigned char>(c)] = true;
    }
    bool Has(char c) const { return has_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> has_{};
};

}  // namespace

std::size_t FindFirst(std::string_view text, std::string_view needle, std::size_t from) {
    if (from > text.size() || needle.size() > text.size() - from) return kNotFound;
    if (needle.empty()) return from;
    const std::string_view rest = text.substr(from);
    if (needle.size() == 1) {
        const void* at = std::memchr(rest.data(), needle[0], rest.size());
        return at ? from + static_cast<std::size_t>(static_cast<const char*>(at) - rest.data()) : kNotFound;
    }
    const Index at = TwoWay(BytesOf(rest), static_cast<Index>(rest.size()), BytesOf(needle),
                            static_cast<Index>(needle.size()));
    return at < 0 ? kNotFound : from + static_cast<std::size_t>(at);
}

std::size_t FindLast(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.size() > text.size()) return kNotFound;
    const std::size_t last = std::min(from, text.size() - needle.size());
    if (needle.empty()) return last;
    // The first match of the reversed needle in the reversed text that ends where the last
    // candidate would.
    const std::size_t end = last + needle.size();
    const Index at = TwoWay(ReversedBytes(BytesOf(text) + end), static_cast<Index>(end),
                            ReversedBytes(BytesOf(needle) + needle.size()), static_cast<Index>(needle.size()));
    return at < 0 ? kNotFound : last - static_cast<std::size_t>(at);
}

std::size_t FindFirstOf(std::string_view text, std::string_view bytes, std::size_t from, bool in) {
    const ByteSet set(bytes);
    for (std::size_t i = from; i < text.size(); ++i) {
        if (set.Has(text[i]) == in) return i;
    }
    return kNotFound;
}

std::size_t FindLastOf(std::string_view text, std::string_view bytes, std::size_t from, bool in) {
    if (text.empty()) return kNotFound;
    const ByteSet set(bytes);
    for (std::size_t i = std::min(from, text.size() - 1) + 1; i-- > 0;) {
        if (set.Has(text[i]) == in) return i;
    }
    return kNotFound;
}

}  // namespace adv
