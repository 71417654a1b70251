#pragma once

#include <Platform/Foundation/UUID.hpp>
#include <Platform/SQLite/DatabaseValueConvertible.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Platform::Foundation {
class Encoder;
class Decoder;
} // namespace Platform::Foundation

namespace RuvoPersistence {

/// An identifier as the chat database keeps it: the upper-case 36-character UUID text, so that keys, foreign keys
/// and filters compare as plain text.
///
/// JSON: one string; a string that is no UUID fails with data corrupted "Invalid UUID string: <string>".
class DatabaseUUID {
public:
    explicit DatabaseUUID(Platform::Foundation::UUID value) : value_(value) {}

    [[nodiscard]] const Platform::Foundation::UUID& value() const noexcept { return value_; }
    /// The UUID text.
    [[nodiscard]] std::string description() const { return value_.uuidString(); }
    /// "DatabaseUUID(<UUID text>)".
    [[nodiscard]] std::string debugDescription() const;

    friend bool operator==(const DatabaseUUID&, const DatabaseUUID&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static DatabaseUUID decode(const Platform::Foundation::Decoder& decoder);

private:
    Platform::Foundation::UUID value_;
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::DatabaseUUID> {
    std::size_t operator()(const RuvoPersistence::DatabaseUUID& id) const noexcept {
        return std::hash<Platform::Foundation::UUID>{}(id.value());
    }
};

/// Written as the UUID text; read from a text or a UTF-8 blob holding a UUID in either letter case.
template <> struct Platform::SQLite::DatabaseValueConvertible<RuvoPersistence::DatabaseUUID> {
    static constexpr std::string_view typeName = "DatabaseUUID";
    static DatabaseValue databaseValue(const RuvoPersistence::DatabaseUUID& id) {
        return DatabaseValue(id.value().uuidString());
    }
    static std::optional<RuvoPersistence::DatabaseUUID> fromDatabaseValue(const DatabaseValue& value) {
        if (const auto* bytes = value.textOrBlobBytes()) {
            if (auto uuid = Platform::Foundation::UUID::parse(*bytes)) {
                return RuvoPersistence::DatabaseUUID(*uuid);
            }
        }
        return std::nullopt;
    }
};
