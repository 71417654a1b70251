/*
 * Turns a query into a GET request for an HTML results page and scrapes the answer with ICU
 * regular expressions. The search method builds the address, turns unwanted status codes into
 * errors, drains the body and gives the decoded text to parseResults. That method pairs result
 * links with snippets purely by their order on the page, so both scans must keep their positions
 * in step. A regular expression that fails to compile or run gives fewer results or none, not an
 * error.
 */
#include <RuvoHarness/Tools/DuckDuckGoSearchProvider.hpp>

#include <RuvoHarness/Tools/HTMLText.hpp>
#include <RuvoHarness/Tools/WebFetchTool.hpp>
#include <RuvoHarness/Tools/WebSearchError.hpp>

#include <Platform/HTTP/URLError.hpp>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <memory>

namespace RuvoHarness {

using Platform::Foundation::URL;

namespace {

/// A pattern compiled once; matchers made from it are per call, so calls share nothing mutable.
class Pattern {
public:
    // A source that does not compile leaves pattern_ null instead of throwing; matcher() then
    // returns null, which the callers treat as no match.
    Pattern(const char* source, uint32_t flags) {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where;
        pattern_.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source), flags, where, status));
        if (U_FAILURE(status)) {
            pattern_.reset();
        }
    }

    // The ICU matcher refers to `text` rather than copying it, so `text` must outlive the matcher,
    // and a temporary must not be passed.
    [[nodiscard]] std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const {
        if (!pattern_) {
            return nullptr;
        }
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(text, status));
        return U_SUCCESS(status) ? std::move(matcher) : nullptr;
    }

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

// DOTALL lets "." match line breaks, so a title or snippet that is spread over several lines is
// still captured.
constexpr uint32_t anyCaseAcrossLines = UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL;

// Built on first use; C++ makes the initialisation of a local static thread-safe, so concurrent
// searches can share it.
const Pattern& snippetPattern() {
    // The lazy body ends at the first closing a, div or span, whichever tag opened it. Other
    // markup such as <b> stays in the group and is removed later by cleanText.
    static const Pattern pattern(
        R"re(<(?:a|div|span)[^>]+class="[^"]*(?:result__snippet|result-snippet)[^"]*"[^>]*>(.*?)</(?:a|div|span)>)re",
        anyCaseAcrossLines);
    return pattern;
}

// Group 1 is the whole attribute text and group 2 the inner HTML. Class and href are then looked
// up separately in group 1, so their order in the tag does not matter.
const Pattern& linkPattern() {
    static const Pattern pattern(R"re(<a([^>]+)>(.*?)</a>)re", anyCaseAcrossLines);
    return pattern;
}

