/*
 * Holds the host's answer to a card request as exactly one of three cases, built through named
 * factories. Equality and hashing both take in the case and its payload, so outcomes can serve as
 * keys in unordered containers.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <variant>

namespace CapabilityFront {

/// How the host answered a folder card request.
struct FolderCardOutcome {
    // Carries no data, so any two values are equal.
    struct NotShown {
        friend bool operator==(const NotShown&, const NotShown&) = default;
    };
    /// The cases in order: shown with the card's choices, not shown, the host's own failure.
    using Value =
        std::variant<AgentAbilitiesCore::FolderCard::Choices, NotShown, AgentAbilitiesCore::CapabilityFailure>;
    Value value;

    [[nodiscard]] static FolderCardOutcome shown(AgentAbilitiesCore::FolderCard::Choices choices) {
        // The case is chosen by its position in Value, so reordering the variant means changing
        // the indexes in all three factories.
        return {Value(std::in_place_index<0>, std::move(choices))};
    }
    [[nodiscard]] static FolderCardOutcome notShown() { return {Value(std::in_place_index<1>)}; }
    [[nodiscard]] static FolderCardOutcome failure(AgentAbilitiesCore::CapabilityFailure failure) {
        return {Value(std::in_place_index<2>, std::move(failure))};
    }

    // Outcomes with different cases are never equal; with the same case the payloads decide.
    friend bool operator==(const FolderCardOutcome&, const FolderCardOutcome&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::FolderCardOutcome::NotShown> {
    // A constant is right here: equal values must hash alike, and all values of this type are
    // equal.
    std::size_t operator()(const CapabilityFront::FolderCardOutcome::NotShown&) const noexcept { return 0; }
};
/// The case first, then the payload.
template <> struct std::hash<CapabilityFront::FolderCardOutcome> {
    std::size_t operator()(const CapabilityFront::FolderCardOutcome& outcome) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(outcome.value)
            .finalize();
    }
};
