// The index reader's answers for requested folders.
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderKey.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderCall.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderSupport.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <unordered_map>

namespace CapabilityFront {

using FolderInsightServiceAPI::ActivityWindow;
using FolderInsightServiceAPI::ChildFolder;
using FolderInsightServiceAPI::FileTypeBytes;
using FolderInsightServiceAPI::FolderAnswer;
using FolderInsightServiceAPI::FolderChildren;
using FolderInsightServiceAPI::FolderFacts;
using FolderInsightServiceAPI::FolderPart;
using FolderInsightServiceAPI::NotCoveredReason;
using Platform::Foundation::Date;
using Platform::Foundation::Unicode::lowercased;
using namespace FolderIndexReaderSupport;

namespace {

/// For each path, its parent folder's name when another path of the list ends in the same name.
std::vector<std::optional<std::string>> parentNames(const std::vector<std::string>& paths) {
    // A first pass counts the last components and a second looks each count up. "~/a/src" and
    // "~/b/src" both count 2 for "src" and give "a" and "b", while a lone "~/Music" counts 1 and
    // gives nullopt. The result has one entry per path in the same order, which lets callers index
    // it alongside their own list.
    std::vector<std::string> names;
    names.reserve(paths.size());
    std::unordered_map<std::string, std::size_t> counts;
    for (const auto& path : paths) {
        names.push_back(lastPathComponent(path));
        ++counts[names.back()];
    }
    std::vector<std::optional<std::string>> result;
    result.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        result.push_back(counts[names[i]] >= 2 ? std::optional(lastPathComponent(deletingLastPathComponent(paths[i])))
                                               : std::nullopt);
    }
    return result;
}

// A bucket missing from the map counts as 0 bytes. The values are passed by position, so their
// order must match the FileTypeBytes constructor.
FileTypeBytes fileTypeBytes(const std::map<ExtensionBucket, std::int64_t>& bytes) {
    const auto of = [&](ExtensionBucket bucket) {
        const auto found = bytes.find(bucket);
        return found == bytes.end() ? std::int64_t{0} : found->second;
    };
    using B = ExtensionBucket;
    return FileTypeBytes(of(B::code), of(B::document), of(B::mediaImage), of(B::mediaVideo), of(B::mediaAudio),
                         of(B::text), of(B::compressed), of(B::system), of(B::app), of(B::other));
}

// ID 42 becomes "f_42". The described folder, its parts and its children all get their IDs from
// here, which keeps them in one form.
std::string folderIDText(std::int64_t id) {
    return "f_" + std::to_string(id);
}

} // namespace

// Gives one answer per request, in request order. The connection, policy, permission result and
// budget are shared by the whole list, so a quick look for an early request leaves less time and
// fewer files for later ones.
std::vector<FolderAnswer> FolderIndexReader::answers(const std::vector<std::string>& requests, bool includeChildren,
                                                     Date now) const {
    // The guard must outlive `call`, which holds a raw pointer to its connection. Having no
    // connection is a normal state: requests by ID then end as not found, while paths can still be
    // measured on disk.
    const ConnectionGuard database(openDatabase());
    const std::optional<Date> origin = database ? database->trackingOrigin() : std::nullopt;
    // The fields are filled by position, in the order AnswerCall declares them. The deadline is
    // fixed once here from clock_, whereas `now` is the caller's date and serves the activity
    // windows and the capping of file dates.
    AnswerCall call{
        database.get(),
        std::make_shared<const IndexPathPolicy>(homeDirectoryPath_, std::nullopt,
                                                [] { return std::vector<std::string>{}; }),
        canReadProtectedFolders_(),
        includeChildren,
        now,
        origin,
        QuickLookBudget{clock_().addingTimeInterval(quickLookTimeLimit_), quickLookFileLimit_},
    };
    std::vector<FolderAnswer> result;
    result.reserve(requests.size());
    for (const std::string& request : requests) {
        result.push_back(answer(request, call));
    }
    return result;
}

FolderAnswer FolderIndexReader::answer(const std::string& request, AnswerCall& call) const {
    // An ID has meaning only inside the index, so without one there is nothing to fall back to. A
    // path goes on to the disk.
    if (const auto id = folderID(request)) {
        if (!call.index) {
            return FolderAnswer::notFound();
        }
        const auto folder = call.index->folderWithID(*id);
        return folder ? indexedAnswer(*folder, call) : FolderAnswer::notFound();
    }
    const auto path = requestedPath(request);
    if (!path) {
        return FolderAnswer::notFound();
    }
    // `settled` is the path after links and enclosing bundles are resolved. An unindexed folder is
    // judged by that path and not by the text of the request.
    const auto [folder, settled] = resolveFolder(*path, call);
    if (folder) {
        return indexedAnswer(*folder, call);
    }
    return unindexedAnswer(settled, call);
}

