#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <string_view>

namespace RSkillContractCore {

/// Free-form JSON between the skill server, the bridge and the worker: null, bool, integer, number, string, array,
/// object. Integers and doubles stay apart; numbers compare as doubles (NaN equals nothing, -0.0 equals 0.0);
/// objects compare as maps and hash independent of member order. JSON: the bare value, read with the JSON core's
/// reader, which takes whole numbers inside the signed 64-bit range as integers.
using JSONValue = Platform::Foundation::JSONValue;

/// The member under `key` of an object (a null member too); nullptr for a missing key and for any other case.
[[nodiscard]] const JSONValue* subscript(const JSONValue& value, std::string_view key) noexcept;

/// Reads one value from JSON text with a new plain decoder; throws the decoder's `DecodingError`.
[[nodiscard]] JSONValue decodeJSONValue(std::string_view text);

} // namespace RSkillContractCore
