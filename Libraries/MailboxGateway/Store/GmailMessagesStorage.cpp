/*
 * Validates the arguments, confirms that SQLite can encrypt, prepares the directory, and then
 * opens, keys and migrates the mail database before a storage object exists. If the first attempt
 * throws, the database file and its two companions are deleted and a second attempt starts, whose
 * error reaches the caller. The key sits in one shared holder captured by the pool's connection
 * hook, so it lives as long as the pool may need it. The in-memory constructor takes a shorter
 * path: it opens a queue and migrates it. Both paths end in the passkey constructor with a writer
 * and a clock.
 */
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>

#include <MailboxGateway/Store/GmailStoreSchema.hpp>

#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabaseMigrator.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace MailboxGateway {

namespace {

using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using Platform::SQLite::DatabasePool;

constexpr std::size_t keyBytes = 32;

/// Key bytes wiped when the last holder lets them go.
class SecretKey {
public:
    // Copies the caller's bytes. The wipe in the destructor covers this copy, not the vector the
    // caller passed in.
    explicit SecretKey(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    // explicit_bzero is used because a plain memset on memory about to be freed may be optimised
    // away.
    ~SecretKey() { ::explicit_bzero(bytes_.data(), bytes_.size()); }
    // Copying is disabled so the bytes stay in one buffer; sharing goes through the shared_ptr
    // that open creates.
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

/// Runs `PRAGMA key = "x'<hex>'"` (SQLCipher's raw key: no passphrase stretching). The text is built in one buffer
/// of its final size and wiped afterwards; an error raised by it carries a redacted text instead.
void runKeyStatement(Database& db, const SecretKey& key) {
    static constexpr char hex[] = "0123456789abcdef";
    static constexpr std::string_view head = "PRAGMA key = \"x'";
    static constexpr std::string_view tail = "'\"";
    std::string statement;
    // With a 32-byte key this is 16 + 64 + 2 = 82 characters. Without the reserve, growth could
    // reallocate and leave part of the key in freed memory that wipe cannot reach.
    statement.reserve(head.size() + 2 * key.bytes().size() + tail.size());
    statement += head;
    for (const auto byte : key.bytes()) {
        // High half first, so the byte 0xa7 becomes "a7".
        statement += hex[byte >> 4];
        statement += hex[byte & 0xf];
    }
    statement += tail;
    const auto wipe = [&] { ::explicit_bzero(statement.data(), statement.size()); };
    try {
        db.execute(statement);
    } catch (const DatabaseError& error) {
        const std::string digits = statement.substr(head.size(), 2 * key.bytes().size());
        // An error message may quote the statement it failed on, so it is passed on only when the
        // hex digits do not occur in it. The result code is kept either way.
        const bool messageHoldsKey = error.message().find(digits) != std::string::npos;
        std::string copy = digits;
        ::explicit_bzero(copy.data(), copy.size());
        wipe();
        throw DatabaseError(error.extendedResultCode(), messageHoldsKey ? "the key statement failed" : error.message(),
                            "PRAGMA key = <redacted>");
    } catch (...) {
        wipe();
        throw;
    }
    wipe();
}

std::optional<std::string> probeCipherVersion() {
    try {
        auto db = Database::openInMemory();
        const auto row = db->fetchOne("PRAGMA cipher_version");
        if (!row || row->count() == 0 || !row->operator[](0).text()) {
            return std::nullopt;
        }
        return *row->operator[](0).text();
    } catch (...) {
        return std::nullopt;
    }
}

int setModeOwnerOnly(const std::filesystem::path& directory) {
    return ::chmod(directory.c_str(), 0700) == 0 ? 0 : errno;
}

void migrate(Database& db) {
    gmailStoreMigrator().migrate(db);
}

/// Keys every connection, refuses a record from a newer build, migrates, and drops the readers that saw the schema
/// before. A failing attempt closes its pool before the error leaves.
std::shared_ptr<DatabasePool> openingAttempt(const std::filesystem::path& path, const std::shared_ptr<SecretKey>& key) {
    // The hook captures the shared_ptr by value, so connections opened after this function returns
    // can still be keyed.
    auto pool = DatabasePool::open(path, {[key](Database& db) { runKeyStatement(db, *key); }});
    try {
        pool->inWriter([](Database& db) {
            const auto& known = gmailStoreMigrations();
            // Runs before migrate, so a newer schema is not altered. If the record lists a, b and
            // c but this build knows a and b, c raises superseded, which open handles like other
            // failed attempts.
            for (const auto& identifier : Platform::SQLite::DatabaseMigrator::appliedIdentifiers(db)) {
                if (std::ranges::none_of(known, [&](const auto& m) { return m.identifier == identifier; })) {
                    throw GmailMessagesStorage::StoreError(GmailMessagesStorage::StoreError::Case::superseded);
                }
            }
            migrate(db);
        });
    } catch (...) {
        // The pool must be gone before the error leaves, because open deletes the database files
        // next.
        pool.reset();
        throw;
    }
    pool->releaseIdleReaders();
    return pool;
}

// symlink_status does not follow links, so a dangling link counts as present and the link itself
// is removed. A missing file is no error, but a failing removal throws through open.
void removeIfPresent(const std::filesystem::path& path) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
        std::filesystem::remove(path);
    }
}

} // namespace

