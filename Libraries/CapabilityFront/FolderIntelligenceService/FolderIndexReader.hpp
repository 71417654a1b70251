#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/ExtensionHistogram.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderPredictionRecord.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReadConnection.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictions.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>

#include <FolderInsightServiceAPI/FileTypeCounts.hpp>
#include <FolderInsightServiceAPI/FolderAnswer.hpp>
#include <FolderInsightServiceAPI/FolderTotals.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/OSLog/LogSink.hpp>
#include <Platform/OSLog/Logger.hpp>
#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CapabilityFront {

class FolderFileSystem;
class IndexPathPolicy;

/// The folder tools' read-only view of the folder index. Every call opens its own read-only connection with the key
/// read at that moment and closes it before returning; nothing creates an index, a file or a key. Fields are fixed at
/// construction; the only changing state is the short-lived overview cache. Safe on any thread.
class FolderIndexReader final : public FolderIndexReading {
public:
    using Clock = std::function<Platform::Foundation::Date()>;
    using HostAnswer = std::function<bool()>;
    /// Opens the index read-only; throws `FolderIndexReadError` or another error.
    using IndexOpener = std::function<std::unique_ptr<FolderIndexReadConnection>(
        const Platform::Foundation::URL& url, const Platform::Foundation::Data& key)>;
    using SymlinkDestination = std::function<std::optional<std::string>(const std::string& path)>;

    /// What the host does not choose; every empty member takes the platform's service.
    struct Environment {
        /// Null: the user's Secret Service.
        std::shared_ptr<const Platform::SecretStore::GenericPasswordStore> secretStore;
        /// Null: the process's system-log sink.
        std::shared_ptr<Platform::OSLog::LogSink> logSink;
        /// Empty: the tag of the model release file, loaded once.
        std::function<std::optional<std::string>()> loadReleaseTag;
        /// Empty: the wall clock.
        Clock clock;
        /// Empty: `readlink`.
        SymlinkDestination symlinkDestination;
        /// Null: the real file system.
        std::shared_ptr<const FolderFileSystem> fileSystem;
        /// Empty: `FolderIndexReadConnection::open`.
        IndexOpener openIndex;
    };

    static constexpr std::string_view keychainService = "com.dravix.Sparrowick.FolderIntelligence.IndexKey";
    static constexpr std::string_view logCategory = "FolderIntelligenceLifecycle";
    static constexpr std::string_view logSource = "FolderIntelligenceService/FolderIndexReader";
    static constexpr double defaultQuickLookTimeLimit = 1.0;
    static constexpr std::int64_t defaultQuickLookFileLimit = 50000;
    /// How long a built overview is reused, in seconds either side of its build time.
    static constexpr double overviewReuseSeconds = 60;

    /// Home folders that requests may name alone, matched ignoring case in this order.
    static const std::array<std::string, 6> wellKnownFolderNames;

    /// `homeDirectoryPath` is kept exactly as given. Reads nothing but the model release file.
    FolderIndexReader(const Platform::Foundation::URL& dataDirectory, std::string homeDirectoryPath,
                      std::optional<std::string> keychainAccessGroup, HostAnswer canReadProtectedFolders,
                      HostAnswer isIndexOn, Environment environment = {});
    ~FolderIndexReader() override;
    FolderIndexReader(const FolderIndexReader&) = delete;
    FolderIndexReader& operator=(const FolderIndexReader&) = delete;

    [[nodiscard]] const Platform::Foundation::URL& databaseURL() const { return databaseURL_; }
    [[nodiscard]] const std::string& homeDirectoryPath() const { return homeDirectoryPath_; }
    [[nodiscard]] const std::optional<std::string>& releaseTag() const { return releaseTag_; }

    /// The whole index over the last `activityDays` days (1 to 91 asked of the index), reused for 60 s per day count
    /// and host answers; the empty overview when the index is off or cannot be opened. Throws the index's read errors.
    [[nodiscard]] FolderInsightServiceAPI::IndexOverview overview(std::ptrdiff_t activityDays,
                                                                  Platform::Foundation::Date now) const override;
    /// Each readable folder id ("f_" and decimal digits) whose anchor lies strictly inside the home folder, mapped
    /// to its stored anchor path; empty without an index.
    [[nodiscard]] std::unordered_map<std::string, std::string> locations(const std::vector<std::string>& ids) const;
    /// Home-relative paths of folders whose own name is one of `names`, in path order, at most `limit`, each
    /// accepted by `accept` (called on this thread only). Throws `FolderIndexReaderError::noIndex`.
    [[nodiscard]] std::vector<std::string> folders(const std::vector<std::string>& names, const PathPredicate& accept,
                                                   std::ptrdiff_t limit) const override;
    /// Own names of home folders close to one of `names`, as the index finds them. Throws `noIndex`.
    [[nodiscard]] std::vector<std::string> folderNames(const std::vector<std::string>& names,
                                                       const PathPredicate& accept,
                                                       std::ptrdiff_t limit) const override;
    /// The subtree totals of home folders by name or home-relative path, keyed by the name as given; names outside
    /// the home folder, the home folder itself, unreadable protected ones and unindexed ones are left out. Throws
    /// `noIndex`.
    [[nodiscard]] std::unordered_map<std::string, FolderInsightServiceAPI::FolderTotals>
    totals(const std::vector<std::string>& names) const override;

