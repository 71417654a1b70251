#pragma once

#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// What a failed model call writes into the turn seal: the failure kind and the detail for the model.
struct APIErrorSeal {
    TurnSealBlock::FailureKind kind;
    std::string detail;

    /// The seal of any error that ended a model call: an `APIClientError` gives its own seal, any other error
    /// `apiError` with its description. A cancellation is no failure and gives nothing, as does a null pointer.
    [[nodiscard]] static std::optional<APIErrorSeal> forError(const std::exception_ptr& error);

    /// A stream that finished without a complete assistant message.
    [[nodiscard]] static APIErrorSeal streamIncomplete();
    /// A reply cut at the output-token limit; `stopReason` is the provider's wording ("max_tokens", "length").
    [[nodiscard]] static APIErrorSeal truncated(std::string_view stopReason);

    /// The failed turn seal that records this failure.
    [[nodiscard]] TurnSealBlock turnSeal() const;

    friend bool operator==(const APIErrorSeal&, const APIErrorSeal&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::APIErrorSeal> {
    std::size_t operator()(const RuvoHarness::APIErrorSeal& seal) const noexcept;
};
