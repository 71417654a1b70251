#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

namespace RuvoHarness {

/// A token limit: a fixed number of tokens or a share of the model's context window.
class TokenBudget {
public:
    [[nodiscard]] static TokenBudget tokens(std::int64_t count) { return TokenBudget(count); }
    [[nodiscard]] static TokenBudget windowShare(double share) { return TokenBudget(share); }

    [[nodiscard]] bool isWindowShare() const { return std::holds_alternative<double>(value_); }
    [[nodiscard]] const std::int64_t* ifTokens() const { return std::get_if<std::int64_t>(&value_); }
    [[nodiscard]] const double* ifWindowShare() const { return std::get_if<double>(&value_); }

    /// The budget in tokens, at most the window less the output reserve and never below 0; a share applies to the
    /// whole window. A share that is not finite, or whose product does not fit, resolves to 0.
    [[nodiscard]] std::int64_t resolve(std::int64_t window, std::int64_t outputTokens) const;

    friend bool operator==(const TokenBudget&, const TokenBudget&) = default;

private:
    explicit TokenBudget(std::variant<std::int64_t, double> value) : value_(value) {}

    std::variant<std::int64_t, double> value_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::TokenBudget> {
    std::size_t operator()(const RuvoHarness::TokenBudget& budget) const noexcept;
};
