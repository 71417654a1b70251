/*
 * Turns a requested folder into folded pieces and compares them with paths from the last piece
 * backwards. The request is cut, relieved of its home part and folded once in make; the matching
 * methods fold path pieces only as they compare them. Pieces are views into the text they were cut
 * from, so that text must outlive them, while a FolderName owns its strings.
 */
#include <CapabilityFront/Folders/FolderName.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstddef>
#include <ranges>

namespace CapabilityFront {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// `piece` folded equals `folded`, without building the folded piece for ASCII.
bool foldsTo(std::string_view piece, std::string_view folded) {
    // This shortcut must give the same answer as fold does for ASCII, or a name would match
    // differently depending on the path taken.
    if (isASCII(piece)) {
        return piece.size() == folded.size() && std::ranges::equal(piece, folded, [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
               });
    }
    return FolderName::fold(piece) == folded;
}

} // namespace

std::string FolderName::fold(std::string_view text) {
    if (isASCII(text)) {
        std::string lowered(text);
        for (char& c : lowered) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return lowered;
    }
    // Below U+0300 every scalar is its own composition (the combining marks start there), so such texts, the
    // accented Latin names, are lowercased without the normalisation pass.
    std::size_t offset = 0;
    while (offset < text.size()) {
        // decodeScalar moves `offset` past the scalar it reads, which is what ends this loop.
        if (Unicode::detail::decodeScalar(text, offset) >= 0x300) {
            // Composing first lets "e" followed by U+0301 and the single scalar "é" end as the
            // same bytes, which the byte comparison of folded pieces needs.
            return Unicode::lowercased(Unicode::canonicalComposition(text));
        }
    }
    return Unicode::lowercased(text);
}

std::vector<std::string_view> FolderName::pieces(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // A missing slash is clamped to the size, so the last piece is cut like the others and `start`
    // then passes the end: "a//b/" gives "a" and "b".
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            out.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return out;
}

std::optional<FolderName> FolderName::make(std::string_view request, const std::vector<std::string>& homes) {
    const std::string_view text = Unicode::trimmingWhitespaceAndNewlines(request);
    std::vector<std::string_view> kept = pieces(text);
    std::erase(kept, std::string_view("."));
    bool readsFromHome = false;
    std::size_t first = 0;
    if (text.starts_with('/')) {
        for (const std::string& home : homes) {
            const auto homePieces = pieces(home);
            // A home without pieces would match every request, and the strict length test leaves
            // at least one piece to name the folder.
            if (!homePieces.empty() && homePieces.size() < kept.size() &&
                std::ranges::equal(homePieces, kept | std::views::take(homePieces.size()),
                                   [](std::string_view a, std::string_view b) { return Unicode::equivalent(a, b); })) {
                // With home "/Users/me", "/Users/me/Projects/Site" gives 2 here and is folded to
                // "projects" and "site".
                first = homePieces.size();
                readsFromHome = true;
                break;
            }
        }
    } else if (!kept.empty() && kept.front() == "~") {
        first = 1;
        readsFromHome = true;
    } else {
        // "~someone/Documents" names another user's home.
        readsFromHome = kept.empty() || !kept.front().starts_with('~');
    }
    if (first >= kept.size()) {
        return std::nullopt;
    }
    FolderName name{.text = std::string(text), .folded = {}, .readsFromHome = readsFromHome};
    name.folded.reserve(kept.size() - first);
    for (std::size_t i = first; i < kept.size(); ++i) {
        name.folded.push_back(fold(kept[i]));
    }
    return name;
}

std::optional<FolderName> FolderName::lastComponentOf(std::string_view path) {
    const auto all = pieces(path);
    if (all.empty()) {
        return std::nullopt;
    }
    // The piece goes through make again, so a last piece of "." or "~" gives none.
    return make(all.back());
}

bool FolderName::tailMatches(const std::vector<std::string_view>& pathPieces) const {
    // Only the shorter length is compared, so "projects", "site" matches a lone "Site" and an
    // empty list matches anything; names and isExactly therefore check the counts first.
    const std::size_t count = std::min(pathPieces.size(), folded.size());
    for (std::size_t i = 1; i <= count; ++i) {
        if (!foldsTo(pathPieces[pathPieces.size() - i], folded[folded.size() - i])) {
            return false;
        }
    }
    return true;
}

bool FolderName::names(std::string_view path) const {
    const auto pathPieces = pieces(path);
    return pathPieces.size() >= folded.size() && tailMatches(pathPieces);
}

bool FolderName::isExactly(std::string_view path) const {
    if (!readsFromHome) {
        return false;
    }
    const auto pathPieces = pieces(path);
    return pathPieces.size() == folded.size() && tailMatches(pathPieces);
}

} // namespace CapabilityFront
