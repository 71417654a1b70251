/*
 * Answers folder name searches from the folder index: paths for given names, close names, and size
 * and change facts for paths. Each query first checks that there is a reader, then runs on copies
 * of its input off the caller's thread and waits for the result. Only the path query reports why
 * it failed; the other two return an empty result.
 */
#include <CapabilityFront/Folders/FolderIndexNameSource.hpp>

#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderError.hpp>
#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>
#include <CapabilityFront/Folders/OffThePool.hpp>

#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace CapabilityFront {

namespace {

// Keeps the order of the input and any duplicates.
std::vector<std::string> ownNames(const std::vector<FolderName>& names) {
    std::vector<std::string> own;
    own.reserve(names.size());
    for (const FolderName& name : names) {
        own.push_back(name.ownName());
    }
    return own;
}

/// Index work off the caller's thread, waited for even when the calling task is cancelled: the folder search looks
/// at cancellation only after it has answered. `otherwise` stands in when the work cannot be run at all.
template <typename Work, typename Value = std::invoke_result_t<Work&>> Value awaited(Work work, Value otherwise) {
    try {
        // The scope must live until the work has returned, since it is what detaches the wait from
        // the calling task's cancellation.
        const Platform::Concurrency::TaskContext::Scope uncancelled(
            Platform::Concurrency::TaskContext::current().unstructured());
        return offThePool(std::move(work));
    } catch (...) {
        return otherwise;
    }
}

} // namespace

FolderIndexNameSource::FolderIndexNameSource(Reader reader) : key_("folder_index"), reader_(std::move(reader)) {}

const std::string& FolderIndexNameSource::key() const {
    return key_;
}

std::expected<std::vector<std::string>, FolderNameSourceUnavailable>
FolderIndexNameSource::folders(const std::vector<FolderName>& names) const {
    using Answer = std::expected<std::vector<std::string>, FolderNameSourceUnavailable>;
    if (!reader_) {
        // The stored reason is passed on as the raw value of the reader's error.
        return std::unexpected(
            FolderNameSourceUnavailable(std::string(Platform::Foundation::rawValue(reader_.error()))));
    }
    return awaited(
        [reader = *reader_, names]() -> Answer {
            // The counters belong to this one call; the reader runs the filter on this work item's thread.
            std::vector<std::ptrdiff_t> accepted(names.size(), 0);
            // A path may match several names and then counts for each of them. Once a name has
            // used up its share, paths matching only that name are turned down, so a common name
            // cannot crowd out a rare one.
            const auto filter = [&](const std::string& path) {
                bool matched = false;
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (accepted[i] < pathsPerName && names[i].names(path)) {
                        ++accepted[i];
                        matched = true;
                    }
                }
                return matched;
            };
            try {
                // Each accepted path raises at least one counter, so the filter cannot accept more
                // than this limit. With 3 names and a share of 10, say, that is 30 paths, and
                // fewer when paths match two names.
                return reader->folders(ownNames(names), filter,
                                       static_cast<std::ptrdiff_t>(names.size()) * pathsPerName);
            } catch (const FolderIndexReaderError&) {
                // Caught inside the work on purpose: an exception that reached awaited() would
                // come back as "unreadable" and lose this distinction.
                return std::unexpected(FolderNameSourceUnavailable("no_index"));
            } catch (...) {
                return std::unexpected(FolderNameSourceUnavailable("unreadable"));
            }
        },
        Answer(std::unexpected(FolderNameSourceUnavailable("unreadable"))));
}

// Close names are an extra, so a missing reader or a failed read looks the same to the caller as
// no close name.
std::vector<std::string> FolderIndexNameSource::folderNames(const std::vector<FolderName>& closeTo) const {
    if (!reader_) {
        return {};
    }
    return awaited(
        [reader = *reader_, names = closeTo]() -> std::vector<std::string> {
            const auto filter = [&](const std::string& candidate) {
                // Being close to one of the names is enough; the result does not tell which one.
                return std::ranges::any_of(
                    names, [&](const FolderName& name) { return FolderNameSimilarity::isClose(candidate, name); });
            };
            try {
                return reader->folderNames(ownNames(names), filter, closeNames);
            } catch (...) {
                return {};
            }
        },
        std::vector<std::string>{});
}

// A path for which the reader returns no totals is absent from the map, so callers have to expect
// gaps.
std::unordered_map<std::string, FolderSourceFacts>
FolderIndexNameSource::facts(const std::vector<std::string>& paths) const {
    using Facts = std::unordered_map<std::string, FolderSourceFacts>;
    if (!reader_) {
        return {};
    }
    return awaited(
        [reader = *reader_, paths]() -> Facts {
            Facts facts;
            try {
                for (const auto& [path, totals] : reader->totals(paths)) {
                    facts.emplace(path, FolderSourceFacts{totals.sizeBytes(), totals.lastChangedAt()});
                }
            } catch (...) {
                // A failure part way drops the facts gathered so far, so the map is never a
                // partial one cut off by an error.
                return {};
            }
            return facts;
        },
        Facts{});
}

} // namespace CapabilityFront
