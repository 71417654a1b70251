#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>

#include <Platform/Foundation/LocalizedStandardComparison.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <unordered_set>
#include <utility>

namespace CapabilityFront::FolderNameSimilarity {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

/// ASCII without "\r\n": every byte is one character, so the texts are compared byte by byte.
bool isPlainASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
           text.find("\r\n") == std::string_view::npos;
}

/// The characters of a folded text: its bytes, or its grapheme clusters when it is not plain ASCII.
class Characters {
public:
    explicit Characters(std::string_view text) : text_(text), plain_(isPlainASCII(text)) {
        if (!plain_) {
            clusters_ = Unicode::graphemes(text);
        }
    }
    [[nodiscard]] bool plain() const { return plain_; }
    [[nodiscard]] std::size_t count() const { return plain_ ? text_.size() : clusters_.size(); }
    [[nodiscard]] std::string_view bytes() const { return text_; }
    [[nodiscard]] std::span<const std::string_view> clusters() const { return clusters_; }

private:
    std::string_view text_;
    bool plain_;
    std::vector<std::string_view> clusters_;
};

/// Levenshtein over two rows. With a `bound`, stops as soon as every cell of a row exceeds it and then answers
/// `bound + 1`; the answer is exact whenever it is within the bound.
template <typename A, typename B> std::size_t distance(const A& a, const B& b, std::optional<std::size_t> bound) {
    const std::size_t n = b.size();
    if (a.size() == 0 || n == 0) {
        return std::max(a.size(), n);
    }
    constexpr std::size_t onStack = 64;
    std::array<std::size_t, 2 * (onStack + 1)> stack{};
    std::vector<std::size_t> heap;
    std::size_t* previous = stack.data();
    if (n > onStack) {
        heap.resize(2 * (n + 1));
        previous = heap.data();
    }
    std::size_t* current = previous + n + 1;
    std::iota(previous, previous + n + 1, std::size_t{0});
    for (std::size_t i = 0; i < a.size(); ++i) {
        current[0] = i + 1;
        std::size_t rowMinimum = current[0];
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t substitution = previous[j] + (a[i] == b[j] ? 0 : 1);
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, substitution});
            rowMinimum = std::min(rowMinimum, current[j + 1]);
        }
        if (bound && rowMinimum > *bound) {
            return *bound + 1;
        }
        std::swap(previous, current);
    }
    return previous[n];
}

std::size_t distance(const Characters& a, const Characters& b, std::optional<std::size_t> bound) {
    if (a.plain() && b.plain()) {
        return distance(a.bytes(), b.bytes(), bound);
    }
    if (a.plain() || b.plain()) {
        // One side is plain ASCII; its clusters are its bytes.
        const Characters& plain = a.plain() ? a : b;
        std::vector<std::string_view> split;
        split.reserve(plain.count());
        for (std::size_t i = 0; i < plain.count(); ++i) {
            split.push_back(plain.bytes().substr(i, 1));
        }
        return a.plain() ? distance(split, b.clusters(), bound) : distance(a.clusters(), split, bound);
    }
    return distance(a.clusters(), b.clusters(), bound);
}

std::size_t characterCount(std::string_view text) {
    return isPlainASCII(text) ? text.size() : Unicode::graphemeCount(text);
}

std::optional<Closeness> closenessOfFolded(std::string_view folded, std::string_view own) {
    // Cheap tests first: lengths, equality and containment before any edit distance.
    if (characterCount(own) < shortestName || folded == own) {
        return std::nullopt;
    }
    const Characters ownCharacters(own);
    const Characters candidate(folded);
    if (candidate.count() < shortestName) {
        return std::nullopt;
    }
    if (folded.find(own) != std::string_view::npos || own.find(folded) != std::string_view::npos) {
        return Closeness::holds;
    }
    const std::size_t longer = std::max(ownCharacters.count(), candidate.count());
    const std::size_t shorter = std::min(ownCharacters.count(), candidate.count());
    const std::size_t allowance = longer >= 6 ? 2 : 1;
    if (longer - shorter > allowance) {
        return std::nullopt;
    }
    if (distance(ownCharacters, candidate, allowance) <= allowance) {
        return Closeness::typo;
    }
    return std::nullopt;
}

const Platform::Foundation::LocalizedStandardComparison& comparison() {
    static const Platform::Foundation::LocalizedStandardComparison shared;
    return shared;
}

} // namespace

std::optional<Closeness> closeness(std::string_view candidate, const FolderName& name) {
    return closenessOfFolded(FolderName::fold(candidate), name.ownName());
}

bool isClose(std::string_view candidate, const FolderName& name) {
    return closeness(candidate, name).has_value();
}

std::size_t editDistance(std::string_view a, std::string_view b) {
    return distance(Characters(a), Characters(b), std::nullopt);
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
