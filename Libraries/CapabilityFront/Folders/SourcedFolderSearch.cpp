/*
 * Answers a batch of folder names by working down a list of fallbacks, with names tracked by their
 * position in the request. `find` hands each source in turn only the names still unmatched, then
 * tries the listing of the home folder, and lastly asks the sources that answered for similar
 * names. Every candidate passes through `probe`, which drops what is missing on disk and orders
 * the rest, and one `known` map shared by these calls spares a second look at the same path. Size
 * and date facts are fetched last, for just the paths to be listed.
 */
#include <CapabilityFront/Folders/SourcedFolderSearch.hpp>

#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

namespace CapabilityFront {

namespace {

std::vector<FolderName> namesAt(const std::vector<FolderName>& names, const std::vector<std::size_t>& positions) {
    std::vector<FolderName> out;
    out.reserve(positions.size());
    for (const std::size_t position : positions) {
        out.push_back(names[position]);
    }
    return out;
}

} // namespace

SourcedFolderSearch::SourcedFolderSearch(std::vector<std::shared_ptr<const FolderNameSource>> sources,
                                         std::vector<std::string> homes, FoldersInHome foldersInHome, OnDisk onDisk)
    : sources_(std::move(sources)), homes_(std::move(homes)), foldersInHome_(std::move(foldersInHome)),
      onDisk_(std::move(onDisk)) {}

std::optional<FolderName> SourcedFolderSearch::name(const std::string& text) const {
    return FolderName::make(text, homes_);
}

std::vector<SourcedFolderSearch::Checked>
SourcedFolderSearch::probe(const std::vector<std::string>& paths,
                           std::unordered_map<std::string, FolderOnDisk>& known) const {
    std::vector<Checked> checked;
    std::unordered_set<std::string_view> seen;
    seen.reserve(paths.size());
    for (const std::string& path : paths) {
        if (!seen.insert(path).second) {
            continue;
        }
        // A missing folder is stored in `known` as well, so a later name or source that leads to
        // the same path does not probe the disk again.
        auto state = known.find(path);
        if (state == known.end()) {
            state = known.emplace(path, onDisk_(path)).first;
        }
        if (!state->second.isMissing()) {
            checked.push_back({path, state->second});
        }
    }
    // Only the listed head is ever read in order, so only it is sorted.
    struct Rank {
        bool notScanned;
        std::size_t pieces;
        Checked* folder;
    };
    // Ranks point into `checked`, so nothing may be added to or removed from it until the folders
    // have been moved out below.
    std::vector<Rank> ranks;
    ranks.reserve(checked.size());
    for (Checked& folder : checked) {
        ranks.push_back({folder.state.notScannedReason() != nullptr, FolderName::pieces(folder.path).size(), &folder});
    }
    const auto head = ranks.begin() + static_cast<std::ptrdiff_t>(std::min(listed, ranks.size()));
    std::partial_sort(ranks.begin(), head, ranks.end(), [](const Rank& a, const Rank& b) {
        // A folder that can't be scanned goes behind every readable one, however short its path: a
        // readable folder of 6 pieces comes before an unscannable one of 2.
        if (a.notScanned != b.notScanned) {
            return !a.notScanned;
        }
        if (a.pieces != b.pieces) {
            return a.pieces < b.pieces;
        }
        return FolderNameSimilarity::localizedOrder(a.folder->path, b.folder->path) < 0;
    });
    std::vector<Checked> sorted;
    sorted.reserve(checked.size());
    for (const Rank& rank : ranks) {
        sorted.push_back(std::move(*rank.folder));
    }
    return sorted;
}

FolderSearch::Answer SourcedFolderSearch::find(const std::vector<FolderName>& names) const {
    std::vector<std::optional<Match>> found(names.size());
    std::map<std::string, std::string> reasons;
    std::unordered_map<std::string, FolderOnDisk> known;
    std::vector<const FolderNameSource*> answering;
    // Positions in `names` rather than the names themselves, so a name given twice gets its own
    // answer and `found` can be indexed directly.
    std::vector<std::size_t> unmatched(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        unmatched[i] = i;
    }
    // Called only after a loop over `unmatched` has ended, since erasing inside it would
    // invalidate the iteration.
    const auto dropMatched = [&] { std::erase_if(unmatched, [&](std::size_t i) { return found[i].has_value(); }); };

    for (const auto& source : sources_) {
        if (unmatched.empty()) {
            break;
        }
        auto paths = source->folders(namesAt(names, unmatched));
        // A failed source doesn't end the search; its reason is reported only if no source answers
        // and a name stays unmatched.
        if (!paths) {
            reasons.insert_or_assign(source->key(), paths.error().reason);
            continue;
        }
        // Counts as answering even with an empty list, which is enough to turn a missing match
        // into an entry without folders instead of `Unavailable`.
        answering.push_back(source.get());
        // Each path is cut into pieces once, whatever the number of names that look at it.
        std::vector<std::vector<std::string_view>> split;
        split.reserve(paths->size());
        for (const std::string& path : *paths) {
            split.push_back(FolderName::pieces(path));
        }
        for (const std::size_t i : unmatched) {
            std::vector<std::string> named;
            for (std::size_t j = 0; j < paths->size(); ++j) {
                if (split[j].size() >= names[i].folded.size() && names[i].tailMatches(split[j])) {
                    named.push_back((*paths)[j]);
                }
            }
            auto probed = probe(named, known);
            // When all matching paths are gone from disk the name stays unmatched, so the next
            // source gets a chance at it.
            if (!probed.empty()) {
                // The facts call is deferred until the listed paths are known; the lambda holds
                // its own shared pointer to the source.
                found[i] = Match{std::move(probed), [source](const std::vector<std::string>& listedPaths) {
                                     return source->facts(listedPaths);
                                 }};
            }
        }
        dropMatched();
    }

    // One-piece home names may be folders directly in the home folder that no source knows.
    const auto inHome = [&](std::size_t i) { return names[i].readsFromHome && names[i].folded.size() == 1; };
    // The home folder is listed at most once per search, and not at all when no remaining name
    // could be there.
    if (std::ranges::any_of(unmatched, inHome)) {
        const auto listing =
            std::make_shared<const std::unordered_map<std::string, FolderSourceFacts>>(foldersInHome_());
        for (const std::size_t i : unmatched) {
            if (!inHome(i)) {
                continue;
            }
            std::vector<std::string> named;
            for (const auto& entry : *listing) {
                if (names[i].isExactly(entry.first)) {
                    named.push_back(entry.first);
                }
            }
            auto probed = probe(named, known);
            if (!probed.empty()) {
                found[i] = Match{std::move(probed), [listing](const std::vector<std::string>&) { return *listing; }};
            }
        }
        dropMatched();
    }

    // With no source answering, a single unmatched name makes the whole answer `Unavailable`, even
    // if other names were found in the home folder. An empty request, or one fully matched there,
    // still gets a normal answer.
    if (answering.empty() && !unmatched.empty()) {
        return Unavailable{std::move(reasons)};
    }
    auto suggestions = similarNames(names, unmatched, answering);

    std::vector<Found> answer;
    answer.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Found entry{.name = names[i].text, .total = 0, .folders = {}, .similar = {}};
        if (!found[i]) {
            if (auto suggested = suggestions.find(i); suggested != suggestions.end()) {
                entry.similar = std::move(suggested->second);
            }
            answer.push_back(std::move(entry));
            continue;
        }
        const Match& match = *found[i];
        const std::size_t count = std::min(listed, match.probed.size());
        std::vector<std::string> listedPaths;
        listedPaths.reserve(count);
        for (std::size_t j = 0; j < count; ++j) {
            listedPaths.push_back(match.probed[j].path);
        }
        const auto facts = match.facts(listedPaths);
        // Marked exact only when the request has one and only one exact match among all probed folders.
        const std::string* exact = nullptr;
        std::size_t exactCount = 0;
        // Counted over all probed folders, not just the listed ones: with two exact matches
        // neither is marked, and a sole exact match beyond the listed head leaves no listed folder
        // marked.
        for (const Checked& folder : match.probed) {
            if (names[i].isExactly(folder.path)) {
                exact = &folder.path;
                ++exactCount;
            }
        }
        entry.total = static_cast<std::int64_t>(match.probed.size());
        entry.folders.reserve(count);
        for (std::size_t j = 0; j < count; ++j) {
            const Checked& folder = match.probed[j];
            std::optional<std::int64_t> size;
            std::optional<Platform::Foundation::Date> changed;
            if (const auto fact = facts.find(folder.path); fact != facts.end()) {
                size = fact->second.sizeBytes;
                changed = fact->second.lastChangedAt;
            }
            const std::string* reason = folder.state.notScannedReason();
            // `exact` is null when the count is 0, so the count has to be tested before the
            // dereference.
            entry.folders.push_back(std::make_shared<const Folder>(folder.path, size, changed,
                                                                   reason ? std::optional(*reason) : std::nullopt,
                                                                   exactCount == 1 && *exact == folder.path));
        }
        answer.push_back(std::move(entry));
    }
    return answer;
}

std::unordered_map<std::size_t, std::vector<std::string>>
SourcedFolderSearch::similarNames(const std::vector<FolderName>& names, std::vector<std::size_t> unmatched,
                                  const std::vector<const FolderNameSource*>& answering) const {
    std::unordered_map<std::size_t, std::vector<std::string>> suggestions;
    for (const FolderNameSource* source : answering) {
        if (unmatched.empty()) {
            break;
        }
        // Each source sees only names still without suggestions, so the first source with
        // something similar settles a name and lists are never merged.
        const auto close = source->folderNames(namesAt(names, unmatched));
        for (const std::size_t i : unmatched) {
            if (auto similar = FolderNameSimilarity::similar(names[i], close); !similar.empty()) {
                suggestions.emplace(i, std::move(similar));
            }
        }
        std::erase_if(unmatched, [&](std::size_t i) { return suggestions.contains(i); });
    }
    return suggestions;
}

} // namespace CapabilityFront
