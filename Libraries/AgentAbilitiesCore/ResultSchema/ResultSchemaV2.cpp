/*
 * Holds the untemplated half of reading and writing documents. The `decode` template parses the
 * text once, has `header` check that tree's version and kind, then decodes the full type from the
 * same tree; `json` encodes to a tree and passes it through `readBack`. Parsing and header errors
 * reach the caller, while the two functions returning an optional tree turn every exception into
 * none.
 */
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/JSONReadBack.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <fmt/format.h>

namespace AgentAbilitiesCore::ResultSchemaV2 {
namespace {

namespace Foundation = Platform::Foundation;

// Lists just the two header keys, so a document's kind can be read before its full type is chosen.
struct HeaderRecord {
    std::int64_t schemaVersion = 0;
    Kind kind = Kind::scan;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("schema_version", &HeaderRecord::schemaVersion),
                                               field("kind", &HeaderRecord::kind));
    }();
};

} // namespace

// `value_` has two alternatives, so once the first is ruled out `std::get` can't fail.
std::string DecodingFailure::description() const {
    if (const auto* unsupported = std::get_if<UnsupportedVersion>(&value_)) {
        return fmt::format("unsupported result schema version {}", unsupported->version);
    }
    return fmt::format("unexpected result document kind \"{}\"",
                       Foundation::rawValue(std::get<UnexpectedKind>(value_).kind));
}

Foundation::JSONEncoder encoder() {
    return Foundation::JSONEncoder({.sortedKeys = true, .dateCodingStrategy = Foundation::DateCodingStrategy::iso8601});
}

// The date strategy must match the one in `encoder`, or written dates would not read back.
Foundation::JSONDecoder decoder() {
    return Foundation::JSONDecoder({.dateCodingStrategy = Foundation::DateCodingStrategy::iso8601});
}

namespace detail {

Header header(const Foundation::JSONValue& root) {
    const auto read = decoder().decodeFromValue<HeaderRecord>(root);
    return {read.schemaVersion, read.kind};
}

Foundation::JSONValue parse(std::string_view text) {
    return Foundation::JSONReader::read(text);
}

std::optional<CapabilityJSON> jsonFromText(std::string_view text) {
    try {
        return Foundation::JSONReader::read(text);
    } catch (...) {
        return std::nullopt;
    }
}

// Uses the options of `encoder`, so the tree follows the same rules as the text that encoder
// writes.
std::optional<CapabilityJSON> readBack(CapabilityJSON value) {
    try {
        return Foundation::readBack(std::move(value), encoder().options());
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace detail

} // namespace AgentAbilitiesCore::ResultSchemaV2

std::size_t std::hash<AgentAbilitiesCore::ResultSchemaV2::DecodingFailure>::operator()(
    const AgentAbilitiesCore::ResultSchemaV2::DecodingFailure& failure) const noexcept {
    using Failure = AgentAbilitiesCore::ResultSchemaV2::DecodingFailure;
    // The leading 0 or 1 marks which alternative is held, keeping a version and a kind apart even
    // if their own hashes agree.
    if (const auto* unsupported = std::get_if<Failure::UnsupportedVersion>(&failure.value())) {
        return Platform::Foundation::hashValues(0, unsupported->version);
    }
    return Platform::Foundation::hashValues(1, std::get<Failure::UnexpectedKind>(failure.value()).kind);
}
