#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <Platform/Foundation/SHA256.hpp>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// The one SQLite of the process is SQLCipher's (see ARCHITECTURE.md, Storage); SQL here keeps to what it embeds.
static_assert(SQLITE_VERSION_NUMBER >= 3015000, "the SQL of this layer needs SQLite 3.15 or later");

namespace Platform::SQLite {

namespace {

using Salt = std::array<std::uint8_t, 16>;

[[noreturn]] void throwConnectionError(sqlite3* connection, int code, std::string_view sql = {}) {
    const int extended = connection ? sqlite3_extended_errcode(connection) : code;
    throw DatabaseError(extended, failureMessage(connection, code), std::string(sql));
}

// SQLCipher stretches a key with PBKDF2 at every keying of a connection (tens of milliseconds), and readers that
// open a connection per call pay that each time. The stretched key depends only on the key and the file's salt (its
// first 16 bytes), so a file that already has a salt is keyed with the stretched key remembered from an earlier
// opening, in SQLCipher's raw-key form. The file is the same either way; a new file is keyed the ordinary way.
class StretchedKeys {
public:
    static StretchedKeys& shared() {
        static StretchedKeys keys;
        return keys;
    }

    [[nodiscard]] bool known() const noexcept { return parameters_.has_value(); }

    /// The raw-key text for `key` on a file salted with `salt`, or none when this SQLCipher's stretching is unknown.
    std::optional<std::string> rawKey(const std::vector<std::uint8_t>& key, const Salt& salt) {
        if (!parameters_) {
            return std::nullopt;
        }
        const auto digest =
            Platform::Foundation::SHA256::hash(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
        Stretched stretched{};
        if (!find(digest, salt, stretched)) {
            if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(key.data()), static_cast<int>(key.size()), salt.data(),
                                  static_cast<int>(salt.size()), parameters_->iterations, parameters_->digest,
                                  static_cast<int>(stretched.size()), stretched.data()) != 1) {
                return std::nullopt;
            }
            remember(digest, salt, stretched);
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string text;
        text.reserve(3 + 2 * (stretched.size() + salt.size()));
        text += "x'";
        for (const auto byte : stretched) {
            text += hex[byte >> 4];
            text += hex[byte & 0xf];
        }
        for (const auto byte : salt) {
            text += hex[byte >> 4];
            text += hex[byte & 0xf];
        }
        text += '\'';
        OPENSSL_cleanse(stretched.data(), stretched.size());
        return text;
    }

private:
    using Stretched = std::array<std::uint8_t, 32>;
    struct Parameters {
        int iterations;
        const EVP_MD* digest;
    };
    struct Entry {
        std::array<std::uint8_t, 32> keyDigest;
        Salt salt;
        Stretched stretched;
    };
    static constexpr std::size_t capacity = 8;

    StretchedKeys() : parameters_(readParameters()) {}

    // The defaults of the linked SQLCipher, read once from a keyed in-memory connection.
    static std::optional<Parameters> readParameters() {
        sqlite3* connection = nullptr;
        if (sqlite3_open_v2(":memory:", &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(connection);
            return std::nullopt;
        }
        std::optional<Parameters> found;
        if (sqlite3_key(connection, "k", 1) == SQLITE_OK) {
            const auto text = [&](const char* sql) {
                std::string value;
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
                    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                }
                sqlite3_finalize(statement);
                return value;
            };
            const std::string version = text("PRAGMA cipher_version");
            const std::string iterations = text("PRAGMA cipher_default_kdf_iter");
            const std::string algorithm = text("PRAGMA cipher_default_kdf_algorithm");
            const EVP_MD* digest = nullptr;
            if (algorithm.empty() && version.starts_with("3.")) {
                digest = EVP_sha1(); // SQLCipher 3 stretches with HMAC-SHA1 only
            } else if (algorithm == "PBKDF2_HMAC_SHA512") {
                digest = EVP_sha512();
            } else if (algorithm == "PBKDF2_HMAC_SHA256") {
                digest = EVP_sha256();
            } else if (algorithm == "PBKDF2_HMAC_SHA1") {
                digest = EVP_sha1();
            }
            int count = 0;
            if (!iterations.empty() && std::sscanf(iterations.c_str(), "%d", &count) == 1 && count > 0 && digest) {
                found = Parameters{count, digest};
            }
        }
        sqlite3_close(connection);
        return found;
    }

    bool find(const std::array<std::uint8_t, 32>& digest, const Salt& salt, Stretched& out) {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.keyDigest == digest && entry.salt == salt) {
                out = entry.stretched;
                return true;
            }
        }
        return false;
    }

