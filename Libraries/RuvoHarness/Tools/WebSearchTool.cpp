/*
 * Runs a query through the provider and renders the hits as a numbered list, recording each listed
 * address in the session state so that other tools can look it up. Provider errors are sorted by
 * type into outcomes whose recoverable flag agrees with the advice in their text. Cancellation is
 * kept out of that sorting and leaves execute as an exception.
 */
#include <RuvoHarness/Tools/WebSearchTool.hpp>

#include <RuvoHarness/Tools/HTMLText.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolSchemaParts.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>
#include <RuvoHarness/Tools/WebSearchError.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace RuvoHarness {

namespace {

using Kind = ToolResultFailure::Kind;

// Its wording allows one retry, so each use pairs it with a recoverable outcome.
constexpr const char* temporarilyUnavailable =
    "Web search is temporarily unavailable. You may retry once; if it fails again, continue without web search.";

} // namespace

std::string WebSearchError::description() const {
    // There is no default label, which lets compilers warn when a new case is not handled. The
    // last case breaks out to the final return, which also gives the function a value on every
    // path.
    switch (case_) {
    case Case::rateLimited:
        return "Web search rate limit reached.";
    case Case::unauthorized:
        return "Web search request was unauthorized.";
    case Case::invalidQuery:
        return "Web search query was rejected.";
    case Case::unavailable:
        break;
    }
    return "Web search service is unavailable.";
}

WebSearchTool::WebSearchTool(std::shared_ptr<const WebSearchProvider> provider) : provider_(std::move(provider)) {
    // Refusing null here lets execute use the provider without a check.
    if (!provider_) {
        throw std::invalid_argument("WebSearchTool needs a provider");
    }
}

std::string WebSearchTool::name() const {
    return std::string(InternalToolName::webSearch);
}

std::string WebSearchTool::description() const {
    return "Search the web and return top results with titles, URLs, and snippets.";
}

JSONValue WebSearchTool::inputSchema() const {
    using ToolSchemaParts::property;
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"query"}},
        {"properties",
         JSONValue::Object{
             {"query", property("string", "Search query")},
             {"max_results", property("integer", "Maximum number of results to return (1\xE2\x80\x93"
                                                 "10, default 5)")},
         }},
    };
}

std::string WebSearchTool::resetHint(std::optional<std::int64_t> retryAfter) {
    if (!retryAfter || *retryAfter <= 0) {
        return "";
    }
    const std::int64_t seconds = *retryAfter;
    const bool inMinutes = seconds < 3600;
    // Minutes are rounded up, so 61 seconds reads as 2 minutes and 3599 as 60. From 3600 seconds
    // on, hours go to the nearest whole number: 5000 seconds gives 1 hour and 5400 gives 2.
    const std::int64_t count =
        inMinutes ? (seconds + 59) / 60 : static_cast<std::int64_t>(std::round(static_cast<double>(seconds) / 3600));
    // The leading comma lets the hint follow "Web search limit reached" directly, and an empty
    // hint leaves that sentence intact.
    return ", resets in about " + std::to_string(count) + " " + (inMinutes ? "minute" : "hour") +
           (count == 1 ? "" : "s");
}

ToolOutcome WebSearchTool::failureOutcome(const std::exception_ptr& error) {
    const auto failure = [](Kind kind, bool recoverable, std::string message) {
        return ToolOutcome::failure(kind, std::move(message), recoverable, std::nullopt);
    };
    try {
        // Rethrowing lets the catch clauses choose by type. The pointer must not be null, and a
        // cancellation passed in would end in the last clause as a retryable failure, so callers
        // must filter it out first.
        std::rethrow_exception(error);
    } catch (const WebSearchError& searchError) {
        switch (searchError.kind()) {
        case WebSearchError::Case::invalidQuery:
            return failure(Kind::validationFailure, true,
                           "The search service rejected this query. Retry once with a shorter, plain-text query.");
        case WebSearchError::Case::unauthorized:
            return failure(Kind::externalServiceError, false,
                           "Web search is unavailable: the search service rejected this app's sign-in. Don't retry; "
                           "continue without it.");
        // Not recoverable even when a reset time is known: the hint is there for the user, while
        // the model is told to go on without searching.
        case WebSearchError::Case::rateLimited:
            return failure(Kind::externalServiceError, false,
                           "Web search limit reached" + resetHint(searchError.retryAfter()) +
                               ". Don't call web_search again now; answer from what you know and tell the user web "
                               "search is temporarily unavailable.");
        case WebSearchError::Case::unavailable:
            break;
        }
        return failure(Kind::externalServiceError, true, temporarilyUnavailable);
    } catch (const Platform::HTTP::URLError& urlError) {
        using Code = Platform::HTTP::URLError::Code;
        switch (urlError.code()) {
        case Code::timedOut:
            return failure(Kind::timeout, true,
                           "Web search timed out. You may retry once; if it fails again, continue without web search.");
        case Code::notConnectedToInternet:
            return failure(Kind::externalServiceError, false,
                           "No internet connection. Don't retry web_search; tell the user.");
        case Code::unsupportedURL:
        case Code::badURL:
            return failure(Kind::internalError, false,
                           "Web search is misconfigured. Don't retry; continue without web search.");
        // Transport errors not named above count as passing trouble and allow a retry.
        default:
            return failure(Kind::externalServiceError, true, temporarilyUnavailable);
        }
    } catch (...) {
        return failure(Kind::externalServiceError, true, temporarilyUnavailable);
    }
}

ToolOutcome WebSearchTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string query = requireString(arguments, "query");
    // Out-of-range counts are clamped, not refused: 0 becomes 1, 50 becomes 10, and a missing
    // value gives 5.
    const std::int64_t maxResults = std::clamp<std::int64_t>(optionalInt(arguments, "max_results").value_or(5), 1, 10);

    std::vector<WebSearchResult> results;
    try {
        results = provider_->search(query, maxResults);
    } catch (const Platform::Concurrency::CancellationError&) {
        throw;
    } catch (...) {
        // A cancelled call may surface from the provider as some other error, such as a transport
        // failure. Asking the cancellation state first turns it back into a cancellation, so the
        // model isn't told to retry a call that was stopped.
        if (Platform::Concurrency::isCancelled()) {
            throw Platform::Concurrency::CancellationError();
        }
        return failureOutcome(std::current_exception());
    }
    // The provider's contract promises only about this many results, so the surplus is cut here.
    // The cast is sound because the clamp keeps the limit at 1 or more.
    if (results.size() > static_cast<std::size_t>(maxResults)) {
        results.erase(results.begin() + maxResults, results.end());
    }
    if (results.empty()) {
        return ToolSchemaParts::recoverableFailure(Kind::notFound, "No search results found.");
    }

    std::string text = "Search results for: " + HTMLText::collapsingWhitespace(query);
    std::size_t number = 0;
    // The layout relies on each title and snippet staying on one line, hence the collapsed
    // whitespace.
    for (const auto& result : results) {
        // Recording happens after the cut, so an address the model was never shown doesn't count
        // as a search result.
        context.session().recordSearchResult(result.url);
        text += "\n" + std::to_string(++number) + ". " + HTMLText::collapsingWhitespace(result.title);
        text += "\n   URL: " + result.url.absoluteString();
        if (result.snippet) {
            // A snippet that collapses to nothing is skipped, which avoids a line of bare
            // indentation.
            if (const std::string snippet = HTMLText::collapsingWhitespace(*result.snippet); !snippet.empty()) {
                text += "\n   " + snippet;
            }
        }
    }
    return ToolOutcome::success(std::move(text), std::nullopt);
}

} // namespace RuvoHarness
