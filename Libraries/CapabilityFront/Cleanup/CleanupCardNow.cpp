/*
 * Picks the buttons of a confirmation card from the tick state and the filter, and hashes the card
 * over its filter, view, buttons and confirm kind, the same fields its equality compares.
 */
#include <CapabilityFront/Cleanup/CleanupCardNow.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace CapabilityFront {

CleanupCardNow CleanupCardNow::make(std::int64_t rowsShown, bool isTicked, bool selectableInFilter, bool hasReview,
                                    AgentAbilitiesCore::CleanupConfirmKind confirm,
                                    std::optional<CleanupTreeFilter> filter, AgentAbilitiesCore::CleanupTreeView view) {
    const bool reviewable = selectableInFilter && hasReview;
    std::vector<Button> buttons;
    // With no tick and rowsShown 0 even a reviewable card gets no button; with a tick and
    // rowsShown 0 it gets review, then confirm.
    if (reviewable && (isTicked || rowsShown > 0)) {
        buttons.push_back(Button::review);
    }
    if (isTicked) {
        buttons.push_back(Button::confirm);
    }
    return CleanupCardNow{std::move(filter), view, std::move(buttons), confirm};
}

} // namespace CapabilityFront

std::size_t std::hash<CapabilityFront::CleanupCardNow>::operator()(const CapabilityFront::CleanupCardNow& card) const {
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(card.filter)
        .combine(card.view)
        .combine(card.buttons)
        .combine(card.confirm)
        .finalize();
}
