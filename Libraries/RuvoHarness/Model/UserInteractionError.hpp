#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoHarness {

/// Why a question put to the user got no usable answer.
class UserInteractionError final : public Platform::Core::Error {
public:
    enum class Case { invalidChoice, noDelegateAvailable, canceled };

    /// An answer outside the offered choices; `payload` is what was given.
    [[nodiscard]] static UserInteractionError invalidChoice(std::string payload) {
        return UserInteractionError(Case::invalidChoice, std::move(payload));
    }
    [[nodiscard]] static UserInteractionError noDelegateAvailable() {
        return UserInteractionError(Case::noDelegateAvailable, {});
    }
    [[nodiscard]] static UserInteractionError canceled() { return UserInteractionError(Case::canceled, {}); }

    [[nodiscard]] Case kind() const { return case_; }
    /// The given answer of `invalidChoice`; empty for the other cases.
    [[nodiscard]] const std::string& payload() const { return payload_; }

    [[nodiscard]] std::string description() const override;

    friend bool operator==(const UserInteractionError& a, const UserInteractionError& b) {
        return a.case_ == b.case_ && a.payload_ == b.payload_;
    }

private:
    UserInteractionError(Case kind, std::string payload) : case_(kind), payload_(std::move(payload)) {}

    Case case_;
    std::string payload_;
};

} // namespace RuvoHarness