std::optional<std::string> FolderIndexReader::requestedPath(const std::string& request) const {
    // Well-known names match in any letter case and are tried first. The returned path takes the
    // spelling from the list, not from the request.
    const std::string lower = lowercased(request);
    for (const std::string& name : wellKnownFolderNames) {
        if (lower == lowercased(name)) {
            return homeDirectoryPath_ + "/" + name;
        }
    }
    if (request.starts_with("~/")) {
        // Dropping only the "~" keeps the slash: with home "/Users/me", "~/Work" becomes
        // "/Users/me" + "/Work".
        return lexicallyStandardizedPath(homeDirectoryPath_ + request.substr(1));
    }
    if (request.starts_with("/")) {
        return lexicallyStandardizedPath(request);
    }
    // Relative text that is no well-known name has no folder to start from, and `answer` reports
    // it as not found.
    return std::nullopt;
}

bool FolderIndexReader::isIndexCandidate(const std::string& path, const IndexPathPolicy& policy) const {
    // The added "/" keeps out the home folder itself and neighbours that share its prefix: with
    // home "/Users/me", neither "/Users/me" nor "/Users/me2/a" passes. Letter case is ignored for
    // the home part.
    return lowercased(path).starts_with(lowercased(homeDirectoryPath_) + "/") && !policy.isExcluded(path);
}

std::pair<std::optional<FolderRecord>, std::string> FolderIndexReader::resolveFolder(const std::string& path,
                                                                                     AnswerCall& call) const {
    // The exact spelling wins, and the search that ignores case runs only when it finds nothing.
    const auto lookUp = [&](const std::string& candidate) -> std::optional<FolderRecord> {
        if (!call.index) {
            return std::nullopt;
        }
        auto found = call.index->folder(candidate);
        return found ? found : call.index->folderIgnoringCase(candidate);
    };
    // The path is looked up as given before any link is read, so a folder the index already holds
    // needs no disk access here.
    if (auto found = lookUp(path)) {
        return {std::move(found), path};
    }
    const IndexPathPolicy& policy = *call.policy;
    // Outside home or in an excluded place no link is followed. The path goes back unchanged, and
    // `unindexedAnswer` finds the reason from it.
    if (!isIndexCandidate(path, policy)) {
        return {std::nullopt, path};
    }
    const std::string homeCased = homeCasedPath(path);
    std::string settled;
    if (protectedFolder(homeCased)) {
        // Links are not followed inside protected folders: reading them may need the user's permission.
        settled = FolderKey::bundleTruncatedPath(homeCased).value_or(homeCased);
    } else {
        const std::string resolved = resolvingSymbolicLinks(homeCased, policy);
        // A link can lead out of home or into an excluded place. The target is kept then, so that
        // the refusal names the reason that fits where the folder really is.
        if (!isIndexCandidate(resolved, policy)) {
            settled = resolved;
        } else if (protectedFolder(resolved)) {
            settled = FolderKey::bundleTruncatedPath(resolved).value_or(resolved);
        } else {
            // A path inside an atomic folder settles on that folder, because its contents are
            // counted as one unit and not folder by folder.
            settled = policy.atomicAncestorOrSelf(resolved).value_or(resolved);
        }
    }
    // This path was already looked up above, so a second query would find nothing new.
    if (settled == path) {
        return {std::nullopt, path};
    }
    return {lookUp(settled), settled};
}

