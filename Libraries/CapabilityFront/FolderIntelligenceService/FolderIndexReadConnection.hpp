/*
 * Defines the boundary between the folder index reader and the database it reads: an abstract
 * connection with two factories and a set of pure virtual reads. A caller gets a connection from a
 * factory as a unique pointer, makes its reads and ends with `close()`. Lookups that may find
 * nothing return an empty optional, so absence stays apart from failure, which is thrown.
 */
#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/ActivityTotals.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/AnchorSummary.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/IndexOverviewRecord.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderSubtreeTotals.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

// A forward declaration is enough, since the class appears here only inside a `shared_ptr`
// parameter.
class FolderIndexDatabase;

/// The reads the folder index reader makes on one read-only connection. Every read throws the index's error;
/// `close()` never fails and a second call does nothing. Tests put counting or failing connections in its place.
class FolderIndexReadConnection {
public:
    using NamePredicate = std::function<bool(const std::string&)>;

    // Virtual because connections are destroyed through a `unique_ptr` to this base.
    virtual ~FolderIndexReadConnection() = default;

    /// Opens the existing index at `url` read-only with `key`; throws `FolderIndexReadError`.
    [[nodiscard]] static std::unique_ptr<FolderIndexReadConnection> open(const Platform::Foundation::URL& url,
                                                                         const Platform::Foundation::Data& key);
    /// Reads through an open database, which the connection closes.
    [[nodiscard]] static std::unique_ptr<FolderIndexReadConnection> over(std::shared_ptr<FolderIndexDatabase> database);

    // An exception leaving an implementation would end the process, so each one has to deal with
    // its failures inside.
    virtual void close() noexcept = 0;

    [[nodiscard]] virtual std::optional<Platform::Foundation::Date> trackingOrigin() = 0;
    // The reader clamps `activityDays` to 1 to 91 before this call and passes its model lineage as
    // `presenceOfModel`.
    [[nodiscard]] virtual IndexOverviewRecord indexOverview(Platform::Foundation::Date now, std::ptrdiff_t activityDays,
                                                            const std::string& presenceOfModel) = 0;
    // Takes the number behind the public id text, so 42 for "f_42".
    [[nodiscard]] virtual std::optional<FolderRecord> folderWithID(std::int64_t id) = 0;
    [[nodiscard]] virtual std::optional<FolderRecord> folder(const std::string& path) = 0;
    [[nodiscard]] virtual std::optional<FolderRecord> folderIgnoringCase(const std::string& path) = 0;
    [[nodiscard]] virtual bool hasFolder(const std::string& atOrUnder) = 0;
    [[nodiscard]] virtual std::optional<AnchorSummary>
    anchorSummary(const std::string& anchorPath, const std::optional<std::string>& rootPath, bool includeChildren) = 0;
    [[nodiscard]] virtual std::vector<FolderPredictionRecord> predictions(const std::string& path) = 0;
    [[nodiscard]] virtual std::vector<ActivityTotals> activity(const std::string& subtreeRoot,
                                                               Platform::Foundation::Date now) = 0;
    // `accept` is handed absolute paths: the reader cuts `base` and the slash off before it asks
    // its own caller's predicate.
    [[nodiscard]] virtual std::vector<std::string> folderPaths(const std::string& base,
                                                               const std::vector<std::string>& ownNames,
                                                               const std::vector<std::string>& excludingSubtrees,
                                                               std::ptrdiff_t limit, const NamePredicate& accept) = 0;
    // The reader hands its caller's predicate straight through here, with no prefix to cut off as
    // there is for `folderPaths`.
    [[nodiscard]] virtual std::vector<std::string> folderOwnNames(const std::string& base,
                                                                  const std::vector<std::string>& words,
                                                                  const std::vector<std::string>& excludingSubtrees,
                                                                  std::ptrdiff_t limit,
                                                                  const NamePredicate& accept) = 0;
    // On an empty result the reader leaves the name out of its totals instead of reporting zero
    // bytes.
    [[nodiscard]] virtual std::optional<FolderSubtreeTotals> subtreeTotals(const std::string& path) = 0;
};

} // namespace CapabilityFront
