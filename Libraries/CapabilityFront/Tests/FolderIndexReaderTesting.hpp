/*
 * Supplies what the reader tests share: a writer for fixture index files and a fixture that builds
 * readers over them. ReaderFixture hands a reader its key store, log sink, clock and open function
 * through an Environment. The open function wraps the real connection in a SeamConnection, which
 * reports to the IndexSeam the test holds, so opens, closes and requested day counts stay visible
 * and a chosen read can be made to fail. Write the index first, then adjust the fixture, then
 * build the reader.
 */
#pragma once

#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDataProtectionKeychain.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReader.hpp>

#include <Platform/OSLog/LogSink.hpp>
#include <Platform/SQLite/Database.hpp>
#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace CapabilityFront::Testing {

/// Keeps every entry it is given.
class RecordingIndexLogSink final : public Platform::OSLog::LogSink {
public:
    struct Entry {
        std::string subsystem;
        std::string category;
        Platform::OSLog::LogType type;
        std::string message;
    };

    // Accepts entries of every type, so a test that expects an empty log proves that nothing was
    // written, not that something was filtered out.
    [[nodiscard]] bool isEnabled(std::string_view, std::string_view, Platform::OSLog::LogType) const override {
        return true;
    }
    // Copies the texts into strings of its own, so the kept entries do not depend on the lifetime
    // of the entry passed in.
    void write(const Platform::OSLog::LogEntry& entry) override {
        const std::lock_guard guard(lock_);
        entries_.push_back(
            {std::string(entry.subsystem), std::string(entry.category), entry.type, std::string(entry.message)});
    }
    // Returns a copy made under the lock, so the caller can go through it while other threads go
    // on writing.
    [[nodiscard]] std::vector<Entry> entries() const {
        const std::lock_guard guard(lock_);
        return entries_;
    }

private:
    mutable std::mutex lock_;
    std::vector<Entry> entries_; // guarded by lock_
};

/// Counts the connections the reader opens and closes, and fails the named read when asked.
struct IndexSeam {
    // Atomic because tests may run one reader from several threads at once.
    std::atomic<int> opens = 0;
    std::atomic<int> closes = 0;
    /// The day counts the overview reads asked for.
    std::mutex lock;
    std::vector<std::ptrdiff_t> overviewDays; // guarded by lock
    // Read without a lock, so change it only while no reader call is running. It stays in force
    // until changed, so every later call of that read fails too.
    std::string failOn;                       // set before the reader runs

    [[nodiscard]] std::vector<std::ptrdiff_t> days() {
        const std::lock_guard guard(lock);
        return overviewDays;
    }
};

// Passes each read on to the real connection after check() has had the chance to throw, so an
// injected failure never reaches the index. A method added to the base class needs the same two
// steps here, with its own name as the text given to check().
class SeamConnection final : public FolderIndexReadConnection {
public:
    SeamConnection(std::unique_ptr<FolderIndexReadConnection> inner, std::shared_ptr<IndexSeam> seam)
        : inner_(std::move(inner)), seam_(std::move(seam)) {}

    // Has no check(), because an exception leaving a noexcept function would end the program.
    // Counting here lets a test compare opens with closes after a failure.
    void close() noexcept override {
        ++seam_->closes;
        inner_->close();
    }
    std::optional<Platform::Foundation::Date> trackingOrigin() override {
        check("trackingOrigin");
        return inner_->trackingOrigin();
    }
    IndexOverviewRecord indexOverview(Platform::Foundation::Date now, std::ptrdiff_t days,
                                      const std::string& model) override {
        {
            // The day count is noted before check(), so a read that is made to fail is recorded as
            // well. The guard's block ends before the real read, so the lock is not held during
            // it.
            const std::lock_guard guard(seam_->lock);
            seam_->overviewDays.push_back(days);
        }
        check("indexOverview");
        return inner_->indexOverview(now, days, model);
    }
    std::optional<FolderRecord> folderWithID(std::int64_t id) override {
        check("folderWithID");
        return inner_->folderWithID(id);
    }
    std::optional<FolderRecord> folder(const std::string& path) override {
        check("folder");
        return inner_->folder(path);
    }
    std::optional<FolderRecord> folderIgnoringCase(const std::string& path) override {
        check("folderIgnoringCase");
        return inner_->folderIgnoringCase(path);
    }
    bool hasFolder(const std::string& path) override {
        check("hasFolder");
        return inner_->hasFolder(path);
    }
    std::optional<AnchorSummary> anchorSummary(const std::string& anchorPath, const std::optional<std::string>& root,
                                               bool includeChildren) override {
        check("anchorSummary");
        return inner_->anchorSummary(anchorPath, root, includeChildren);
    }
    std::vector<FolderPredictionRecord> predictions(const std::string& path) override {
        check("predictions");
        return inner_->predictions(path);
    }
    std::vector<ActivityTotals> activity(const std::string& root, Platform::Foundation::Date now) override {
        check("activity");
        return inner_->activity(root, now);
    }
    std::vector<std::string> folderPaths(const std::string& base, const std::vector<std::string>& names,
                                         const std::vector<std::string>& excluded, std::ptrdiff_t limit,
                                         const NamePredicate& accept) override {
        check("folderPaths");
        return inner_->folderPaths(base, names, excluded, limit, accept);
    }
    std::vector<std::string> folderOwnNames(const std::string& base, const std::vector<std::string>& words,
                                            const std::vector<std::string>& excluded, std::ptrdiff_t limit,
                                            const NamePredicate& accept) override {
        check("folderOwnNames");
        return inner_->folderOwnNames(base, words, excluded, limit, accept);
    }
    std::optional<FolderSubtreeTotals> subtreeTotals(const std::string& path) override {
        check("subtreeTotals");
        return inner_->subtreeTotals(path);
    }

private:
    // Compares the whole name, case included. A misspelt failOn matches nothing, and the read then
    // succeeds where the test expects a throw.
    void check(const std::string& operation) const {
        if (seam_->failOn == operation) {
            throw std::runtime_error("injected failure of " + operation);
        }
    }

