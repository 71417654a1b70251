#pragma once

#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string>

namespace RuvoHarness {

/// One hit of a web search, in the provider's order.
struct WebSearchResult {
    std::string title;
    Platform::Foundation::URL url;
    std::optional<std::string> snippet;

    friend bool operator==(const WebSearchResult&, const WebSearchResult&) = default;
};

} // namespace RuvoHarness
