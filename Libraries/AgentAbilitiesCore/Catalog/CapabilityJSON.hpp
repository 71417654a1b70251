#pragma once

#include <Platform/Foundation/JSONValue.hpp>

namespace AgentAbilitiesCore {

/// The JSON value of capability arguments, failure data and structured results: null, bool, integer, number,
/// string, array, object. Integers and doubles stay apart; objects compare as maps. Read with the JSON core's reader,
/// which takes whole numbers inside the signed 64-bit range as integers.
using CapabilityJSON = Platform::Foundation::JSONValue;

/// A copy of `value` without any object member whose key is exactly "path", at every depth and through arrays;
/// the in-app chat never sees file paths.
[[nodiscard]] CapabilityJSON removingFilePaths(const CapabilityJSON& value);

} // namespace AgentAbilitiesCore
