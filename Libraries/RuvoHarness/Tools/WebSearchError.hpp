#pragma once

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace RuvoHarness {

/// Why a search service refused or could not answer a search.
class WebSearchError final : public Platform::Core::Error {
public:
    enum class Case { rateLimited, unauthorized, invalidQuery, unavailable };

    /// `retryAfter`: seconds after which the service takes searches again, when it said so.
    [[nodiscard]] static WebSearchError rateLimited(std::optional<std::int64_t> retryAfter) {
        return WebSearchError(Case::rateLimited, retryAfter);
    }
    [[nodiscard]] static WebSearchError unauthorized() { return WebSearchError(Case::unauthorized, std::nullopt); }
    [[nodiscard]] static WebSearchError invalidQuery() { return WebSearchError(Case::invalidQuery, std::nullopt); }
    [[nodiscard]] static WebSearchError unavailable() { return WebSearchError(Case::unavailable, std::nullopt); }

    [[nodiscard]] Case kind() const { return case_; }
    /// Only `rateLimited` carries one.
    [[nodiscard]] std::optional<std::int64_t> retryAfter() const { return retryAfter_; }
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const WebSearchError& a, const WebSearchError& b) {
        return a.case_ == b.case_ && a.retryAfter_ == b.retryAfter_;
    }

private:
    WebSearchError(Case kind, std::optional<std::int64_t> retryAfter) : case_(kind), retryAfter_(retryAfter) {}

    Case case_;
    std::optional<std::int64_t> retryAfter_;
};

} // namespace RuvoHarness
