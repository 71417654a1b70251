#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>

#include <Platform/Foundation/LocalizedStandardComparison.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>
#include <unordered_set>
#include <utility>

namespace CapabilityFront::FolderNameSimilarity {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

// Eight bytes at a time: names are short and nearly always ASCII, so these tests run for every pair.
static_assert(std::endian::native == std::endian::little, "words are read and written in little-endian order");
constexpr std::uint64_t everyByte = 0x0101010101010101ULL;
constexpr std::uint64_t highBits = 0x8080808080808080ULL;

/// `width` (1, 4 or 8) bytes of `text` from `offset`, in the low bytes of a word.
template <std::size_t width> std::uint64_t word(std::string_view text, std::size_t offset) {
    std::uint64_t value = 0;
    std::memcpy(&value, text.data() + offset, width);
    return value;
}

/// Calls `visit(offset, value, width)` on words that together cover `text`: 8-byte words, the last overlapping the
/// one before; for shorter texts two overlapping 4-byte words, or single bytes. Overlaps visit bytes twice, which
/// neither the tests nor the lowercasing mind.
template <typename Visit> void forEachWord(std::string_view text, Visit visit) {
    const std::size_t size = text.size();
    if (size >= 8) {
        for (std::size_t offset = 0; offset + 8 <= size; offset += 8) {
            visit(offset, word<8>(text, offset), std::size_t{8});
        }
        if (size % 8 != 0) {
            visit(size - 8, word<8>(text, size - 8), std::size_t{8});
        }
    } else if (size >= 4) {
        visit(0, word<4>(text, 0), std::size_t{4});
        visit(size - 4, word<4>(text, size - 4), std::size_t{4});
    } else {
        for (std::size_t offset = 0; offset < size; ++offset) {
            visit(offset, word<1>(text, offset), std::size_t{1});
        }
    }
}

/// Whether a byte of `value` is a carriage return.
bool holdsCarriageReturn(std::uint64_t value) {
    const std::uint64_t x = value ^ (everyByte * '\r');
    return ((x - everyByte) & ~x & highBits) != 0;
}

/// ASCII letters of `value` lowercased; every byte must be below 0x80.
std::uint64_t asciiLowercased(std::uint64_t value) {
    const std::uint64_t fromA = value + everyByte * (0x80 - 'A');
    const std::uint64_t pastZ = value + everyByte * (0x80 - 'Z' - 1);
    return value | ((fromA & ~pastZ & highBits) >> 2);
}

/// ASCII without "\r\n": every byte is one character, so the texts are compared byte by byte.
bool isPlainASCII(std::string_view text) {
    std::uint64_t bits = 0;
    bool carriageReturn = false;
    forEachWord(text, [&](std::size_t, std::uint64_t value, std::size_t) {
        bits |= value;
        carriageReturn = carriageReturn || holdsCarriageReturn(value);
    });
    return (bits & highBits) == 0 && (!carriageReturn || text.find("\r\n") == std::string_view::npos);
}

/// The bit of each byte value: letters of either case and digits a bit each, the rest shared. Texts whose sets differ
/// in k bits of one side are at least k edits apart: an edit removes at most one character of either side, and equal
/// characters share a bit. A text whose bytes all occur in another has a set inside the other's.
constexpr std::array<std::uint64_t, 256> byteBits = [] {
    std::array<std::uint64_t, 256> bits{};
    for (unsigned byte = 0; byte < bits.size(); ++byte) {
        const unsigned letter = byte | 0x20U;
        const unsigned slot = letter >= 'a' && letter <= 'z' ? letter - 'a'
                              : byte >= '0' && byte <= '9'   ? 26 + (byte - '0')
                                                             : 36 + byte % 28;
        bits[byte] = std::uint64_t{1} << slot;
    }
    return bits;
}();

/// The union of `byteBits` over the bytes of `text`.
std::uint64_t byteSet(std::string_view text) {
    std::uint64_t set = 0;
    for (const char c : text) {
        set |= byteBits[static_cast<unsigned char>(c)];
    }
    return set;
}

/// The bit of one character: its byte's for a single byte, else a mix of its bytes, so that equal characters share
/// it whether their texts are plain or not.
std::uint64_t characterBit(std::string_view cluster) {
    const auto front = static_cast<unsigned char>(cluster.front());
    const auto back = static_cast<unsigned char>(cluster.back());
    if (cluster.size() == 1) {
        return byteBits[front];
    }
    return std::uint64_t{1} << ((front * 31U + back * 7U + cluster.size()) & 63);
}

/// Whether more than `count` bits of `set` are set; clearing the lowest ones is cheaper than a portable popcount.
bool moreBitsThan(std::uint64_t set, std::size_t count) {
    for (std::size_t i = 0; i < count && set != 0; ++i) {
        set &= set - 1;
    }
    return set != 0;
}

/// The characters of a folded text: its bytes, or its grapheme clusters when it is not plain ASCII.
class Characters {
public:
    Characters() = default;
    explicit Characters(std::string_view text) { assign(text); }
    void assign(std::string_view text) {
        text_ = text;
        plain_ = isPlainASCII(text);
        bytes_ = byteSet(text);
        characters_ = bytes_;
        clusters_.clear();
        if (!plain_) {
            if (!splitBelowCombiningMarks()) {
                clusters_ = Unicode::graphemes(text);
            }
            characters_ = 0;
            for (const std::string_view cluster : clusters_) {
                characters_ |= characterBit(cluster);
            }
        }
    }
    [[nodiscard]] bool plain() const { return plain_; }
    [[nodiscard]] std::size_t count() const { return plain_ ? text_.size() : clusters_.size(); }
    [[nodiscard]] std::string_view text() const { return text_; }
    [[nodiscard]] std::span<const std::string_view> clusters() const { return clusters_; }
    /// `byteSet` of the text.
    [[nodiscard]] std::uint64_t bytes() const { return bytes_; }
    /// The union of `characterBit` over the characters.
    [[nodiscard]] std::uint64_t characters() const { return characters_; }

private:
    /// Below U+0300 no scalar joins its neighbours (CR LF aside), so each is a cluster of its own and the text needs
    /// no segmentation; false, with nothing kept, for any other text.
    bool splitBelowCombiningMarks() {
        std::size_t offset = 0;
        while (offset < text_.size()) {
            const std::size_t start = offset;
            const char32_t scalar = Unicode::detail::decodeScalar(text_, offset);
            if (scalar >= 0x300 || (scalar == U'\r' && offset < text_.size() && text_[offset] == '\n')) {
                clusters_.clear();
                return false;
            }
            clusters_.push_back(text_.substr(start, offset - start));
        }
        return true;
    }

