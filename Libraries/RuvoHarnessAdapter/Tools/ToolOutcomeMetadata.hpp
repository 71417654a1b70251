#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolResultFailure.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The metadata that the capability tools and the controlled tools put on their outcomes, and its reading by the
// turn event translation and the turn measure. Argument values never enter it, only their names.
namespace RuvoHarnessAdapter {

namespace OutcomeMetadataKey {
/// The names of the call's arguments that the tool's schema declares, sorted.
inline constexpr std::string_view argumentKeys = "sparrowick_argument_keys";
/// The snake_case code of the response, when it has one.
inline constexpr std::string_view code = "sparrowick_code";
/// The failure text for the user; on failures only.
inline constexpr std::string_view displayText = "sparrowick_display_text";
} // namespace OutcomeMetadataKey

/// The keys of `arguments` that the object "properties" of `schema` declares, in code-point order; none when the
/// schema is not a non-empty object with an object "properties".
[[nodiscard]] std::vector<std::string> argumentKeys(const RuvoHarness::JSONValue::Object& arguments,
                                                    const RuvoHarness::JSONValue& schema);

/// "sparrowick_argument_keys" with the names in the given order and, when there is a code, "sparrowick_code".
[[nodiscard]] RuvoHarness::JSONValue::Object outcomeMetadata(const std::optional<std::string>& code,
                                                             const std::vector<std::string>& argumentKeys);

/// `metadata` with "sparrowick_display_text" set to `text`, or to "" without one.
[[nodiscard]] RuvoHarness::JSONValue::Object addingDisplayText(const std::optional<std::string>& text,
                                                               RuvoHarness::JSONValue::Object metadata);

/// The failure kind a capability's code stands for; `unknown` for no code and for codes without a kind of their own.
[[nodiscard]] RuvoHarness::ToolResultFailure::Kind failureKind(const std::optional<std::string>& code);

/// What an outcome's metadata says about the call.
struct OutcomeMetadata {
    /// "sparrowick_code" when it is a string.
    std::optional<std::string> code;
    /// The strings of "sparrowick_argument_keys", in order, other elements skipped.
    std::vector<std::string> argumentKeys;
    friend bool operator==(const OutcomeMetadata&, const OutcomeMetadata&) = default;
};

[[nodiscard]] OutcomeMetadata readOutcomeMetadata(const std::optional<RuvoHarness::JSONValue::Object>& metadata);

} // namespace RuvoHarnessAdapter
