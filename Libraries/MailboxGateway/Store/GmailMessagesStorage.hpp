#pragma once

#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/SQLite/DatabasePool.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace MailboxGateway {

/// What opening a file store may replace: the log category, the mode change of the store directory and the cipher
/// probe. Used while opening only.
struct GmailMessagesStorageEnvironment {
    Platform::LogKit::LogCategory storeCategory = Platform::LogKit::LogCategory("gmail.store");
    /// Sets the directory to mode 0700; answers 0 or an errno value.
    std::function<int(const std::filesystem::path&)> setDirectoryMode;
    /// The linked SQLite's cipher version, read on a private in-memory database; none when it cannot encrypt.
    std::function<std::optional<std::string>()> cipherVersion;
};

/// The library's one local store of mail metadata: one SQLCipher database for every account, each row carrying
/// its account's address. A file store runs on a pool of one writer and up to five readers; the in-memory twin on
/// one serial connection. Holds only its writer and its clock, so it may be shared between threads.
class GmailMessagesStorage final : public GmailMessagesStorageType {
public:
    using Now = std::function<Platform::Foundation::Date()>;
    using Environment = GmailMessagesStorageEnvironment;

    /// The store's own failures, equal by case.
    class StoreError final : public Platform::Core::Error {
    public:
        enum class Case { superseded, cipherUnavailable };
        explicit StoreError(Case value) : value_(value) {}
        [[nodiscard]] Case value() const noexcept { return value_; }
        [[nodiscard]] std::string description() const override;
        friend bool operator==(const StoreError& a, const StoreError& b) noexcept { return a.value_ == b.value_; }

    private:
        Case value_;
    };

    struct Opened {
        std::shared_ptr<GmailMessagesStorage> storage;
        /// The file found failed to open or migrate and was replaced by an empty store.
        bool wasRebuilt = false;
    };

    /// Opens the file store at `databaseURL` (a file URL) with the 32-byte raw `key`: cipher probe, store
    /// directory at mode 0700, then an opening attempt; when that fails for any reason, the file and its "-wal" and
    /// "-shm" files are deleted and a second attempt made. Throws `StoreError::cipherUnavailable`, the directory's
    /// or a deletion's error, or the second attempt's; `std::invalid_argument` for a URL that is not a file URL or a
    /// key that is not 32 bytes. The key is never logged nor part of an error's text.
    [[nodiscard]] static Opened open(const Platform::Foundation::URL& databaseURL, const std::vector<std::uint8_t>& key,
                                     Now now, const Environment& environment = {});
    GmailMessagesStorage(const Platform::Foundation::URL& databaseURL, const std::vector<std::uint8_t>& key, Now now,
                         const Environment& environment = {});
    /// The in-memory twin over the shared in-memory database `inMemoryIdentifier`: no key, no file, no rebuild, no
    /// log. Twins of one identifier share their data while one of them lives.
    GmailMessagesStorage(std::string_view inMemoryIdentifier, Now now);

    /// Runs `block(Database&)` in one read transaction of the writer.
    template <typename Block> auto readDatabase(Block&& block) const {
        return std::visit([&](const auto& writer) { return writer->read(block); }, writer_);
    }
    /// Runs `block(Database&)` in one write transaction of the writer.
    template <typename Block> auto writeDatabase(Block&& block) const {
        return std::visit([&](const auto& writer) { return writer->write(block); }, writer_);
    }
    /// Shown every statement with arguments (see `Database::setStatementObserver`); for tests of statement shapes.
    void setStatementObserver(std::shared_ptr<const Platform::SQLite::Database::StatementObserver> observer) const;

    [[nodiscard]] const Now& now() const { return now_; }

    void persist(const std::vector<GmailMessageModel>& messages, const std::string& account) override;
    std::vector<GmailMessageModel> loadMessages(const std::string& account) override;
    std::vector<GmailMessageModel> loadMessages(const std::vector<std::string>& ids,
                                                const std::string& account) override;
    std::vector<GmailUnsubscribeCandidate> loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails,
                                                                     const std::string& account) override;
    std::unordered_set<std::string> storedMessageIDs(const std::string& account) override;
    std::unordered_set<std::string> storedMessageIDs(const std::vector<std::string>& among,
                                                     const std::string& account) override;
    std::int64_t messageCount(const std::string& account) override;
    std::vector<std::string> messageIDsNewestFirst(const std::string& account) override;
    std::unordered_set<std::string> messageIDs(const std::string& account,
                                               Platform::Foundation::Date fetchedBefore) override;
    std::unordered_set<std::string>
    updateLabels(const std::unordered_map<std::string, std::vector<std::string>>& labelsByMessageID,
                 const std::string& account) override;
    bool removeLabels(const std::unordered_set<std::string>& labels, const std::string& messageID,
                      const std::string& account) override;
    void saveHistoryID(const std::string& historyID, const std::string& account) override;
    std::optional<std::string> loadHistoryID(const std::string& account) override;
    void recordOwedMail(const std::vector<std::string>& ids, const std::string& account) override;
    std::vector<std::string> loadOwedMail(const std::string& account) override;
    void clearOwedMail(const std::vector<std::string>& ids, const std::string& account) override;
    void appendListingPage(const std::vector<std::string>& ids, const std::optional<std::string>& nextPageToken,
                           const std::string& historyID, const std::string& account) override;
    std::optional<GmailListingCheckpoint> loadListingCheckpoint(const std::string& account) override;
    void clearListingCheckpoint(const std::string& account) override;
    void removeMessages(const std::vector<std::string>& ids, const std::string& account) override;
    void dropAll(const std::string& account) override;
    void saveCheckpoint(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot) override;
    std::optional<GmailExecutionCheckpoint> loadCheckpoint(const std::string& account,
                                                           const GmailCheckpointSlot& slot) override;
    void clearCheckpoint(const std::string& account, const GmailCheckpointSlot& slot) override;
    void clearAllCheckpoints(const std::string& account) override;
    void saveUnsubscribedEndpoints(const std::vector<GmailUnsubscribedEndpointRecord>& records) override;
    std::vector<GmailUnsubscribedEndpointRecord> loadUnsubscribedEndpoints(const std::string& account) override;
    void clearUnsubscribedEndpoints(const std::string& account) override;

    using Writer =
        std::variant<std::shared_ptr<Platform::SQLite::DatabasePool>, std::shared_ptr<Platform::SQLite::DatabaseQueue>>;
    /// Made only by the store's own opening.
    class Passkey {
        friend class GmailMessagesStorage;
        Passkey() = default;
    };
    GmailMessagesStorage(Passkey, Writer writer, Now now);

private:
    Writer writer_;
    Now now_;
};

} // namespace MailboxGateway