// Only a double-quoted value of at least one character is found; class="" counts as no class.
const Pattern& classPattern() {
    static const Pattern pattern(R"re(class="([^"]+)")re", UREGEX_CASE_INSENSITIVE);
    return pattern;
}

const Pattern& hrefPattern() {
    static const Pattern pattern(R"re(href="([^"]+)")re", UREGEX_CASE_INSENSITIVE);
    return pattern;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

/// Group `group` of the last match, when it took part.
std::optional<icu::UnicodeString> groupOf(icu::RegexMatcher& matcher, int group) {
    UErrorCode status = U_ZERO_ERROR;
    // start gives -1 for a group that took no part in the match. group() alone would return an
    // empty string there, the same as for a group that matched nothing.
    if (matcher.start(group, status) < 0 || U_FAILURE(status)) {
        return std::nullopt;
    }
    icu::UnicodeString text = matcher.group(group, status);
    return U_SUCCESS(status) ? std::optional(std::move(text)) : std::nullopt;
}

/// Group 1 of the first match of `pattern` in `text`.
std::optional<std::string> firstGroup(const Pattern& pattern, const icu::UnicodeString& text) {
    const auto matcher = pattern.matcher(text);
    if (!matcher) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher->find(status) || U_FAILURE(status)) {
        return std::nullopt;
    }
    const auto group = groupOf(*matcher, 1);
    return group ? std::optional(utf8(*group)) : std::nullopt;
}

// Collects the snippets of the whole page in page order; an ICU error ends the scan and keeps what
// was found before it.
std::vector<std::string> extractSnippets(const icu::UnicodeString& page) {
    std::vector<std::string> snippets;
    const auto matcher = snippetPattern().matcher(page);
    if (!matcher) {
        return snippets;
    }
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        if (const auto group = groupOf(*matcher, 1)) {
            // Pushed even when the cleaned text is empty, because parseResults picks snippets by
            // position and a gap would shift all later ones.
            snippets.push_back(DuckDuckGoSearchProvider::cleanText(utf8(*group)));
        }
    }
    return snippets;
}

} // namespace

// The session takes its settings at construction, so the lambda completes the configuration with
// the certificate file before session_ is made from it.
DuckDuckGoSearchProvider::DuckDuckGoSearchProvider(std::optional<URL> endpoint,
                                                   std::optional<std::string> certificateAuthoritiesFile)
    : endpoint_(endpoint ? std::move(*endpoint) : defaultEndpoint()), session_([&] {
          auto configuration = sessionConfiguration();
          configuration.certificateAuthoritiesFile = std::move(certificateAuthoritiesFile);
          return configuration;
      }()) {}

Platform::HTTP::URLSessionConfiguration DuckDuckGoSearchProvider::sessionConfiguration() {
    Platform::HTTP::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 20;
    configuration.timeoutIntervalForResource = 30;
    configuration.maximumRedirects = 10;
    configuration.allowsOnlyHTTPS = true;
    return configuration;
}

URL DuckDuckGoSearchProvider::defaultEndpoint() {
    // Dereferenced without a check, so the literal must remain an address that URL::parse accepts.
    return *URL::parse("https://html.duckduckgo.com/html/");
}

// "120" gives 120, "+7" gives 7 and "-5" gives -5. The date form of the header, "12s" and an empty
// value give nothing, so the caller then knows of no delay.
std::optional<std::int64_t> DuckDuckGoSearchProvider::retryAfterSeconds(const std::optional<std::string>& header) {
    if (!header || header->empty()) {
        return std::nullopt;
    }
    std::string_view text = *header;
    const bool negative = text.front() == '-';
    // from_chars accepts a leading "-" but not a "+", so either sign is taken off here and a minus
    // is applied at the end.
    if (text.front() == '+' || text.front() == '-') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The last test refuses a second sign: "--5" has become "-5", which from_chars would accept.
    // The end test refuses trailing characters, and a number too large for 64 bits sets the error.
    // What is left is never negative, so negating it cannot overflow.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '-') {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::vector<WebSearchResult> DuckDuckGoSearchProvider::search(const std::string& query, std::int64_t maxResults) const {
    // The query goes after any query the endpoint already has, before its fragment.
    const std::string& endpoint = endpoint_.absoluteString();
    const std::size_t hash = endpoint.find('#');
    // Without a "#", hash is npos and substr copies the whole endpoint.
    std::string address = endpoint.substr(0, hash);
    const std::size_t question = address.find('?');
    // An endpoint ending in "/html/" gets "?q=…", one ending in "/html/?" gets "q=…", and
    // "/html/?a=1#top" becomes "/html/?a=1&q=…#top".
    address += question == std::string::npos ? "?" : (question + 1 == address.size() ? "" : "&");
    address += "q=" + Platform::Foundation::percentEncoded(query, "-._~");
    if (hash != std::string::npos) {
        address += endpoint.substr(hash);
    }
    const auto url = URL::parse(address);
    if (!url) {
        throw Platform::HTTP::URLError(Platform::HTTP::URLError::Code::badURL);
    }

    Platform::HTTP::URLRequest request;
    request.method = "GET";
    request.url = url->absoluteString();
    request.setValue(WebFetchTool::userAgent(), "User-Agent");
    auto [response, body] = session_.bytes(request);
    // Tested before the general check because 202 is taken here as a sign of rate limiting, not as
    // success. The error carries the delay only when Retry-After can be read as a number.
    if (response.statusCode == 202 || response.statusCode == 429) {
        throw WebSearchError::rateLimited(retryAfterSeconds(response.value("Retry-After")));
    }
    // Any other status than 200 counts as unavailable, the remaining 2xx codes included.
    if (response.statusCode != 200) {
        throw WebSearchError::unavailable();
    }
    std::string bytes;
    // The body arrives in chunks and is joined in full first, since a tag or a multi-byte
    // character may be split between two chunks.
    while (auto chunk = body.next()) {
        bytes += *chunk;
    }
    return parseResults(decodedBody(std::move(bytes)), maxResults);
}

// The order matters. Tags go before entities are decoded, so "&lt;b&gt;" survives as the visible
// text "<b>" instead of being removed as a tag. White space goes last, to close the gaps that
// blanked tags leave.
std::string DuckDuckGoSearchProvider::cleanText(std::string_view text) {
    return HTMLText::collapsingWhitespace(WebFetchTool::decodeEntities(HTMLText::blankingTags(text)));
}

std::string DuckDuckGoSearchProvider::resolveResultLink(const std::string& href) {
    const auto url = URL::parse(href);
    if (!url) {
        return href;
    }
    const auto host = url->host();
    // The leading dot keeps the match on a label boundary: "html.duckduckgo.com" passes, while
    // "notduckduckgo.com" does not.
    const std::string subdomainSuffix = "." + std::string(serviceDomain);
    if (!host || (*host != serviceDomain && !host->ends_with(subdomainSuffix))) {
        return href;
    }
    // The path as written: after the scheme and the authority, up to the query or fragment.
    std::string_view rest = href;
    if (const std::string scheme = url->scheme(); !scheme.empty()) {
        // Drops the scheme and its colon, six characters for "https:". A link that starts with
        // "//" has no scheme and skips this step.
        rest.remove_prefix(scheme.size() + 1);
    }
    if (rest.starts_with("//")) {
        // The search starts at 2 to pass the two slashes. With nothing after the host, the rest
        // becomes empty, fails the "/l/" test below and the link is returned as it is.
        const std::size_t authorityEnd = rest.find_first_of("/?#", 2);
        rest.remove_prefix(authorityEnd == std::string_view::npos ? rest.size() : authorityEnd);
    }
    // Only the path is tested, so a "/l/" inside the query or fragment does not make a redirect
    // link.
    if (!rest.substr(0, rest.find_first_of("?#")).starts_with("/l/")) {
        return href;
    }
    const auto query = url->query();
    if (!query) {
        return href;
    }
    std::string_view items = *query;
    while (true) {
        const std::size_t end = items.find('&');
        const std::string_view item = items.substr(0, end);
        const std::size_t equals = item.find('=');
        // The key is decoded before it is compared, and the first match decides:
        // "x=1&uddg=a%2Fb&uddg=c" gives "a/b". A bare "uddg" without "=" returns the link
        // unchanged.
        if (Platform::Foundation::percentDecoded(item.substr(0, equals)) == "uddg") {
            return equals == std::string_view::npos ? href
                                                    : Platform::Foundation::percentDecoded(item.substr(equals + 1));
        }
        if (end == std::string_view::npos) {
            return href;
        }
        items.remove_prefix(end + 1);
    }
}

std::vector<WebSearchResult> DuckDuckGoSearchProvider::parseResults(std::string_view html, std::int64_t maxResults) {
    std::vector<WebSearchResult> results;
    const icu::UnicodeString page = icu::UnicodeString::fromUTF8(icu::StringPiece(html.data(), html.size()));
    // Gathered before the links are walked, so that the n-th result link can be given the n-th
    // snippet.
    const std::vector<std::string> snippets = extractSnippets(page);
    const auto links = linkPattern().matcher(page);
    if (!links) {
        return results;
    }
    std::size_t snippetIndex = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (links->find(status) && U_SUCCESS(status)) {
        const auto attributes = groupOf(*links, 1);
        const auto content = groupOf(*links, 2);
        if (!attributes || !content) {
            continue;
        }
        const auto classValue = firstGroup(classPattern(), *attributes);
        // Either of two class names marks a result link, also among other classes. Other links are
        // passed over without using up a snippet.
        if (!classValue || (classValue->find("result__a") == std::string::npos &&
                            classValue->find("result-link") == std::string::npos)) {
            continue;
        }
        // A result link takes its snippet whether or not it yields a result.
        const std::size_t index = snippetIndex++;
        const auto href = firstGroup(hrefPattern(), *attributes);
        if (!href) {
            continue;
        }
        std::string title = cleanText(utf8(*content));
        if (title.empty()) {
            continue;
        }
        // The redirect is unwrapped first, so the stored URL is the target; a target that does not
        // parse drops the result.
        auto url = URL::parse(resolveResultLink(*href));
        if (!url) {
            continue;
        }
        std::optional<std::string> snippet;
        // If the second result link has no href, the third still gets snippets[2]. Links beyond
        // the last snippet give results without one.
        if (index < snippets.size()) {
            snippet = snippets[index];
        }
        results.push_back(WebSearchResult{std::move(title), std::move(*url), std::move(snippet)});
        if (static_cast<std::int64_t>(results.size()) >= maxResults) {
            break;
        }
    }
    return results;
}

} // namespace RuvoHarness