std::string FolderIndexReader::resolvingSymbolicLinks(const std::string& path, const IndexPathPolicy& policy) const {
    // Components are dropped by count, without comparing them, so the text must already be known
    // to lie below home. With home "/Users/me", "/Users/me/a/b" leaves "a" and "b". The `min`
    // makes a shorter path give an empty list.
    const std::size_t homePartCount = pathParts(homeDirectoryPath_).size();
    const auto partsBelowHome = [&](std::string_view text) {
        auto parts = pathParts(text);
        std::vector<std::string> remaining;
        for (std::size_t i = std::min(homePartCount, parts.size()); i < parts.size(); ++i) {
            remaining.emplace_back(parts[i]);
        }
        return remaining;
    };
    std::vector<std::string> remaining = partsBelowHome(path);
    std::size_t next = 0;
    std::string current = homeDirectoryPath_;
    int hops = 0;
    // The loop reads a component before it tests for the end, so it must not start on an empty
    // list.
    if (remaining.empty()) {
        return homeDirectoryPath_;
    }
    // `current` is the part already walked without meeting a link, and `remaining` from `next` on
    // is still to be checked. Each round tests one more component.
    while (true) {
        const std::string candidate = current + "/" + remaining[next++];
        std::string rest;
        for (std::size_t i = next; i < remaining.size(); ++i) {
            rest += "/" + remaining[i];
        }
        // This test comes before the link is read, so nothing excluded or protected is touched.
        // The rest of the path is appended unresolved.
        if (!isIndexCandidate(candidate, policy) || protectedFolder(candidate)) {
            return candidate + rest;
        }
        auto target = symlinkDestination_(candidate);
        if (!target) {
            if (next == remaining.size()) {
                return candidate;
            }
            current = candidate;
            continue;
        }
        ++hops;
        // A relative target counts from the folder that holds the link. A link "/Users/me/a/l" to
        // "../b", with "/c" still to come, gives "/Users/me/a/../b/c" and then "/Users/me/b/c".
        if (!target->starts_with("/")) {
            target = current + "/" + *target;
        }
        const std::string resolved = lexicallyStandardizedPath(*target + rest);
        // The cap ends link cycles: on the 32nd link the walk stops and returns the path it has
        // reached. A target outside home or in an excluded place also ends it at once.
        if (hops > 31 || !isIndexCandidate(resolved, policy)) {
            return resolved;
        }
        // The target may contain links of its own, so the walk starts again from home. `hops` is
        // not reset, or a cycle would never reach the cap.
        remaining = partsBelowHome(homeCasedPath(resolved));
        next = 0;
        current = homeDirectoryPath_;
        if (remaining.empty()) {
            return homeDirectoryPath_;
        }
    }
}

// `call.index` is not null here, since both callers hold a record that came from it. The facts
// describe the record's whole anchor, which may be a different folder from the one requested.
FolderAnswer FolderIndexReader::indexedAnswer(const FolderRecord& folder, AnswerCall& call) const {
    const std::string& anchor = folder.anchorPath();
    const std::string root = expandedAnchorPath(anchor);
    // Home is tested before permissions, so it is reported as too broad whatever access there is.
    if (root == homeDirectoryPath_) {
        return FolderAnswer::notCovered(NotCoveredReason::tooBroad);
    }
    // Without access, a folder above a protected one is refused as well as one inside it.
    if (!call.canReadProtectedFolders &&
        (protectedFolder(folder.scan().path()) || protectedFolder(root) || containsProtectedFolder(root))) {
        return FolderAnswer::notCovered(NotCoveredReason::needsFullDiskAccess);
    }
    const auto summary = call.index->anchorSummary(anchor, root, call.includeChildren);
    if (!summary) {
        return FolderAnswer::notFound();
    }
    const auto [predictions, stale] =
        storedPredictions(summary->representativePath(), call.index->predictions(summary->representativePath()));
    std::vector<ActivityWindow> activity;
    for (const auto& window : call.index->activity(root, call.now)) {
        activity.emplace_back(ActivityWindow::DayRange{window.daysAgo().lower, window.daysAgo().upper}, window.events(),
                              window.writes(), window.deletes(), window.bytesWritten());
    }

    // The paths are collected in the order of the parts, so `partParents[i]` belongs to part `i`.
    std::vector<std::string> partPaths;
    for (const auto& part : summary->largestParts()) {
        partPaths.push_back(part.anchorPath());
    }
    const auto partParents = parentNames(partPaths);
    std::vector<FolderPart> parts;
    for (std::size_t i = 0; i < summary->largestParts().size(); ++i) {
        const auto& part = summary->largestParts()[i];
        parts.emplace_back(folderIDText(part.folderID()), lastPathComponent(part.anchorPath()), part.sizeBytes(),
                           partParents[i]);
    }

    // Stays nullopt when the summary has no child list, which differs from an empty list: that
    // gives a FolderChildren with no folders.
    std::optional<FolderChildren> children;
    if (const auto& listed = summary->children()) {
        constexpr std::size_t shown = 10;
        // Children are shown in the order of the summary and the others are folded into a count
        // and a size. With 13 children, 10 are listed, the count is 3 and `otherSize` adds up the
        // last three.
        const std::size_t count = std::min(shown, listed->size());
        std::vector<std::string> childPaths;
        for (std::size_t i = 0; i < count; ++i) {
            childPaths.push_back((*listed)[i].path());
        }
        const auto childParents = parentNames(childPaths);
        std::vector<ChildFolder> folders;
        for (std::size_t i = 0; i < count; ++i) {
            const auto& child = (*listed)[i];
            // A child gets an ID only when it is the root of its own anchor. A request by ID is
            // answered for the anchor, so any other child's ID would describe a different folder.
            const bool isAnchorRoot =
                child.folderID() && child.anchorPath() && expandedAnchorPath(*child.anchorPath()) == child.path();
            folders.emplace_back(isAnchorRoot ? std::optional(folderIDText(*child.folderID())) : std::nullopt,
                                 lastPathComponent(child.path()), child.sizeBytes(), child.fileCount(),
                                 childParents[i]);
        }
        std::int64_t otherSize = 0;
        for (std::size_t i = count; i < listed->size(); ++i) {
            otherSize += (*listed)[i].sizeBytes();
        }
        children.emplace(std::move(folders), static_cast<std::ptrdiff_t>(listed->size() - count), otherSize,
                         summary->directFileCount(), summary->directSizeBytes());
    }

    // Without predictions the derived facts are nullopt, and the `has_value` flag tells that apart
    // from predictions that lack a single value.
    return FolderAnswer::described(FolderFacts(
        folderIDText(summary->representativeFolderID()), lastPathComponent(summary->anchorPath()),
        summary->totalSizeBytes(), summary->fileCount(), summary->largestFileSizeBytes(), std::move(activity),
        summary->lastEventAt(), call.trackingOrigin, predictions.has_value(),
        predictions ? predictions->coldness : std::nullopt,
        predictions && predictions->archetype ? predictions->archetype->name : std::nullopt,
        predictions && predictions->lineage ? std::optional(predictionOwner(*predictions->lineage)) : std::nullopt,
        stale, fileTypeCounts(summary->extensionHistogram()),
        summary->extensionBytes() ? std::optional(fileTypeBytes(*summary->extensionBytes())) : std::nullopt,
        summary->oldestFileModifiedAt(), summary->newestFileModifiedAt(), summary->subfolderCount(), std::move(parts),
        std::move(children)));
}

