#pragma once

#include <RuvoHarness/Tools/WebSearchProvider.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/HTTP/URLSession.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarness {

/// Searches through the outside service's plain HTML results page, read with regular expressions. Nothing is
/// asked of the service but the page: no key, no account.
class DuckDuckGoSearchProvider final : public WebSearchProvider {
public:
    /// The service's own domain: result links through it are unwrapped.
    static constexpr std::string_view serviceDomain = "duckduckgo.com";

    /// An absent endpoint is the service's HTML results page. The session is the provider's own, made with
    /// `sessionConfiguration()` plus `certificateAuthoritiesFile` when given (tests trust their own authority).
    explicit DuckDuckGoSearchProvider(std::optional<Platform::Foundation::URL> endpoint = std::nullopt,
                                      std::optional<std::string> certificateAuthoritiesFile = std::nullopt);

    /// Nothing kept between requests; 20 s idle, 30 s in all; https alone for the request and every redirect.
    [[nodiscard]] static Platform::HTTP::URLSessionConfiguration sessionConfiguration();
    [[nodiscard]] static Platform::Foundation::URL defaultEndpoint();

    [[nodiscard]] const Platform::Foundation::URL& endpoint() const { return endpoint_; }
    [[nodiscard]] std::vector<WebSearchResult> search(const std::string& query, std::int64_t maxResults) const override;

    /// The results of a page, at most `maxResults`, in page order.
    [[nodiscard]] static std::vector<WebSearchResult> parseResults(std::string_view html, std::int64_t maxResults);
    /// Tags blanked, entities decoded, white space collapsed.
    [[nodiscard]] static std::string cleanText(std::string_view text);
    /// The target of one of the service's redirect links ("…/l/?uddg=…"); any other link as it is.
    [[nodiscard]] static std::string resolveResultLink(const std::string& href);
    /// "Retry-After" as a whole number of seconds (an optional sign and digits only).
    [[nodiscard]] static std::optional<std::int64_t> retryAfterSeconds(const std::optional<std::string>& header);

private:
    Platform::Foundation::URL endpoint_;
    Platform::HTTP::URLSession session_;
};

} // namespace RuvoHarness
