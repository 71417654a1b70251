#pragma once

#include <RuvoHarness/Model/APIClientError.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoHarnessAdapter {

/// Ends a turn whose model time or token budget is used up; it seals the turn with the limit's kind and its message.
class TurnLimitReached final : public RuvoHarness::APIClientError {
public:
    enum class Limit { modelTime, tokens };

    explicit TurnLimitReached(Limit limit) : limit_(limit) {}

    [[nodiscard]] Limit limit() const { return limit_; }
    [[nodiscard]] std::string description() const override;
    /// "time_limit" or "token_budget".
    [[nodiscard]] RuvoHarness::TurnSealBlock::FailureKind sealKind() const override;
    [[nodiscard]] std::string sealDetail() const override { return description(); }

    friend bool operator==(const TurnLimitReached& a, const TurnLimitReached& b) { return a.limit_ == b.limit_; }

private:
    Limit limit_;
};

constexpr auto rawValues(TurnLimitReached::Limit) {
    using Limit = TurnLimitReached::Limit;
    return std::to_array<std::pair<Limit, std::string_view>>(
        {{Limit::modelTime, "time_limit"}, {Limit::tokens, "token_budget"}});
}

} // namespace RuvoHarnessAdapter