FolderAnswer FolderIndexReader::unindexedAnswer(const std::string& path, AnswerCall& call) const {
    // The checks run from fixed refusals to disk work: home, outside home, excluded places,
    // missing permission, and only then a quick look.
    const std::string lowerPath = lowercased(path);
    const std::string lowerHome = lowercased(homeDirectoryPath_);
    if (lowerPath == lowerHome) {
        return FolderAnswer::notCovered(NotCoveredReason::tooBroad);
    }
    if (!lowerPath.starts_with(lowerHome + "/")) {
        return FolderAnswer::notCovered(NotCoveredReason::outsideHome);
    }
    if (const auto reason = call.policy->exclusionReason(path)) {
        switch (*reason) {
        case IndexPathPolicy::ExclusionReason::cloudStorage:
            return FolderAnswer::notCovered(NotCoveredReason::cloudFolder);
        case IndexPathPolicy::ExclusionReason::mailOrMessages:
            return FolderAnswer::notCovered(NotCoveredReason::mailOrMessages);
        case IndexPathPolicy::ExclusionReason::keychains:
            return FolderAnswer::notCovered(NotCoveredReason::privateData);
        case IndexPathPolicy::ExclusionReason::trash:
            return FolderAnswer::notCovered(NotCoveredReason::trash);
        }
    }
    // Used only if the quick look yields nothing. When access is granted now but the index does
    // not hold the protected folder, the more specific reason replaces this one.
    NotCoveredReason fallback = NotCoveredReason::notIndexedYet;
    if (const auto folder = protectedFolder(path)) {
        if (!call.canReadProtectedFolders) {
            return FolderAnswer::notCovered(NotCoveredReason::needsFullDiskAccess);
        }
        if (call.index && !call.index->hasFolder(*folder)) {
            fallback = NotCoveredReason::notIndexedWithoutFullDiskAccess;
        }
    }
    if (auto look = quickLook(path, call)) {
        return FolderAnswer::quickLook(std::move(*look));
    }
    return FolderAnswer::notCovered(fallback);
}

} // namespace CapabilityFront
