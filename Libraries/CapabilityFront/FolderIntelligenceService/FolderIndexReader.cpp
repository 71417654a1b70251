/*
 * Answers questions about the user's folders from the stored index: a whole-index overview, anchor
 * locations for folder ids, name searches and subtree totals. Each operation gets a connection
 * from `openDatabase`, which asks the host switch, then reads the key, then opens the file.
 * Overviews and locations come back empty without an index, while searches and totals throw.
 * Folders the host may not read are filtered by comparing lower-cased paths with the protected
 * list built in the constructor. Overviews also pass through a cache with one build lock per key.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexReadError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelReleaseMetadata.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDataProtectionKeychain.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderSupport.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>
#include <unistd.h>

namespace CapabilityFront {

using FolderInsightServiceAPI::ActivityWindow;
using FolderInsightServiceAPI::FileTypeCounts;
using FolderInsightServiceAPI::FolderTotals;
using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using FolderInsightServiceAPI::OverviewParent;
using Platform::Foundation::Data;
using Platform::Foundation::Date;
using namespace FolderIndexReaderSupport;

namespace {

/// Unicode lower case; ASCII text, every anchor of an ordinary index, is lowered byte by byte to the same result.
std::string lowercased(std::string_view text) {
    // The cast matters where `char` is signed: a byte of 0x80 or more would be negative, pass the
    // test and be treated as ASCII.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return Platform::Foundation::Unicode::lowercased(text);
    }
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

/// Built overviews per day count and host answers. `lock` guards both maps and is held only to read or write one;
/// a key's read lock is held from the look-up through the build to the store, so one key builds once at a time.
class FolderIndexReader::RecentOverviews {
public:
    // Filled by position in `FolderIndexReader::overview`, so swapping the two flags would still
    // compile but mix up the host answers. A new field joins the comparison by itself but has to
    // be added to `KeyHash` by hand to spread the hash.
    struct Key {
        std::ptrdiff_t activityDays = 0;
        bool canReadProtectedFolders = false;
        bool isIndexOn = false;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Callers with the same key queue on its read lock; the first builds, and those behind it find
    // the fresh entry. Callers with other keys wait only for the brief map accesses.
    template <typename Build> IndexOverview overview(const Key& key, Date now, const Build& build) {
        // Declared before the guard so that this pointer keeps the mutex alive until after the
        // guard has unlocked it.
        const std::shared_ptr<std::mutex> keyLock = readLock(key);
        const std::lock_guard keyGuard(*keyLock);
        // The entry is copied out, so the age test and the return need no hold on `lock`.
        std::optional<std::pair<Date, IndexOverview>> entry;
        {
            const std::lock_guard guard(lock);
            if (const auto found = entries.find(key); found != entries.end()) {
                entry = found->second;
            }
        }
        // The absolute value covers a `now` earlier than the stored one: if the clock goes back an
        // hour, the difference is 3600 s and the overview is rebuilt, not reused for that hour.
        // The limit itself is excluded, so 59 s reuses and exactly 60 s rebuilds.
        if (entry && std::abs(entry->first.timeIntervalSince(now)) < overviewReuseSeconds) {
            return std::move(entry->second);
        }
        // Runs without `lock`, because a build reads the database. If it throws, nothing is
        // stored, the read lock is released and the next caller tries again.
        IndexOverview built = build();
        // `lock` is taken while the key's lock is held, never the other way round: `readLock` lets
        // go of `lock` before its caller waits on the key. Keeping this order rules out a deadlock
        // between the two.
        const std::lock_guard guard(lock);
        // Stamped with the caller's `now`, not the end of the build, so the time the build took
        // counts towards the entry's age.
        entries.insert_or_assign(key, std::pair<Date, IndexOverview>(now, built));
        return built;
    }

private:
    struct KeyHash {
        // With s as the hash of the day count, the result is 961 s plus 31 for readable folders
        // plus 1 for an index that is on. The four flag pairs therefore add 0, 1, 31 or 32 and
        // stay distinct for one day count.
        std::size_t operator()(const Key& key) const noexcept {
            std::size_t seed = std::hash<std::ptrdiff_t>{}(key.activityDays);
            seed = seed * 31 + (key.canReadProtectedFolders ? 1 : 0);
            return seed * 31 + (key.isIndexOn ? 1 : 0);
        }
    };

    // Finding and creating the mutex happen under one hold of `lock`, so two first callers with
    // the same key get the same mutex.
    std::shared_ptr<std::mutex> readLock(const Key& key) {
        const std::lock_guard guard(lock);
        // Indexing inserts a null pointer for a new key, which the next test fills.
        auto& slot = readLocks[key];
        if (!slot) {
            slot = std::make_shared<std::mutex>();
        }
        return slot;
    }

    std::mutex lock;
    std::unordered_map<Key, std::pair<Date, IndexOverview>, KeyHash> entries; // guarded by lock
    std::unordered_map<Key, std::shared_ptr<std::mutex>, KeyHash> readLocks;  // guarded by lock
};

namespace {

// A release file that cannot be loaded must not stop the reader from being constructed; the tag is
// then simply absent.
std::optional<std::string> loadReleaseTagFromModels() {
    try {
        return ModelReleaseMetadata::load(std::nullopt, Platform::Foundation::Bundle::main()).tag();
    } catch (...) {
        return std::nullopt;
    }
}

// Returns the raw link text, which may be relative, or none when the path is missing or is not a
// link.
std::optional<std::string> readLinkDestination(const std::string& path) {
    std::string buffer(256, '\0');
    while (true) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return std::nullopt;
        }
        // `readlink` cuts a long target without an error, so a result that fills the buffer may be
        // incomplete and is read again at twice the size. A 300-byte target first gives 256, then
        // 300 in a buffer of 512. A target of exactly 256 bytes also takes a second round.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

IndexOverview emptyOverview() {
    return IndexOverview(std::nullopt, 0, 0, 0, false, {}, {});
}

// Text form that `folderID` parses back for ids from zero up: 42 becomes "f_42".
std::string folderIDText(std::int64_t id) {
    return "f_" + std::to_string(id);
}

// Compares bytes, so callers lower-case both sides first. The slash test keeps siblings apart:
// "/home/u/music2" starts with "/home/u/music" but does not lie under it.
bool isAtOrUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

} // namespace

const std::array<std::string, 6> FolderIndexReader::wellKnownFolderNames{"Downloads", "Desktop", "Documents",
                                                                         "Movies",    "Music",   "Pictures"};

// Each initializer moves a different member out of `environment`. The secret store and the release
// tag loader are left in place, because the body still needs them.
FolderIndexReader::FolderIndexReader(const Platform::Foundation::URL& dataDirectory, std::string homeDirectoryPath,
                                     std::optional<std::string> keychainAccessGroup, HostAnswer canReadProtectedFolders,
                                     HostAnswer isIndexOn, Environment environment)
    : databaseURL_(dataDirectory.appendingPathComponent("FolderIntelligence", true).appendingPathComponent("index.db")),
      homeDirectoryPath_(std::move(homeDirectoryPath)),
      fileSystem_(environment.fileSystem ? std::move(environment.fileSystem)
                                         : std::make_shared<const FolderFileSystem>()),
      symlinkDestination_(environment.symlinkDestination ? std::move(environment.symlinkDestination)
                                                         : SymlinkDestination(readLinkDestination)),
      canReadProtectedFolders_(std::move(canReadProtectedFolders)), isIndexOn_(std::move(isIndexOn)),
      clock_(environment.clock ? std::move(environment.clock) : Clock([] { return Date::now(); })),
      openIndex_(environment.openIndex ? std::move(environment.openIndex)
                                       : IndexOpener(FolderIndexReadConnection::open)),
      logger_(std::string(logSource), std::string(logCategory),
              environment.logSink ? std::move(environment.logSink) : Platform::OSLog::LogSink::system()),
      overviews_(std::make_unique<RecentOverviews>()) {
    // The keychain object is made once, but the key is read anew at each call and never kept in a
    // field. It sits in a `shared_ptr` because `std::function` needs a callable that can be
    // copied.
    storedKey_ = [keychain = std::make_shared<const FolderIndexDataProtectionKeychain>(
                      std::string(keychainService), std::move(keychainAccessGroup),
                      std::move(environment.secretStore))] { return keychain->read(); };
    // Both lists are filled in step: `protectedFolder` matches on the lower-cased entry and
    // returns the original spelling at the same index.
    for (const std::string_view entry : IndexPathPolicy::promptProtectedFolders) {
        protectedFolders_.push_back(homeDirectoryPath_ + "/" + std::string(entry));
        lowercasedProtectedFolders_.push_back(lowercased(protectedFolders_.back()));
    }
    releaseTag_ = environment.loadReleaseTag ? environment.loadReleaseTag() : loadReleaseTagFromModels();
}

// Defined here, where `RecentOverviews` is a complete type, as destroying the `unique_ptr` to it
// requires.
FolderIndexReader::~FolderIndexReader() = default;

std::unique_ptr<FolderIndexReadConnection> FolderIndexReader::openDatabase() const {
    // Asked first, so that an index that is switched off causes neither a key read nor a file
    // access.
    if (!isIndexOn_()) {
        return nullptr;
    }
    std::optional<Data> key;
    try {
        key = storedKey_();
    } catch (...) {
        return nullptr;
    }
    if (!key) {
        return nullptr;
    }
    // The handlers only gather the text, so the three kinds of failure share one log call below.
    std::string failure;
    try {
        return openIndex_(databaseURL_, *key);
    } catch (const FolderIndexReadError& error) {
        // An index that does not exist yet is an ordinary state, so it is not logged as an error.
        if (error.kind() == FolderIndexReadError::Kind::missing) {
            return nullptr;
        }
        failure = error.description();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    // Tested first so the message is put together only when it will be used.
    if (logger_.isEnabled(Platform::OSLog::LogType::error)) {
        logger_.log(Platform::OSLog::LogType::error, "The folder index could not be opened: " + failure);
    }
    return nullptr;
}

// For operations whose empty result would read as "nothing matched"; the exception lets their
// callers tell that from having no index.
std::unique_ptr<FolderIndexReadConnection> FolderIndexReader::requireDatabase() const {
    auto database = openDatabase();
    if (!database) {
        throw FolderIndexReaderError::noIndex();
    }
    return database;
}

std::optional<std::string> FolderIndexReader::protectedFolder(std::string_view path) const {
    const std::string lower = lowercased(path);
    for (std::size_t i = 0; i < protectedFolders_.size(); ++i) {
        if (isAtOrUnder(lower, lowercasedProtectedFolders_[i])) {
            return protectedFolders_[i];
        }
    }
    return std::nullopt;
}

// The added slash makes the test strict. With "/home/u/a/b" protected, "/home/u/a" gives true,
// while "/home/u/a/b" itself and "/home/u/a/bc" give false. Callers that must also catch the
// folder itself call `protectedFolder` as well.
bool FolderIndexReader::containsProtectedFolder(std::string_view path) const {
    const std::string folder = lowercased(path) + "/";
    return std::any_of(lowercasedProtectedFolders_.begin(), lowercasedProtectedFolders_.end(),
                       [&](const std::string& protectedPath) { return protectedPath.starts_with(folder); });
}

std::vector<std::string> FolderIndexReader::excludedSubtrees() const {
    return canReadProtectedFolders_() ? std::vector<std::string>{} : protectedFolders_;
}

std::string FolderIndexReader::expandedAnchorPath(std::string_view anchorPath) const {
    // Handled apart from the general case, which would give the home path a trailing slash and
    // break the equality test in `locations`.
    if (anchorPath == "~/") {
        return homeDirectoryPath_;
    }
    if (anchorPath.starts_with("~/")) {
        return homeDirectoryPath_ + "/" + std::string(anchorPath.substr(2));
    }
    return std::string(anchorPath);
}

// With home "/home/u", the path "/Home/U/Music" becomes "/home/u/Music"; the parts after home keep
// their spelling. A path with fewer parts than home, or with a differing one, comes back
// unchanged.
std::string FolderIndexReader::homeCasedPath(std::string_view path) const {
    const auto homeParts = pathParts(homeDirectoryPath_);
    const auto parts = pathParts(path);
    if (parts.size() < homeParts.size()) {
        return std::string(path);
    }
    for (std::size_t i = 0; i < homeParts.size(); ++i) {
        // The exact comparison comes first, so the usual matching part is not lower-cased.
        if (parts[i] != homeParts[i] && lowercased(parts[i]) != lowercased(homeParts[i])) {
            return std::string(path);
        }
    }
    std::string result = homeDirectoryPath_;
    for (std::size_t i = homeParts.size(); i < parts.size(); ++i) {
        // Keeps a home path that already ends in a slash, such as "/", from getting a second one.
        if (result.empty() || result.back() != '/') {
            result += '/';
        }
        result += parts[i];
    }
    return result;
}

std::pair<std::optional<FolderPredictions>, bool>
FolderIndexReader::storedPredictions(const std::string& path,
                                     const std::vector<FolderPredictionRecord>& records) const {
    const bool stale = !records.empty() && arePredictionVersionsStale(records, releaseTag_);
    return {FolderPredictions::make(path, records, stale), stale};
}

// Turns "/a/./b/../c" into "/a/c". `kept` outlives the list that `pathParts` returns, so its
// pieces have to be views into `path` itself.
std::string FolderIndexReader::lexicallyStandardizedPath(std::string_view path) {
    std::vector<std::string_view> kept;
    for (const std::string_view piece : pathParts(path)) {
        if (piece == ".") {
            continue;
        }
        if (piece == "..") {
            // A ".." with nothing before it is dropped, so "/../a" gives "/a".
            if (!kept.empty()) {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(piece);
    }
    std::string result;
    for (const std::string_view piece : kept) {
        result += '/';
        result += piece;
    }
    return result.empty() ? "/" : result;
}

FileTypeCounts FolderIndexReader::fileTypeCounts(const ExtensionHistogram& histogram) {
    using B = ExtensionBucket;
    // The counts are passed by position, so this order has to match the constructor's parameters;
    // a swap would compile unnoticed.
    return FileTypeCounts(histogram[B::code], histogram[B::document], histogram[B::mediaImage],
                          histogram[B::mediaVideo], histogram[B::mediaAudio], histogram[B::text],
                          histogram[B::compressed], histogram[B::system], histogram[B::app], histogram[B::other]);
}

// Climbs one level per pass. For "~/a/b/c" with only "~/a" in the set, it tries "~/a/b", then
// returns "~/a". The string shrinks each time, so the loop ends.
std::optional<std::string> FolderIndexReader::parentAnchorPath(std::string_view path,
                                                               const std::unordered_set<std::string>& anchorPaths) {
    std::string s(path);
    while (true) {
        // Trailing slashes go first, or the cut below would remove only the slash and not a level.
        // A lone "/" is kept, then cut to nothing and answered with none.
        while (s.size() >= 2 && s.back() == '/') {
            s.pop_back();
        }
        const auto slash = s.rfind('/');
        if (slash == std::string::npos) {
            return std::nullopt;
        }
        s.resize(slash);
        if (s.empty() || s == "~") {
            return std::nullopt;
        }
        if (anchorPaths.contains(s)) {
            return s;
        }
    }
}

std::optional<std::int64_t> FolderIndexReader::folderID(std::string_view text) {
    if (!text.starts_with("f_")) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(2);
    // `from_chars` accepts a minus sign, so this check is what rejects "f_-1".
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number beyond 9223372036854775807 is reported as out of range and gives none, not a
    // wrapped id. "f_007" parses as 7.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

IndexOverview FolderIndexReader::overview(std::ptrdiff_t activityDays, Date now) const {
    const bool canRead = canReadProtectedFolders_();
    const bool isOn = isIndexOn_();
    // The key holds the day count as given, before the clamp in `buildOverview`. Counts 0 and 1
    // are thus cached apart, though both ask the index for one day.
    return overviews_->overview({activityDays, canRead, isOn}, now, [&] { return buildOverview(activityDays, now); });
}

// Works in passes over the anchors: expand the paths, mark protection, choose the listed parents,
// link children to them, then add up sizes and emit folders and parents. The side vectors share
// the index of `anchors`.
IndexOverview FolderIndexReader::buildOverview(std::ptrdiff_t activityDays, Date now) const {
    const ConnectionGuard database(openDatabase());
    if (!database) {
        return emptyOverview();
    }
    const std::optional<Date> observedSince = database->trackingOrigin();
    const bool canRead = canReadProtectedFolders_();
    // Out-of-range day counts are pulled in, not refused: 0 becomes 1 and 365 becomes 91.
    const IndexOverviewRecord record = database->indexOverview(now, std::clamp<std::ptrdiff_t>(activityDays, 1, 91),
                                                               std::string(FolderPredictionModel::lineage));
    const auto& anchors = record.anchors();

    std::vector<std::string> expanded;
    expanded.reserve(anchors.size());
    std::unordered_set<std::string> anchorPaths;
    anchorPaths.reserve(anchors.size());
    for (const auto& anchor : anchors) {
        // The expanded copy is lower-cased for the protection tests, while the set below keeps the
        // stored spelling that `parentAnchorPath` looks up.
        expanded.push_back(lowercased(expandedAnchorPath(anchor.anchorPath())));
        anchorPaths.insert(anchor.anchorPath());
    }
    // Same rule as `protectedFolder`, but for a path already lowered, which saves lowering each
    // anchor again.
    const auto liesInProtected = [&](const std::string& path) {
        return std::any_of(lowercasedProtectedFolders_.begin(), lowercasedProtectedFolders_.end(),
                           [&](const std::string& folder) { return isAtOrUnder(path, folder); });
    };
    const auto holdsProtected = [&](const std::string& path) {
        const std::string folder = path + "/";
        return std::any_of(lowercasedProtectedFolders_.begin(), lowercasedProtectedFolders_.end(),
                           [&](const std::string& protectedPath) { return protectedPath.starts_with(folder); });
    };

    // Protection matters only when the folders cannot be read: asked once per anchor, then.
    std::vector<char> lies(anchors.size(), 0);
    std::vector<char> holds(anchors.size(), 0);
    if (!canRead) {
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            lies[i] = liesInProtected(expanded[i]) ? 1 : 0;
            holds[i] = holdsProtected(expanded[i]) ? 1 : 0;
        }
    }

    std::vector<std::size_t> candidates;
    std::unordered_map<std::string, std::string> parentIDs;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const auto& anchor = anchors[i];
        // Leaves are emitted as folders instead, and `parentAnchorPath` never yields the home
        // folder, so neither can serve as a parent here.
        if (anchor.isLeaf() || anchor.anchorPath() == "~/") {
            continue;
        }
        // A parent that holds a protected folder is not listed, yet its own bytes still count as
        // covered in the totals loop.
        if (lies[i] || holds[i]) {
            continue;
        }
        candidates.push_back(i);
        parentIDs.emplace(anchor.anchorPath(), folderIDText(anchor.representativeFolderID()));
    }

    std::unordered_map<std::string, std::string> parentOf;
    std::unordered_map<std::string, std::ptrdiff_t> childCounts;
    // Only the nearest ancestor anchor counts. If that one is not listed, the child gets no parent
    // id, and the search does not go on to a higher one. With "~/a" listed as row 7, children
    // "~/a/b" and "~/a/c" give it a count of 2 and both get "f_7".
    for (const auto& anchor : anchors) {
        if (auto parent = parentAnchorPath(anchor.anchorPath(), anchorPaths)) {
            if (parentIDs.contains(*parent)) {
                ++childCounts[*parent];
            }
            // The move comes last, because the count above still reads the string.
            parentOf.emplace(anchor.anchorPath(), std::move(*parent));
        }
    }
    const auto parentFolderID = [&](const std::string& anchorPath) -> std::optional<std::string> {
        const auto parent = parentOf.find(anchorPath);
        if (parent == parentOf.end()) {
            return std::nullopt;
        }
        const auto id = parentIDs.find(parent->second);
        return id == parentIDs.end() ? std::nullopt : std::optional<std::string>(id->second);
    };

    std::int64_t covered = 0;
    std::ptrdiff_t coveredFiles = 0;
    std::int64_t uncounted = 0;
    std::vector<OverviewFolder> folders;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const auto& anchor = anchors[i];
        // Each anchor's bytes go to exactly one sum, covered or uncounted. A leaf is dropped if it
        // lies in or holds a protected folder, a non-leaf only if it lies in one.
        if (lies[i] || (anchor.isLeaf() && holds[i])) {
            uncounted += anchor.totalSizeBytes();
            continue;
        }
        covered += anchor.totalSizeBytes();
        coveredFiles += anchor.fileCount();
        // Non-leaf anchors add to the totals but appear only in the parents list.
        if (!anchor.isLeaf()) {
            continue;
        }
        const auto [predictions, stale] = storedPredictions(anchor.representativePath(), anchor.predictions());
        const auto& activity = anchor.activity();
        // Predictions may be missing as a whole or in part, so each value taken from them is
        // tested on its own. The flag before the coldness tells "no predictions" from "predictions
        // without a coldness".
        folders.emplace_back(folderIDText(anchor.representativeFolderID()), lastPathComponent(anchor.anchorPath()),
                             lastPathComponent(deletingLastPathComponent(anchor.anchorPath())), anchor.totalSizeBytes(),
                             anchor.fileCount(), fileTypeCounts(anchor.extensionHistogram()),
                             anchor.oldestFileModifiedAt(), anchor.newestFileModifiedAt(), anchor.lastEventAt(),
                             ActivityWindow({activity.daysAgo().lower, activity.daysAgo().upper}, activity.events(),
                                            activity.writes(), activity.deletes(), activity.bytesWritten()),
                             predictions.has_value(), predictions ? predictions->coldness : std::nullopt,
                             predictions && predictions->archetype ? predictions->archetype->name : std::nullopt,
                             predictions && predictions->lineage ? std::optional(predictionOwner(*predictions->lineage))
                                                                 : std::nullopt,
                             stale, parentFolderID(anchor.anchorPath()));
    }

    std::vector<OverviewParent> parents;
    parents.reserve(candidates.size());
    for (const std::size_t i : candidates) {
        const auto& anchor = anchors[i];
        const auto count = childCounts.find(anchor.anchorPath());
        // `at` cannot throw, since each candidate index was added together with its entry in
        // `parentIDs`.
        parents.emplace_back(parentIDs.at(anchor.anchorPath()), lastPathComponent(anchor.anchorPath()),
                             lastPathComponent(deletingLastPathComponent(anchor.anchorPath())),
                             count == childCounts.end() ? 0 : count->second, anchor.newestFileModifiedAt(),
                             anchor.lastEventAt(), anchor.activity().events(), parentFolderID(anchor.anchorPath()));
    }
    return IndexOverview(observedSince, covered, coveredFiles, uncounted, record.hasPredictionOfModel(),
                         std::move(folders), std::move(parents));
}

std::unordered_map<std::string, std::string> FolderIndexReader::locations(const std::vector<std::string>& ids) const {
    const ConnectionGuard database(openDatabase());
    std::unordered_map<std::string, std::string> result;
    if (!database) {
        return result;
    }
    const bool canRead = canReadProtectedFolders_();
    std::unordered_set<std::string> seen;
    for (const std::string& id : ids) {
        // Also remembers ids that led nowhere, so a repeated bad id costs no second query.
        if (!seen.insert(id).second) {
            continue;
        }
        const auto rowID = folderID(id);
        if (!rowID) {
            continue;
        }
        const auto record = database->folderWithID(*rowID);
        if (!record) {
            continue;
        }
        const std::string& anchor = record->anchorPath();
        // Anchors outside the home folder are left out; "~/" passes here and is dropped by the
        // comparison with the home path.
        if (!anchor.starts_with("~/")) {
            continue;
        }
        const std::string expanded = expandedAnchorPath(anchor);
        if (expanded == homeDirectoryPath_) {
            continue;
        }
        // The scanned path and the anchor are separate values in the record, so both are checked.
        // The last test drops an anchor that has a protected folder inside it.
        if (!canRead && (protectedFolder(record->scan().path()) || protectedFolder(expanded) ||
                         containsProtectedFolder(expanded))) {
            continue;
        }
        // Keyed by the id as the caller wrote it, so "f_7" and "f_007" both appear if both were
        // asked for.
        result.emplace(id, anchor);
    }
    return result;
}

std::vector<std::string> FolderIndexReader::folders(const std::vector<std::string>& names, const PathPredicate& accept,
                                                    std::ptrdiff_t limit) const {
    const ConnectionGuard database(requireDatabase());
    const std::string prefix = homeDirectoryPath_ + "/";
    auto paths =
        database->folderPaths(homeDirectoryPath_, names, excludedSubtrees(), limit, [&](const std::string& path) {
            // The index works with absolute paths, the caller with home-relative ones: for home
            // "/home/u", "/home/u/Music/Live" is offered as "Music/Live". The length test comes
            // first because the home path is shorter than the prefix, and `substr` would throw on
            // it.
            return path.size() > prefix.size() && accept(path.substr(prefix.size()));
        });
    for (auto& path : paths) {
        path.erase(0, std::min(prefix.size(), path.size()));
    }
    return paths;
}

std::vector<std::string> FolderIndexReader::folderNames(const std::vector<std::string>& names,
                                                        const PathPredicate& accept, std::ptrdiff_t limit) const {
    const ConnectionGuard database(requireDatabase());
    return database->folderOwnNames(homeDirectoryPath_, names, excludedSubtrees(), limit, accept);
}

std::unordered_map<std::string, FolderTotals> FolderIndexReader::totals(const std::vector<std::string>& names) const {
    const ConnectionGuard database(requireDatabase());
    const bool canRead = canReadProtectedFolders_();
    const std::string lowerHome = lowercased(homeDirectoryPath_);
    std::unordered_map<std::string, FolderTotals> result;
    for (const std::string& name : names) {
        // A repeated name that already has totals is not queried again.
        if (result.contains(name)) {
            continue;
        }
        // Resolving ".." before the containment test is what makes that test hold: for home
        // "/home/u", "../v" becomes "/home/v" and is left out, and "Music/.." becomes the home
        // folder itself, which is left out too.
        const std::string path = lexicallyStandardizedPath(homeDirectoryPath_ + "/" + name);
        if (!isAtOrUnder(lowercased(path), lowerHome) || path == homeDirectoryPath_) {
            continue;
        }
        // Checked in both directions, because the totals of a folder above a protected one would
        // take in the protected content.
        if (!canRead && (protectedFolder(path) || containsProtectedFolder(path))) {
            continue;
        }
        if (const auto totals = database->subtreeTotals(path)) {
            result.emplace(name, FolderTotals(totals->sizeBytes, totals->lastChangedAt));
        }
    }
    return result;
}

} // namespace CapabilityFront