    void remember(const std::array<std::uint8_t, 32>& digest, const Salt& salt, const Stretched& stretched) {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.keyDigest == digest && entry.salt == salt) {
                return;
            }
        }
        if (entries_.size() == capacity) {
            OPENSSL_cleanse(entries_.front().stretched.data(), entries_.front().stretched.size());
            entries_.pop_front();
        }
        entries_.push_back(Entry{digest, salt, stretched});
    }

    const std::optional<Parameters> parameters_;
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

// The salt SQLCipher keeps in the first bytes of an existing encrypted file.
std::optional<Salt> fileSalt(sqlite3* connection) {
    const char* name = sqlite3_db_filename(connection, "main");
    if (name == nullptr || *name == '\0') {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    Salt salt{};
    const std::size_t read = std::fread(salt.data(), 1, salt.size(), file);
    std::fclose(file);
    // A file without its first page yet, or a plain SQLite file, is keyed the ordinary way.
    if (read != salt.size() || std::memcmp(salt.data(), "SQLite format 3", 15) == 0) {
        return std::nullopt;
    }
    return salt;
}

} // namespace

std::unique_ptr<Database> Database::open(const std::filesystem::path& path) {
    return open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::unique_ptr<Database> Database::openInMemory() {
    return open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

std::unique_ptr<Database> Database::openSharedInMemory(std::string_view identifier) {
    std::string uri = "file:";
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : identifier) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xf];
        }
    }
    uri += "?mode=memory&cache=shared";
    return open(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
}

std::unique_ptr<Database> Database::openUnconfigured(const std::filesystem::path& path, OpenMode mode) {
    const int flags = mode == OpenMode::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* connection = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const int extended = connection ? sqlite3_extended_errcode(connection) : code;
        std::string message = failureMessage(connection, code);
        sqlite3_close(connection);
        throw DatabaseError(extended, std::move(message));
    }
    sqlite3_extended_result_codes(connection, 1);
    return std::unique_ptr<Database>(new Database(connection));
}

std::unique_ptr<Database> Database::open(const std::string& name, int flags) {
    sqlite3* connection = nullptr;
    beginSystemCalls();
    // Each connection is used by one thread at a time, so SQLite's own connection mutex is not needed.
    const int code = sqlite3_open_v2(name.c_str(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const int extended = connection ? sqlite3_extended_errcode(connection) : code;
        std::string message = failureMessage(connection, code);
        sqlite3_close(connection);
        throw DatabaseError(extended, std::move(message));
    }
    sqlite3_extended_result_codes(connection, 1);
    std::unique_ptr<Database> database(new Database(connection));
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    database->execute("PRAGMA foreign_keys = ON");
    return database;
}

Database::Database(sqlite3* connection) : connection_(connection) {}

Database::~Database() {
    // Statements go first: a connection with live statements does not close.
    statements_.clear();
    slots_.clear();
    sqlite3_close(connection_);
}

void Database::execute(std::string_view sql) {
    const char* cursor = sql.data();
    const char* end = sql.data() + sql.size();
    while (cursor < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        beginSystemCalls();
        const int code = sqlite3_prepare_v2(connection_, cursor, static_cast<int>(end - cursor), &raw, &tail);
        if (code != SQLITE_OK) {
            throwConnectionError(connection_, code, std::string_view(cursor, static_cast<std::size_t>(end - cursor)));
        }
        cursor = tail;
        if (!raw) {
            continue; // white space or a comment
        }
        Statement statement(connection_, raw);
        statement.execute();
    }
}

void Database::execute(std::string_view sql, const StatementArguments& arguments) {
    observe(sql, arguments);
    cachedStatement(sql).execute(arguments);
}

std::vector<Row> Database::fetchAll(std::string_view sql, const StatementArguments& arguments) {
    observe(sql, arguments);
    return cachedStatement(sql).fetchAll(arguments);
}

std::optional<Row> Database::fetchOne(std::string_view sql, const StatementArguments& arguments) {
    observe(sql, arguments);
    return cachedStatement(sql).fetchOne(arguments);
}

// The transaction statements go through the statement cache (the argument-taking `execute`): every access runs them.
void Database::beginRead() {
    execute("PRAGMA query_only = 1", {});
    try {
        execute("BEGIN DEFERRED TRANSACTION", {});
    } catch (...) {
        executeQuietly("PRAGMA query_only = 0");
        throw;
    }
}

void Database::endRead() {
    execute("COMMIT TRANSACTION", {});
    execute("PRAGMA query_only = 0", {});
}

void Database::abortRead() noexcept {
    rollbackQuietly();
    executeQuietly("PRAGMA query_only = 0");
}

std::unique_ptr<Statement> Database::makeStatement(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    if (code != SQLITE_OK) {
        throwConnectionError(connection_, code, sql);
    }
    if (!raw) {
        throw DatabaseError(SQLITE_MISUSE, "no statement in the text", std::string(sql));
    }
    auto statement = std::make_unique<Statement>(connection_, raw);
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        throw DatabaseError(SQLITE_MISUSE, "more than one statement in the text", std::string(sql));
    }
    return statement;
}

