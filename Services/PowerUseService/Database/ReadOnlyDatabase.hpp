#pragma once

#include <PowerUseService/Database/PowerLogTable.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace Platform::FileKeeper {
class FileKeeperServiceType;
}

namespace PowerUseService {

namespace detail {
struct DeadlineBox;
}

/// One read-only connection to a database file for one read operation, with a deadline after which running
/// statements are interrupted. Not shared between threads; closed when it goes.
class ReadOnlyDatabase {
public:
    /// One result cell. BLOB cells read as `null`.
    class Value {
    public:
        [[nodiscard]] static Value integer(std::int64_t value) { return Value(value); }
        [[nodiscard]] static Value real(double value) { return Value(value); }
        [[nodiscard]] static Value text(std::string value) { return Value(std::move(value)); }
        [[nodiscard]] static Value null() { return Value(std::monostate()); }

        [[nodiscard]] const std::int64_t* integerValue() const { return std::get_if<std::int64_t>(&storage_); }
        [[nodiscard]] const double* realValue() const { return std::get_if<double>(&storage_); }
        [[nodiscard]] const std::string* textValue() const { return std::get_if<std::string>(&storage_); }
        [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }

        /// Reals compare by floating-point equality, so a NaN equals nothing.
        friend bool operator==(const Value&, const Value&) = default;

    private:
        using Storage = std::variant<std::int64_t, double, std::string, std::monostate>;
        explicit Value(Storage storage) : storage_(std::move(storage)) {}
        Storage storage_;
    };

    /// One bound parameter.
    class Parameter {
    public:
        [[nodiscard]] static Parameter real(double value) { return Parameter(value); }
        [[nodiscard]] static Parameter text(std::string value) { return Parameter(std::move(value)); }

        [[nodiscard]] const double* realValue() const { return std::get_if<double>(&storage_); }
        [[nodiscard]] const std::string* textValue() const { return std::get_if<std::string>(&storage_); }

        friend bool operator==(const Parameter&, const Parameter&) = default;

    private:
        using Storage = std::variant<double, std::string>;
        explicit Parameter(Storage storage) : storage_(std::move(storage)) {}
        Storage storage_;
    };

    using Row = std::vector<Value>;

    /// A failed statement.
    class QueryError final : public Platform::Core::Error {
    public:
        enum class Case { timedOut, failed };

        /// Interrupted at the deadline, or failed once it had passed.
        [[nodiscard]] static QueryError timedOut() { return QueryError(Case::timedOut); }
        [[nodiscard]] static QueryError failed() { return QueryError(Case::failed); }

        [[nodiscard]] Case errorCase() const { return case_; }
        [[nodiscard]] std::string description() const override;
        friend bool operator==(const QueryError& a, const QueryError& b) { return a.case_ == b.case_; }

    private:
        explicit QueryError(Case errorCase) : case_(errorCase) {}
        Case case_;
    };

    /// A failed opening.
    class OpenError final : public Platform::Core::Error {
    public:
        enum class Case { fileMissing, accessDenied, unreadable };

        [[nodiscard]] static OpenError fileMissing() { return OpenError(Case::fileMissing); }
        [[nodiscard]] static OpenError accessDenied() { return OpenError(Case::accessDenied); }
        [[nodiscard]] static OpenError unreadable() { return OpenError(Case::unreadable); }

        [[nodiscard]] Case errorCase() const { return case_; }
        [[nodiscard]] std::string description() const override;
        friend bool operator==(const OpenError& a, const OpenError& b) { return a.case_ == b.case_; }

    private:
        explicit OpenError(Case errorCase) : case_(errorCase) {}
        Case case_;
    };

    /// Opens the file at `path` (a plain path, not a URI) read-only, making no file beside it (a WAL-mode database's
    /// "-wal" and "-shm" included); SQLite is not asked when `fileManager` finds no file there. Throws `OpenError`.
    ReadOnlyDatabase(const std::string& path, Platform::Foundation::Date deadline,
                     const Platform::FileKeeper::FileKeeperServiceType& fileManager);
    ~ReadOnlyDatabase();
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    /// Runs `sql`, a fixed statement of the program, with `parameters` bound to positions 1, 2, ... and returns its
    /// rows in SQLite's order. Throws `QueryError`.
    [[nodiscard]] std::vector<Row> rows(std::string_view sql, const std::vector<Parameter>& parameters = {});

    /// The column names of `table`, with their case; empty when the table does not exist. Throws `QueryError`.
    [[nodiscard]] std::set<std::string> columnNames(PowerLogTable table);

    /// How many times this process has asked SQLite to open a file through this type; for tests.
    [[nodiscard]] static std::uint64_t openCountForTesting();

private:
    [[nodiscard]] QueryError classifiedFailure() const;

    sqlite3* handle_ = nullptr;
    std::unique_ptr<detail::DeadlineBox> deadline_; // the progress handler's context
};

} // namespace PowerUseService