std::string GmailMessagesStorage::StoreError::description() const {
    return value_ == Case::superseded ? "GmailMessagesStorage.StoreError.superseded"
                                      : "GmailMessagesStorage.StoreError.cipherUnavailable";
}

GmailMessagesStorage::GmailMessagesStorage(Passkey, Writer writer, Now now)
    : writer_(std::move(writer)), now_(std::move(now)) {}

// Drops the wasRebuilt flag; a caller that must know about a rebuild has to use open.
GmailMessagesStorage::GmailMessagesStorage(const Platform::Foundation::URL& databaseURL,
                                           const std::vector<std::uint8_t>& key, Now now,
                                           const Environment& environment)
    : GmailMessagesStorage(std::move(*open(databaseURL, key, std::move(now), environment).storage)) {}

GmailMessagesStorage::GmailMessagesStorage(std::string_view inMemoryIdentifier, Now now)
    : GmailMessagesStorage(Passkey(), Platform::SQLite::DatabaseQueue::openSharedInMemory(inMemoryIdentifier),
                           std::move(now)) {
    std::get<std::shared_ptr<Platform::SQLite::DatabaseQueue>>(writer_)->inDatabase(migrate);
}

GmailMessagesStorage::Opened GmailMessagesStorage::open(const Platform::Foundation::URL& databaseURL,
                                                        const std::vector<std::uint8_t>& key, Now now,
                                                        const Environment& environment) {
    if (!databaseURL.isFileURL()) {
        throw std::invalid_argument("the mail store's location is not a file URL");
    }
    if (key.size() != keyBytes) {
        throw std::invalid_argument("the mail store's key is not 32 bytes");
    }
    const auto cipher = environment.cipherVersion ? environment.cipherVersion() : probeCipherVersion();
    // An empty version string is treated like a missing one.
    if (!cipher || cipher->empty()) {
        throw StoreError(StoreError::Case::cipherUnavailable);
    }
    const std::filesystem::path path = databaseURL.filePath();
    const std::filesystem::path directory = path.parent_path();
    std::filesystem::create_directories(directory);
    // A failed mode change is logged and opening continues.
    if (const int failure =
            environment.setDirectoryMode ? environment.setDirectoryMode(directory) : setModeOwnerOnly(directory);
        failure != 0) {
        Platform::LogKit::logWarning(environment.storeCategory, [failure] {
            return "📧 Gmail store: cannot set mode 0700 on the store directory (" + std::to_string(failure) + ")";
        });
    }
    const auto secret = std::make_shared<SecretKey>(key);
    try {
        // The clock is copied, not moved, because the second attempt below may still need it.
        return {std::make_shared<GmailMessagesStorage>(Passkey(), openingAttempt(path, secret), now), false};
    } catch (...) {
    }
    Platform::LogKit::logWarning(environment.storeCategory, [] {
        return std::string("📧 Gmail store: unreadable or unmigratable; rebuilding a fresh store (costs one re-scan)");
    });
    // The write-ahead log and shared-memory file belong to the old database, so they must not stay
    // beside a new one.
    for (const auto& file :
         {path, std::filesystem::path(path.string() + "-wal"), std::filesystem::path(path.string() + "-shm")}) {
        removeIfPresent(file);
    }
    return {std::make_shared<GmailMessagesStorage>(Passkey(), openingAttempt(path, secret), now), true};
}

void GmailMessagesStorage::setStatementObserver(
    std::shared_ptr<const Platform::SQLite::Database::StatementObserver> observer) const {
    // The pool accepts an observer itself, while the queue's is set on its connection, inside its
    // own serial access.
    std::visit(
        [&](const auto& writer) {
            if constexpr (std::is_same_v<std::decay_t<decltype(writer)>, std::shared_ptr<DatabasePool>>) {
                writer->setStatementObserver(observer);
            } else {
                writer->inDatabase([&](Database& db) { db.setStatementObserver(observer); });
            }
        },
        writer_);
}

} // namespace MailboxGateway
