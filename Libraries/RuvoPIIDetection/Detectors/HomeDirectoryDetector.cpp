#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>

#include <RuvoPIIDetection/Detectors/PatternMatcher.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <algorithm>
#include <utility>

namespace RuvoPIIDetection {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

/// True when composing `text` cannot make the ASCII `home` appear where its bytes are not: the ASCII characters of
/// a composed text are its own ones that no mark joined, and those of the three characters that compose to one (the
/// Greek question mark, the Greek varia and the Kelvin sign).
bool cannotHoldASCII(std::string_view text, std::string_view home) {
    return text.find(home) == std::string_view::npos && text.find("\u037E") == std::string_view::npos &&
           text.find("\u1FEF") == std::string_view::npos && text.find("\u212A") == std::string_view::npos;
}

bool isCanonical(std::string_view text) {
    return Unicode::canonicalComposition(text) == text;
}

} // namespace

HomeDirectoryDetector::HomeDirectoryDetector()
    : HomeDirectoryDetector(
          Platform::Foundation::UserFolders::current().home().value_or(std::filesystem::path()).string()) {}

HomeDirectoryDetector::HomeDirectoryDetector(std::string homeDirectory)
    : homeDirectory_(std::move(homeDirectory)), canonicalHome_(Unicode::canonicalComposition(homeDirectory_)),
      homeIsCanonical_(canonicalHome_ == homeDirectory_),
      homeIsASCII_(std::all_of(homeDirectory_.begin(), homeDirectory_.end(),
                               [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {}

std::vector<PIIMatch> HomeDirectoryDetector::detect(std::string_view text) const {
    std::vector<PIIMatch> hits;
    if (text.empty() || homeDirectory_.empty()) {
        return hits;
    }
    if (Prefilters::enabled && homeIsASCII_ && cannotHoldASCII(text, homeDirectory_)) {
        return hits;
    }
    const auto report = [&](std::size_t start, std::size_t end) {
        hits.push_back({PIIType::homeDirectory, {start, end}, homeDirectory_, std::string(name())});
    };
    if (homeIsCanonical_ && isCanonical(text)) {
        // Both in NFC: equivalent sequences are equal bytes, and only the bounds need checking.
        const std::size_t first = text.find(homeDirectory_);
        if (first == std::string_view::npos) {
            return hits;
        }
        const ScanText scanned(text);
        for (std::size_t found = first; found != std::string_view::npos; found = text.find(homeDirectory_, found)) {
            const std::size_t end = found + homeDirectory_.size();
            if (scanned.isBoundary(found) && scanned.isBoundary(end)) {
                report(found, end);
                found = end;
            } else {
                ++found;
            }
        }
        return hits;
    }
    // Compose each character on its own and keep where each one starts in both forms, so a hit in the composed
    // text maps back to character bounds of the original.
    std::string composed;
    composed.reserve(text.size());
    std::vector<std::pair<std::size_t, std::size_t>> starts;
    for (const auto character : Unicode::graphemes(text)) {
        starts.emplace_back(composed.size(), static_cast<std::size_t>(character.data() - text.data()));
        composed += Unicode::canonicalComposition(character);
    }
    starts.emplace_back(composed.size(), text.size());
    const auto original = [&](std::size_t composedOffset) -> std::optional<std::size_t> {
        const auto it = std::lower_bound(starts.begin(), starts.end(), composedOffset,
                                         [](const auto& entry, std::size_t offset) { return entry.first < offset; });
        if (it == starts.end() || it->first != composedOffset) {
            return std::nullopt;
        }
        return it->second;
    };
    for (std::size_t found = composed.find(canonicalHome_); found != std::string::npos;
         found = composed.find(canonicalHome_, found)) {
        const auto start = original(found);
        const auto end = original(found + canonicalHome_.size());
        if (start && end) {
            report(*start, *end);
            found += canonicalHome_.size();
        } else {
            ++found;
        }
    }
    return hits;
}

} // namespace RuvoPIIDetection
