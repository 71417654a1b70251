#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

// The result documents every capability answers with: JSON objects headed by "schema_version" 2 and "kind", read
// by a model, an outside agent or the skill server without knowing the capability's code. Every document and the
// records they share live in this namespace.
namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The only schema version written or accepted.
inline constexpr std::int64_t version = 2;

/// The kind of a document; in JSON its raw value.
enum class Kind {
    scan,
    level,
    clean,
    status,
    diskSpace,
    error,
    folders,
    profile,
    dormantSpace,
    recentChanges,
    appFootprint,
    folderCard,
    battery,
    message,
    run,
    performance,
    performanceAction,
};

constexpr auto rawValues(Kind) {
    return std::to_array<std::pair<Kind, std::string_view>>({
        {Kind::scan, "scan"},
        {Kind::level, "level"},
        {Kind::clean, "clean"},
        {Kind::status, "status"},
        {Kind::diskSpace, "disk_space"},
        {Kind::error, "error"},
        {Kind::folders, "folders"},
        {Kind::profile, "profile"},
        {Kind::dormantSpace, "dormant_space"},
        {Kind::recentChanges, "recent_changes"},
        {Kind::appFootprint, "app_footprint"},
        {Kind::folderCard, "folder_card"},
        {Kind::battery, "battery"},
        {Kind::message, "message"},
        {Kind::run, "run"},
        {Kind::performance, "performance"},
        {Kind::performanceAction, "performance_action"},
    });
}

/// A document type: decodable, encodable, equatable and hashable, with its static kind and the header it stores.
template <typename T>
concept Root = Platform::Foundation::Encodable<T> && Platform::Foundation::Decodable<T> &&
    std::equality_comparable<T> && requires(const T& document) {
    { T::staticKind } -> std::convertible_to<Kind>;
    { document.schemaVersion } -> std::convertible_to<std::int64_t>;
    { document.kind } -> std::convertible_to<Kind>;
    { std::hash<T>{}(document) } -> std::convertible_to<std::size_t>;
};

/// Why a typed decode refused a well-formed document.
class DecodingFailure : public Platform::Core::Error {
public:
    struct UnsupportedVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedVersion&, const UnsupportedVersion&) = default;
    };
    struct UnexpectedKind {
        Kind kind = Kind::scan;
        friend bool operator==(const UnexpectedKind&, const UnexpectedKind&) = default;
    };
    using Value = std::variant<UnsupportedVersion, UnexpectedKind>;

    [[nodiscard]] static DecodingFailure unsupportedVersion(std::int64_t found) {
        return DecodingFailure(UnsupportedVersion{found});
    }
    [[nodiscard]] static DecodingFailure unexpectedKind(Kind found) { return DecodingFailure(UnexpectedKind{found}); }

    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] std::string description() const override;
    friend bool operator==(const DecodingFailure& a, const DecodingFailure& b) { return a.value_ == b.value_; }

private:
    explicit DecodingFailure(Value value) : value_(value) {}
    Value value_;
};

/// A new encoder: keys sorted at every depth, compact, ISO 8601 dates with whole seconds, "/" escaped.
[[nodiscard]] Platform::Foundation::JSONEncoder encoder();
/// A new decoder reading ISO 8601 dates.
[[nodiscard]] Platform::Foundation::JSONDecoder decoder();

namespace detail {
struct Header {
    std::int64_t schemaVersion = 0;
    Kind kind = Kind::scan;
};
/// Reads the header of a parsed document, failing with the decoder's own errors.
[[nodiscard]] Header header(const Platform::Foundation::JSONValue& root);
[[nodiscard]] Platform::Foundation::JSONValue parse(std::string_view text);
} // namespace detail

/// Reads a document of type T: the header first (version before kind), then T from the same parse.
template <Root T> [[nodiscard]] T decode(std::string_view text) {
    const auto root = detail::parse(text);
    const auto found = detail::header(root);
    if (found.schemaVersion != version) {
        throw DecodingFailure::unsupportedVersion(found.schemaVersion);
    }
    if (found.kind != T::staticKind) {
        throw DecodingFailure::unexpectedKind(found.kind);
    }
    return decoder().decodeFromValue<T>(root);
}

namespace detail {
[[nodiscard]] std::optional<CapabilityJSON> jsonFromText(std::string_view text);
/// The tree the encoder's text of `value` reads back as; none when it cannot be written or read.
[[nodiscard]] std::optional<CapabilityJSON> readBack(CapabilityJSON value);
} // namespace detail

/// The document as a JSON value tree, or none when it cannot be encoded. The tree is the one its encoded text reads
/// back as (keys sorted, a whole double written `2` an integer), settled without the text where the tree allows.
template <Root T> [[nodiscard]] std::optional<CapabilityJSON> json(const T& document) {
    CapabilityJSON value;
    try {
        value = encoder().encodeToValue(document);
    } catch (...) {
        return std::nullopt;
    }
    return detail::readBack(std::move(value));
}

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <> struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Kind> {
    std::size_t operator()(AgentAbilitiesCore::ResultSchemaV2::Kind kind) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(kind));
    }
};

template <> struct std::hash<AgentAbilitiesCore::ResultSchemaV2::DecodingFailure> {
    std::size_t operator()(const AgentAbilitiesCore::ResultSchemaV2::DecodingFailure& failure) const noexcept;
};
