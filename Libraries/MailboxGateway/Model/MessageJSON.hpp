#pragma once

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace MailboxGateway::detail {

// Lenient reading of the provider's JSON: a member of another type counts as absent.

/// The document of `body`, or nothing when it is not JSON.
[[nodiscard]] std::optional<Platform::Foundation::JSONValue> readJSON(const Platform::Foundation::Data& body);

[[nodiscard]] const Platform::Foundation::JSONText* textMember(const Platform::Foundation::JSONObject& object,
                                                               std::string_view key);
[[nodiscard]] const Platform::Foundation::JSONObject* objectMember(const Platform::Foundation::JSONObject& object,
                                                                   std::string_view key);
/// A number taken as an integer, its fraction dropped; absent too beyond the 64-bit range.
[[nodiscard]] std::optional<std::int64_t> integerMember(const Platform::Foundation::JSONObject& object,
                                                        std::string_view key);
/// A list whose every element is an object.
[[nodiscard]] std::optional<std::vector<const Platform::Foundation::JSONObject*>>
objectListMember(const Platform::Foundation::JSONObject& object, std::string_view key);
/// A list whose every element is a text.
[[nodiscard]] std::optional<std::vector<std::string>> textListMember(const Platform::Foundation::JSONObject& object,
                                                                     std::string_view key);

} // namespace MailboxGateway::detail