    std::string_view text_;
    bool plain_ = true;
    std::uint64_t bytes_ = 0;
    std::uint64_t characters_ = 0;
    std::vector<std::string_view> clusters_;
};

/// A text of one byte per character, measured as Characters measures a plain one.
class ByteText {
public:
    explicit ByteText(std::string_view text) : text_(text), bytes_(byteSet(text)) {}

    [[nodiscard]] static bool plain() { return true; }
    [[nodiscard]] std::size_t count() const { return text_.size(); }
    [[nodiscard]] std::string_view text() const { return text_; }
    [[nodiscard]] std::uint64_t bytes() const { return bytes_; }
    [[nodiscard]] std::uint64_t characters() const { return bytes_; }

private:
    std::string_view text_;
    std::uint64_t bytes_;
};

/// Room for the texts the byte-wise path takes.
using ByteBuffer = std::array<char, 256>;

/// `text` with one byte per character, when each of its characters is one scalar below U+0100 and it holds no CR
/// LF: ASCII as it is, the rest as Latin-1 bytes, lowercased when `fold` is set. Such a text is already composed and
/// each scalar is a character of its own, so bytes compare as characters do. None for any other text, or a longer
/// one than `out`.
std::optional<std::string_view> byteCharacters(std::string_view text, bool fold, ByteBuffer& out) {
    if (text.size() > out.size()) {
        return std::nullopt;
    }
    std::uint64_t bits = 0;
    bool carriageReturn = false;
    forEachWord(text, [&](std::size_t offset, std::uint64_t value, std::size_t width) {
        bits |= value;
        carriageReturn = carriageReturn || holdsCarriageReturn(value);
        if (fold) {
            // Wrong for bytes at or above 0x80, but then the text is written again below.
            const std::uint64_t lowered = asciiLowercased(value);
            std::memcpy(out.data() + offset, &lowered, width);
        }
    });
    if ((bits & highBits) == 0) {
        const std::string_view ascii = fold ? std::string_view(out.data(), text.size()) : text;
        if (carriageReturn && ascii.find("\r\n") != std::string_view::npos) {
            return std::nullopt;
        }
        return ascii;
    }
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                return std::nullopt;
            }
            out[size++] = static_cast<char>(fold && byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            continue;
        }
        // U+0080 to U+00FF: C2 or C3, then one continuation byte.
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 == text.size() ||
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        unsigned scalar = ((byte & 0x1FU) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3FU);
        if (fold && scalar >= 0xC0 && scalar <= 0xDE && scalar != 0xD7) {
            scalar += 0x20; // the Latin-1 capitals, À to Þ without ×
        }
        out[size++] = static_cast<char>(scalar);
    }
    return std::string_view(out.data(), size);
}

