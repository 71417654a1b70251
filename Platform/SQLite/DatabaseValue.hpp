#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Platform::SQLite {

/// Bytes stored with SQLite's blob storage class.
struct Blob {
    std::string bytes;

    friend bool operator==(const Blob&, const Blob&) = default;
};

/// One value as SQLite stores it: NULL, an integer, a real, a text or a blob.
class DatabaseValue {
public:
    enum class StorageClass { null, integer, real, text, blob };

    DatabaseValue() = default;
    DatabaseValue(std::nullptr_t) {}
    DatabaseValue(std::int64_t value) : storage_(value) {}
    DatabaseValue(double value) : storage_(value) {}
    DatabaseValue(std::string value) : storage_(std::move(value)) {}
    DatabaseValue(std::string_view value) : storage_(std::string(value)) {}
    DatabaseValue(const char* value) : storage_(std::string(value)) {}
    DatabaseValue(Blob value) : storage_(std::move(value)) {}

    [[nodiscard]] StorageClass storageClass() const noexcept { return static_cast<StorageClass>(storage_.index()); }
    [[nodiscard]] bool isNull() const noexcept { return storage_.index() == 0; }

    /// The payload of the matching storage class; null elsewhere.
    [[nodiscard]] const std::int64_t* integer() const noexcept { return std::get_if<std::int64_t>(&storage_); }
    [[nodiscard]] const double* real() const noexcept { return std::get_if<double>(&storage_); }
    [[nodiscard]] const std::string* text() const noexcept { return std::get_if<std::string>(&storage_); }
    [[nodiscard]] const Blob* blob() const noexcept { return std::get_if<Blob>(&storage_); }
    /// The bytes of a text or a blob; null for the other storage classes.
    [[nodiscard]] const std::string* textOrBlobBytes() const noexcept;

    friend bool operator==(const DatabaseValue&, const DatabaseValue&) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, Blob> storage_;
};

/// "NULL", "integer 3", "real 1.5", "text \"abc\"", "blob of 4 bytes": how errors name a value.
[[nodiscard]] std::string describe(const DatabaseValue& value);

} // namespace Platform::SQLite