Statement& Database::slotStatement(std::string_view slot, std::string_view sql) {
    auto found = slots_.find(slot);
    if (found == slots_.end()) {
        found = slots_.emplace(std::string(slot), makeStatement(sql)).first;
    } else if (found->second->sql() != sql) {
        found->second = makeStatement(sql);
    }
    return *found->second;
}

void Database::forgetSlotStatement(std::string_view slot) noexcept {
    if (const auto found = slots_.find(slot); found != slots_.end()) {
        slots_.erase(found);
    }
}

Statement& Database::cachedStatement(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        found = statements_.emplace(std::string(sql), makeStatement(sql)).first;
    }
    return *found->second;
}

void Database::key(const std::vector<std::uint8_t>& key) {
    if (!key.empty()) {
        if (const auto salt = fileSalt(connection_)) {
            if (auto raw = StretchedKeys::shared().rawKey(key, *salt)) {
                const int code = sqlite3_key(connection_, raw->data(), static_cast<int>(raw->size()));
                OPENSSL_cleanse(raw->data(), raw->size());
                if (code != SQLITE_OK) {
                    throwConnectionError(connection_, code);
                }
                return;
            }
        }
    }
    const int code = sqlite3_key(connection_, key.data(), static_cast<int>(key.size()));
    if (code != SQLITE_OK) {
        throwConnectionError(connection_, code);
    }
}

bool Database::remembersStretchedKeys() noexcept {
    return StretchedKeys::shared().known();
}

int Database::lastErrorCode() const noexcept {
    return sqlite3_errcode(connection_) & 0xff;
}

std::string Database::lastErrorMessage() const {
    return sqlite3_errmsg(connection_);
}

bool Database::tableExists(std::string_view table) {
    return fetchOne("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", arguments(table)).has_value();
}

bool Database::columnExists(std::string_view table, std::string_view column) {
    // PRAGMA takes no bound table name (and the table-valued pragma_table_info needs SQLite 3.16), so the name goes
    // in as a quoted identifier; PRAGMA table_info gives no rows for a table that does not exist.
    std::string quoted = "\"";
    for (const char c : table) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    auto statement = makeStatement("PRAGMA table_info(" + quoted + ")");
    statement->bind({});
    while (statement->step()) {
        const Row row = statement->row();
        const DatabaseValue* name = row.find("name");
        if (name && name->text() && *name->text() == column) {
            return true;
        }
    }
    return false;
}

std::int64_t Database::changesCount() const noexcept {
    return sqlite3_changes(connection_);
}

std::int64_t Database::lastInsertedRowID() const noexcept {
    return sqlite3_last_insert_rowid(connection_);
}

bool Database::isInsideTransaction() const noexcept {
    return sqlite3_get_autocommit(connection_) == 0;
}

bool Database::isReadOnly() const noexcept {
    return sqlite3_db_readonly(connection_, "main") == 1;
}

void Database::backup(Database& destination) {
    const auto pageSize = fetchOne("PRAGMA page_size");
    if (pageSize) {
        destination.execute("PRAGMA page_size = " + std::to_string(pageSize->decode<std::int64_t>("page_size")));
    }
    sqlite3_backup* copy = sqlite3_backup_init(destination.connection_, "main", connection_, "main");
    if (copy == nullptr) {
        throwConnectionError(destination.connection_, sqlite3_errcode(destination.connection_));
    }
    const int stepped = sqlite3_backup_step(copy, -1);
    const int finished = sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) {
        throw DatabaseError(stepped, sqlite3_errstr(stepped));
    }
    if (finished != SQLITE_OK) {
        throwConnectionError(destination.connection_, finished);
    }
}

void Database::rollbackQuietly() noexcept {
    if (isInsideTransaction()) {
        executeQuietly("ROLLBACK TRANSACTION");
    }
}

void Database::executeQuietly(std::string_view sql) noexcept {
    try {
        execute(sql);
    } catch (...) {
    }
}

} // namespace Platform::SQLite