    std::unique_ptr<FolderIndexReadConnection> inner_;
    std::shared_ptr<IndexSeam> seam_;
};

/// One fixture folder row: its path, user-facing size and the anchor written over the derived one.
struct FixtureRow {
    std::string path;
    std::int64_t sizeBytes;
    std::string anchorPath;
    // Tests rely on this default in their sums: six covered rows make 12 files.
    std::ptrdiff_t directFileCount = 2;
};

/// An index under `root`/FolderIntelligence/index.db, keyed with the test key, with the rows' anchors as given.
inline void writeFixtureIndex(const std::filesystem::path& root, const std::vector<FixtureRow>& rows,
                              const std::vector<FolderPredictionRecord>& predictions = {},
                              const std::function<void(FolderIndexDatabase&)>& more = {}) {
    FolderIndexDatabase store(std::make_shared<TestInfoProvider>(root));
    store.bootstrap();
    std::vector<FolderScanRecord> scans;
    for (const auto& row : rows) {
        // All files of a row count as text, so the expected text count of a folder is the sum of
        // directFileCount over its rows.
        scans.emplace_back(row.path, row.directFileCount, 0, row.sizeBytes, std::nullopt, row.sizeBytes / 2,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           ExtensionHistogram({{ExtensionBucket::text, row.directFileCount}}), std::nullopt);
    }
    (void)store.upsertFolders(scans, Platform::Foundation::Date::fromTimeIntervalSince1970(5), std::nullopt);
    store.savePredictions(predictions);
    if (more) {
        more(store);
    }
    // Must come after upsertFolders, which creates the rows updated here.
    store.write([&](Platform::SQLite::Database& db) {
        for (const auto& row : rows) {
            db.execute("UPDATE folders SET anchor_path = ? WHERE path = ?",
                       Platform::SQLite::arguments(row.anchorPath, row.path));
        }
    });
    // Closes the store before any reader opens the file, so the reader meets a finished index.
    store.close();
}

/// A reader over the fixture index of `root` with the test key in an in-memory store and a counting seam.
struct ReaderFixture {
    // The key goes in from the constructor body, when the member store already exists. A test can
    // replace the item or the whole store afterwards.
    explicit ReaderFixture(std::filesystem::path root, std::string home = "/h/x")
        : root(std::move(root)), home(std::move(home)) {
        store->insert({{std::string(FolderIndexReader::keychainService), FolderIndexDataProtectionKeychain::account,
                        std::nullopt},
                       Platform::Foundation::Data::fromString(testKeyText),
                       "key"});
    }

    // Several callbacks capture this, so the fixture must outlive the readers built from it. The
    // secret store is taken as it is at this moment: assigning a new one to store later does not
    // change an environment already made.
    [[nodiscard]] FolderIndexReader::Environment environment() {
        FolderIndexReader::Environment environment;
        environment.secretStore = store;
        environment.logSink = log;
        environment.loadReleaseTag = [this] { return releaseTag; };
        environment.clock = [this] {
            return Platform::Foundation::Date::fromTimeIntervalSince1970(clockSeconds.load());
        };
        // Holds the seam by shared pointer, so a connection can still count its close whatever
        // happens to the fixture's own pointer.
        environment.openIndex = [seam = seam](const Platform::Foundation::URL& url,
                                              const Platform::Foundation::Data& key) {
            // Opening comes before counting. A failed open throws here and leaves opens unchanged,
            // so opens and closes stay equal when connections are closed properly.
            auto inner = FolderIndexReadConnection::open(url, key);
            ++seam->opens;
            return std::make_unique<SeamConnection>(std::move(inner), seam);
        };
        return environment;
    }
    [[nodiscard]] std::unique_ptr<FolderIndexReader> reader() { return reader(environment()); }
    // canRead and isOn are asked through callbacks, so flipping them also affects a reader that
    // already exists. A changed root or home has to be in place before this call.
    [[nodiscard]] std::unique_ptr<FolderIndexReader> reader(FolderIndexReader::Environment environment) {
        return std::make_unique<FolderIndexReader>(
            Platform::Foundation::URL::fileURL(root, true), home, std::nullopt, [this] { return canRead.load(); },
            [this] { return isOn.load(); }, std::move(environment));
    }

    std::filesystem::path root;
    std::string home;
    std::shared_ptr<Platform::SecretStore::InMemorySecretStore> store =
        std::make_shared<Platform::SecretStore::InMemorySecretStore>();
    std::shared_ptr<RecordingIndexLogSink> log = std::make_shared<RecordingIndexLogSink>();
    std::shared_ptr<IndexSeam> seam = std::make_shared<IndexSeam>();
    std::optional<std::string> releaseTag = "r1";
    std::atomic<bool> canRead = true;
    std::atomic<bool> isOn = true;
    // Separate from the now passed to the reader's calls: moving it uses up time budgets but does
    // not age a cached overview in these tests.
    std::atomic<double> clockSeconds = 1'000'000;
};

} // namespace CapabilityFront::Testing
