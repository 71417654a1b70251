#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupConfirmKind.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// What the confirmation card would show if it opened now.
struct CleanupCardNow {
    enum class Button { review, confirm };
    friend constexpr auto rawValues(Button) {
        return std::to_array<std::pair<Button, std::string_view>>(
            {{Button::review, "review"}, {Button::confirm, "confirm"}});
    }

    std::optional<CleanupTreeFilter> filter{};
    AgentAbilitiesCore::CleanupTreeView view = AgentAbilitiesCore::CleanupTreeView::all;
    std::vector<Button> buttons{};
    AgentAbilitiesCore::CleanupConfirmKind confirm = AgentAbilitiesCore::CleanupConfirmKind::cleanUp;

    /// The card with a confirming button only while something is ticked, and a review button only where rows
    /// under the filter can be ticked and the card has a review list (with nothing ticked, only over rows).
    [[nodiscard]] static CleanupCardNow make(std::int64_t rowsShown, bool isTicked, bool selectableInFilter,
                                             bool hasReview, AgentAbilitiesCore::CleanupConfirmKind confirm,
                                             std::optional<CleanupTreeFilter> filter,
                                             AgentAbilitiesCore::CleanupTreeView view);

    friend bool operator==(const CleanupCardNow&, const CleanupCardNow&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupCardNow> {
    std::size_t operator()(const CapabilityFront::CleanupCardNow& card) const;
};