/// Levenshtein over two rows.
template <typename A, typename B> std::size_t distance(const A& a, const B& b) {
    const std::size_t n = b.size();
    if (a.size() == 0 || n == 0) {
        return std::max(a.size(), n);
    }
    std::vector<std::size_t> previous(n + 1);
    std::vector<std::size_t> current(n + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 0; i < a.size(); ++i) {
        current[0] = i + 1;
        for (std::size_t j = 0; j < n; ++j) {
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, previous[j] + (a[i] == b[j] ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    return previous[n];
}

/// The same distance when it is at most `bound`, else `bound + 1`: two rows again, but only the cells within `bound`
/// of the diagonal can stay within it, so only those are worked out, and a row with none within it ends the walk.
template <typename A, typename B> std::size_t distanceWithin(const A& a, const B& b, std::size_t bound) {
    const std::size_t m = a.size();
    const std::size_t n = b.size();
    const std::size_t over = bound + 1;
    if ((m > n ? m - n : n - m) > bound) {
        return over;
    }
    if (m == 0 || n == 0) {
        return std::max(m, n);
    }
    constexpr std::size_t onStack = 64;
    std::array<std::size_t, 2 * (onStack + 1)> stack; // filled below
    std::vector<std::size_t> heap;
    std::size_t* previous = stack.data();
    if (n > onStack) {
        heap.resize(2 * (n + 1));
        previous = heap.data();
    }
    std::size_t* current = previous + n + 1;
    std::fill(previous, previous + 2 * (n + 1), over);
    for (std::size_t j = 0; j <= std::min(n, bound); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= m; ++i) {
        const std::size_t low = i > bound ? i - bound : 1;
        const std::size_t high = std::min(n, i + bound);
        current[low - 1] = low == 1 ? std::min(i, over) : over;
        std::size_t rowMinimum = current[low - 1];
        for (std::size_t j = low; j <= high; ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution, over});
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        if (high < n) {
            current[high + 1] = over;
        }
        if (rowMinimum > bound) {
            return over;
        }
        std::swap(previous, current);
    }
    return previous[n];
}

/// False when the byte-per-character texts surely differ by more than `bound` edits: an edit changes the count of at
/// most one character on each side, so the larger of the surpluses of each side's characters is at most the distance.
bool mayBeWithin(std::string_view a, std::string_view b, std::size_t bound) {
    std::array<std::int16_t, 256> counts{};
    for (const char c : a) {
        ++counts[static_cast<unsigned char>(c)];
    }
    for (const char c : b) {
        --counts[static_cast<unsigned char>(c)];
    }
    std::size_t surplus = 0;
    std::size_t shortfall = 0;
    for (const char c : a) {
        auto& count = counts[static_cast<unsigned char>(c)];
        surplus += count > 0 ? static_cast<std::size_t>(count) : 0;
        count = count > 0 ? 0 : count;
    }
    for (const char c : b) {
        auto& count = counts[static_cast<unsigned char>(c)];
        shortfall += count < 0 ? static_cast<std::size_t>(-count) : 0;
        count = count < 0 ? 0 : count;
    }
    return std::max(surplus, shortfall) <= bound;
}

/// A plain text seen as clusters of one byte each, without a list of them.
struct ByteClusters {
    std::string_view text;
    [[nodiscard]] std::size_t size() const { return text.size(); }
    [[nodiscard]] std::string_view operator[](std::size_t i) const { return text.substr(i, 1); }
};

/// Calls `measure` with both texts as sequences of characters: bytes when both are plain, else clusters.
template <typename Measure> std::size_t overCharacters(const ByteText& a, const ByteText& b, Measure measure) {
    return measure(a.text(), b.text());
}
template <typename Measure> std::size_t overCharacters(const Characters& a, const Characters& b, Measure measure) {
    if (a.plain() && b.plain()) {
        return measure(a.text(), b.text());
    }
    if (a.plain() || b.plain()) {
        // One side is plain ASCII; its clusters are its bytes.
        const ByteClusters split{a.plain() ? a.text() : b.text()};
        return a.plain() ? measure(split, b.clusters()) : measure(a.clusters(), split);
    }
    return measure(a.clusters(), b.clusters());
}

template <typename A, typename B> std::optional<Closeness> closenessOf(const A& candidate, const B& own) {
    // Cheap tests first: lengths, equality and containment before any edit distance.
    if (own.count() < shortestName || candidate.count() < shortestName || candidate.text() == own.text()) {
        return std::nullopt;
    }
    // Only the text with fewer bytes can lie inside the other, and only when the other holds all its bytes.
    const bool ownInside = own.text().size() < candidate.text().size();
    const std::string_view inner = ownInside ? own.text() : candidate.text();
    const std::string_view outer = ownInside ? candidate.text() : own.text();
    const std::uint64_t innerBytes = ownInside ? own.bytes() : candidate.bytes();
    const std::uint64_t outerBytes = ownInside ? candidate.bytes() : own.bytes();
    if (inner.size() < outer.size() && (innerBytes & ~outerBytes) == 0 && outer.find(inner) != std::string_view::npos) {
        return Closeness::holds;
    }
    const std::size_t longer = std::max(own.count(), candidate.count());
    const std::size_t shorter = std::min(own.count(), candidate.count());
    const std::size_t allowance = longer >= 6 ? 2 : 1;
    if (longer - shorter > allowance) {
        return std::nullopt;
    }
    if (moreBitsThan(own.characters() & ~candidate.characters(), allowance) ||
        moreBitsThan(candidate.characters() & ~own.characters(), allowance)) {
        return std::nullopt;
    }
    if (own.plain() && candidate.plain() && !mayBeWithin(own.text(), candidate.text(), allowance)) {
        return std::nullopt;
    }
    const std::size_t edits = overCharacters(
        own, candidate, [allowance](const auto& x, const auto& y) { return distanceWithin(x, y, allowance); });
    if (edits <= allowance) {
        return Closeness::typo;
    }
    return std::nullopt;
}

/// Folded texts with their characters, kept per thread so that the index filter, which tries one candidate against
/// each request in turn, folds and segments a text that is not ASCII once rather than once per request.
class MeasuredTexts {
public:
    /// The last candidate measured on this thread.
    const Characters& candidate(std::string_view text) {
        if (!candidateValid_ || text != candidateText_) {
            candidateText_ = text;
            candidateFolded_ = FolderName::fold(text);
            candidate_.assign(candidateFolded_);
            candidateValid_ = true;
        }
        return candidate_;
    }
    /// An own name (already folded) measured on this thread, among the last few.
    const Characters& own(std::string_view folded) {
        for (Entry& entry : owns_) {
            if (entry.valid && entry.text == folded) {
                return entry.characters;
            }
        }
        Entry& entry = owns_[next_];
        next_ = (next_ + 1) % owns_.size();
        entry.text = folded;
        entry.characters.assign(entry.text);
        entry.valid = true;
        return entry.characters;
    }

    static MeasuredTexts& local() {
        thread_local MeasuredTexts texts;
        return texts;
    }

private:
    struct Entry {
        bool valid = false;
        std::string text;
        Characters characters;
    };
    bool candidateValid_ = false;
    std::string candidateText_;
    std::string candidateFolded_;
    Characters candidate_;
    std::array<Entry, 8> owns_;
    std::size_t next_ = 0;
};

std::optional<Closeness> closenessOfFolded(std::string_view folded, std::string_view own) {
    return closenessOf(Characters(folded), Characters(own));
}

const Platform::Foundation::LocalizedStandardComparison& comparison() {
    static const Platform::Foundation::LocalizedStandardComparison shared;
    return shared;
}

} // namespace

std::optional<Closeness> closeness(std::string_view candidate, const FolderName& name) {
    const std::string& own = name.ownName();
    // One byte per character on both sides, nearly every name: compare bytes, with nothing allocated.
    ByteBuffer candidateBuffer; // written before it is read
    ByteBuffer ownBuffer;       // written before it is read
    if (const auto folded = byteCharacters(candidate, true, candidateBuffer)) {
        if (const auto ownBytes = byteCharacters(own, false, ownBuffer)) {
            return closenessOf(ByteText(*folded), ByteText(*ownBytes));
        }
    }
    MeasuredTexts& texts = MeasuredTexts::local();
    const Characters& folded = texts.candidate(candidate);
    return closenessOf(folded, texts.own(own));
}

bool isClose(std::string_view candidate, const FolderName& name) {
    return closeness(candidate, name).has_value();
}

std::size_t editDistance(std::string_view a, std::string_view b) {
    return overCharacters(Characters(a), Characters(b), [](const auto& x, const auto& y) { return distance(x, y); });
}

std::strong_ordering localizedOrder(std::string_view a, std::string_view b) {
    const auto collated = comparison()(a, b);
    if (collated < 0) {
        return std::strong_ordering::less;
    }
    if (collated > 0) {
        return std::strong_ordering::greater;
    }
    return a <=> b;
}

std::string localizedSortKey(std::string_view text) {
    return comparison().sortKey(text);
}

std::vector<std::string> similar(const FolderName& name, const std::vector<std::string>& candidates) {
    struct Kept {
        Closeness closeness;
        std::string key;
        const std::string* candidate;
    };
    std::vector<Kept> kept;
    std::unordered_set<std::string> seen;
    for (const std::string& candidate : candidates) {
        std::string folded = FolderName::fold(candidate);
        const auto close = closenessOfFolded(folded, name.ownName());
        if (close && seen.insert(std::move(folded)).second) {
            kept.push_back({*close, localizedSortKey(candidate), &candidate});
        }
    }
    std::ranges::stable_sort(kept, [](const Kept& a, const Kept& b) {
        if (a.closeness != b.closeness) {
            return a.closeness < b.closeness;
        }
        if (a.key != b.key) {
            return a.key < b.key;
        }
        return *a.candidate < *b.candidate;
    });
    std::vector<std::string> out;
    const std::size_t count = std::min(kept.size(), limit);
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(*kept[i].candidate);
    }
    return out;
}

} // namespace CapabilityFront::FolderNameSimilarity