    /// One answer per request, in order: a folder id, a well-known home folder name, "~/…" or an absolute path.
    /// Runs on the calling thread with one index connection, one path policy and one quick-look budget; writes
    /// nothing. Throws only the index's read errors, after closing it; no file-system failure fails the call.
    [[nodiscard]] std::vector<FolderInsightServiceAPI::FolderAnswer>
    answers(const std::vector<std::string>& requests, bool includeChildren,
            Platform::Foundation::Date now) const override;

    // Steps shared by the operations.

    /// An open connection, or none when the index is off, has no readable key or cannot be opened (logged unless
    /// the file is missing or the key unreadable).
    [[nodiscard]] std::unique_ptr<FolderIndexReadConnection> openDatabase() const;
    /// The prompt-protected folders (home + "/" + each entry), in list order.
    [[nodiscard]] const std::vector<std::string>& protectedFolders() const { return protectedFolders_; }
    /// The first protected folder that is or holds `path`, ignoring case, as built.
    [[nodiscard]] std::optional<std::string> protectedFolder(std::string_view path) const;
    /// Whether a protected folder lies strictly inside `path`, ignoring case.
    [[nodiscard]] bool containsProtectedFolder(std::string_view path) const;
    /// The protected folders when they may not be read now, else none.
    [[nodiscard]] std::vector<std::string> excludedSubtrees() const;
    /// "~/" is the home folder, "~/rest" lies in it; any other anchor is already absolute.
    [[nodiscard]] std::string expandedAnchorPath(std::string_view anchorPath) const;
    /// The path's leading home-folder parts, matched ignoring case, spelled as the stored home path.
    [[nodiscard]] std::string homeCasedPath(std::string_view path) const;
    /// The decoded rows and whether any row is of another model release (none is when there are no rows).
    [[nodiscard]] std::pair<std::optional<FolderPredictions>, bool>
    storedPredictions(const std::string& path, const std::vector<FolderPredictionRecord>& records) const;

    /// "/" and the pieces left once "", "." and ".." (with the piece before it) are dropped; never reads the disk.
    [[nodiscard]] static std::string lexicallyStandardizedPath(std::string_view path);
    [[nodiscard]] static FolderInsightServiceAPI::FileTypeCounts fileTypeCounts(const ExtensionHistogram& histogram);
    /// The nearest proper ancestor of `path` in `anchorPaths`; never the home folder "~" nor the root.
    [[nodiscard]] static std::optional<std::string>
    parentAnchorPath(std::string_view path, const std::unordered_set<std::string>& anchorPaths);
    /// The row id of "f_" and ASCII digits fitting a signed 64-bit number, leading zeros allowed.
    [[nodiscard]] static std::optional<std::int64_t> folderID(std::string_view text);

private:
    class RecentOverviews;
    struct QuickLookBudget;
    struct AnswerCall;

    [[nodiscard]] FolderInsightServiceAPI::IndexOverview buildOverview(std::ptrdiff_t activityDays,
                                                                       Platform::Foundation::Date now) const;
    /// `openDatabase()`, or `noIndex`.
    [[nodiscard]] std::unique_ptr<FolderIndexReadConnection> requireDatabase() const;

    [[nodiscard]] FolderInsightServiceAPI::FolderAnswer answer(const std::string& request, AnswerCall& call) const;
    [[nodiscard]] FolderInsightServiceAPI::FolderAnswer indexedAnswer(const FolderRecord& folder,
                                                                      AnswerCall& call) const;
    [[nodiscard]] FolderInsightServiceAPI::FolderAnswer unindexedAnswer(const std::string& path,
                                                                        AnswerCall& call) const;
    /// The absolute path a request names, or none.
    [[nodiscard]] std::optional<std::string> requestedPath(const std::string& request) const;
    /// The indexed folder at the path (links followed, bundles and repositories taken whole) and the path settled on.
    [[nodiscard]] std::pair<std::optional<FolderRecord>, std::string> resolveFolder(const std::string& path,
                                                                                    AnswerCall& call) const;
    [[nodiscard]] bool isIndexCandidate(const std::string& path, const IndexPathPolicy& policy) const;
    [[nodiscard]] std::string resolvingSymbolicLinks(const std::string& path, const IndexPathPolicy& policy) const;
    /// A bounded walk on disk of a home folder the index does not hold; none when nothing could be read.
    [[nodiscard]] std::optional<FolderInsightServiceAPI::FolderQuickLook> quickLook(const std::string& path,
                                                                                    AnswerCall& call) const;

    Platform::Foundation::URL databaseURL_;
    std::string homeDirectoryPath_;
    std::shared_ptr<const FolderFileSystem> fileSystem_;
    SymlinkDestination symlinkDestination_;
    std::function<std::optional<Platform::Foundation::Data>()> storedKey_;
    HostAnswer canReadProtectedFolders_;
    HostAnswer isIndexOn_;
    double quickLookTimeLimit_ = defaultQuickLookTimeLimit;
    std::int64_t quickLookFileLimit_ = defaultQuickLookFileLimit;
    Clock clock_;
    std::optional<std::string> releaseTag_;
    IndexOpener openIndex_;
    Platform::OSLog::Logger logger_;
    std::vector<std::string> protectedFolders_;
    std::vector<std::string> lowercasedProtectedFolders_;
    std::unique_ptr<RecentOverviews> overviews_;
};

} // namespace CapabilityFront
