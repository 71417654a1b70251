/*
 * Assembles the pieces of a mail API request: a joined and checked URL, a request carrying the
 * bearer header, and a JSON array of strings. Only formedURL checks a URL; authorizedRequest takes
 * the one it is given as it stands.
 */
#include <MailboxGateway/Transport/GmailRequestBuilding.hpp>

#include <MailboxGateway/Transport/GmailMessagesError.hpp>

#include <Platform/Foundation/URL.hpp>

namespace MailboxGateway {

std::string formedURL(const std::string& base, const std::string& pathAndQuery) {
    std::string text = base;
    // A base ending in "//" joined with "/gmail/v1" keeps one slash, the one that pathAndQuery
    // brings.
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    text += pathAndQuery;
    const auto url = Platform::Foundation::URL::parse(text);
    if (!url || !(text.starts_with("https://") || text.starts_with("http://"))) {
        throw GmailMessagesError(GmailMessagesError::Case::invalidURL);
    }
    return text;
}

Platform::HTTP::URLRequest authorizedRequest(std::string method, std::string url, const std::string& accessToken) {
    Platform::HTTP::URLRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.setValue("Bearer " + accessToken, "Authorization");
    return request;
}

Platform::Foundation::JSONArray textArray(const std::vector<std::string>& texts) {
    Platform::Foundation::JSONArray array;
    array.reserve(texts.size());
    for (const auto& text : texts) {
        array.emplace_back(text);
    }
    return array;
}

} // namespace MailboxGateway
