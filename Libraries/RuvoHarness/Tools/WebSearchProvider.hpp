#pragma once

#include <RuvoHarness/Tools/WebSearchResult.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace RuvoHarness {

/// A search back end of the web search tool. Calls may run at the same time.
class WebSearchProvider {
public:
    virtual ~WebSearchProvider() = default;

    /// At most about `maxResults` results in the provider's order. Throws `WebSearchError` for the conditions it
    /// names, `Platform::HTTP::URLError` for transport failures and `CancellationError` when cancelled; anything
    /// else counts as a generic failure.
    [[nodiscard]] virtual std::vector<WebSearchResult> search(const std::string& query,
                                                              std::int64_t maxResults) const = 0;
};

} // namespace RuvoHarness
