#pragma once

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/HTTP/URLRequest.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace MailboxGateway {

/// The path of the signed-in user's mailbox on the mail API.
inline constexpr std::string_view userPath = "/gmail/v1/users/me";

/// The base joined with `pathAndQuery`; throws `GmailMessagesError::invalidURL` when the result is not an absolute
/// http(s) URL.
[[nodiscard]] std::string formedURL(const std::string& base, const std::string& pathAndQuery);
/// A request of `method` to `url` carrying the bearer token.
[[nodiscard]] Platform::HTTP::URLRequest authorizedRequest(std::string method, std::string url,
                                                           const std::string& accessToken);
[[nodiscard]] inline Platform::HTTP::URLRequest getRequest(std::string url, const std::string& accessToken) {
    return authorizedRequest("GET", std::move(url), accessToken);
}
[[nodiscard]] Platform::Foundation::JSONArray textArray(const std::vector<std::string>& texts);

} // namespace MailboxGateway
