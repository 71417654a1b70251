/*
 * Turns free-form app names into quit decisions by comparing lower-cased text against the running
 * apps. For each request `plan` tries the bundle identifier, then the app name, then either half
 * of a dotted name, and stops at the first kind of match that gives a result. `decide` then
 * refuses or offers each matched app, and one `seen` set across all requests keeps repeats out of
 * the entries.
 */
#include <CapabilityFront/System/AppQuitPlanner.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <unordered_set>

namespace CapabilityFront {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

// Entries must be lower case, because `decide` looks up a lower-cased identifier and the lookup is
// exact.
const std::unordered_set<std::string_view>& neverQuit() {
    static const std::unordered_set<std::string_view> identifiers{"com.apple.finder", "com.apple.dock",
                                                                  "com.apple.loginwindow", "com.apple.systemuiserver"};
    return identifiers;
}

bool isLetter(char32_t scalar) {
    switch (Unicode::generalCategory(scalar)) {
    case Unicode::GeneralCategory::uppercaseLetter:
    case Unicode::GeneralCategory::lowercaseLetter:
    case Unicode::GeneralCategory::titlecaseLetter:
    case Unicode::GeneralCategory::modifierLetter:
    case Unicode::GeneralCategory::otherLetter:
        return true;
    default:
        return false;
    }
}

/// A character is a letter when its first scalar is one (marks may follow it).
bool allLetters(std::string_view text) {
    return std::ranges::all_of(Unicode::graphemes(text), [](std::string_view grapheme) {
        std::size_t offset = 0;
        return isLetter(Unicode::detail::decodeScalar(grapheme, offset));
    });
}

/// A lower-cased name like "zoom.us" or "draw.io" whose either part equals `key`.
bool twoPartNameMatches(std::string_view name, std::string_view key) {
    if (std::ranges::any_of(Unicode::scalars(name),
                            [](char32_t scalar) { return scalar == U'@' || Unicode::isWhitespaceOrNewline(scalar); })) {
        return false;
    }
    const auto dot = name.find('.');
    if (dot == std::string_view::npos || name.find('.', dot + 1) != std::string_view::npos) {
        return false;
    }
    const auto before = name.substr(0, dot);
    const auto after = name.substr(dot + 1);
    // The part after the only dot must be two or more letters, so "zoom.us" matches both "zoom"
    // and "us", while "tool1.2" fails on its length and "tool1.25" on its digits.
    if (Unicode::graphemeCount(before) < 1 || Unicode::graphemeCount(after) < 2 || !allLetters(after)) {
        return false;
    }
    return before == key || after == key;
}

AppQuitPlanner::Decision decide(const RunningAppSnapshot& app, const std::string& ownLowered) {
    if (!app.bundleID) {
        return AppQuitPlanner::Refused{};
    }
    const auto lowered = Unicode::lowercased(*app.bundleID);
    // The added dot limits the prefix to whole components: with the own identifier
    // "com.example.app", "com.example.app.helper" is refused but "com.example.apple" is not. With
    // no own identifier the prefix test is skipped, as it would otherwise look for a bare leading
    // dot.
    if (neverQuit().contains(lowered) || lowered == ownLowered ||
        (!ownLowered.empty() && lowered.starts_with(ownLowered + "."))) {
        return AppQuitPlanner::Refused{};
    }
    return AppQuitPlanner::Offer{*app.bundleID};
}

} // namespace

std::vector<AppQuitPlanner::Entry> AppQuitPlanner::plan(const std::vector<std::string>& requested,
                                                        const std::vector<RunningAppSnapshot>& running,
                                                        std::string_view ownBundleID) {
    std::vector<Entry> entries;
    if (requested.empty()) {
        return entries;
    }
    const auto ownLowered = Unicode::lowercased(ownBundleID);
    std::vector<std::string> names;
    std::vector<std::optional<std::string>> bundleIDs;
    names.reserve(running.size());
    bundleIDs.reserve(running.size());
    for (const auto& app : running) {
        names.push_back(Unicode::lowercased(app.name));
        bundleIDs.push_back(app.bundleID ? std::optional(Unicode::lowercased(*app.bundleID)) : std::nullopt);
    }
    std::unordered_set<std::string> seen;
    for (const auto& request : requested) {
        const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(request);
        const auto lowered = Unicode::lowercased(trimmed);
        if (lowered.empty()) {
            continue;
        }
        // Only the name comparisons use the shortened key: "Safari.app" becomes "safari", while
        // identifiers are compared with the full text, so one that itself ends in ".app" still
        // matches.
        std::string_view key = lowered;
        if (key.ends_with(".app")) {
            key.remove_suffix(4);
        }
        std::vector<std::size_t> candidates;
        // `candidates.empty()` in the loop condition ends the pass at the first hit and skips the
        // next pass once something was found; only the last one, on dotted names, can collect
        // several apps.
        for (std::size_t index = 0; index < running.size() && candidates.empty(); ++index) {
            if (bundleIDs[index] == lowered) {
                candidates.push_back(index);
            }
        }
        for (std::size_t index = 0; index < running.size() && candidates.empty(); ++index) {
            if (names[index] == key) {
                candidates.push_back(index);
            }
        }
        if (candidates.empty()) {
            for (std::size_t index = 0; index < running.size(); ++index) {
                if (twoPartNameMatches(names[index], key)) {
                    candidates.push_back(index);
                }
            }
        }
        if (candidates.empty()) {
            if (seen.insert(lowered).second) {
                entries.push_back({std::string(trimmed), NotRunning{}});
            }
            continue;
        }
        for (const auto index : candidates) {
            // Asking for an app by name and again by identifier leads to the same key, so it gets
            // one entry. Running apps that share an identifier count as one, and an app without an
            // identifier falls back to its prefixed name.
            auto seenKey = bundleIDs[index] ? *bundleIDs[index] : "name:" + names[index];
            if (!seen.insert(std::move(seenKey)).second) {
                continue;
            }
            entries.push_back({running[index].name, decide(running[index], ownLowered)});
        }
    }
    return entries;
}

} // namespace CapabilityFront
