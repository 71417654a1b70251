/*
 * Condenses a chat's current turn into one projection value, testing first for a turn, then for a
 * phase, then for the kind of phase.
 */
#include <RuvoApplication/Store/ChatStateProjection.hpp>

namespace RuvoApplication {

ChatStateProjection chatStateProjection(const RuvoDomain::Chat& chat) {
    using Phase = RuvoDomain::Chat::Turn::Phase;
    const auto& turn = chat.currentTurn();
    if (!turn) {
        return ChatStateProjection::preparing();
    }
    if (!turn->phase) {
        return ChatStateProjection::idle();
    }
    const auto& phase = turn->phase->value();
    if (const auto* executing = std::get_if<Phase::ExecutingTool>(&phase)) {
        return ChatStateProjection::activeTurn(ChatTurnState::executing(executing->toolCall));
    }
    if (std::holds_alternative<Phase::Thinking>(phase)) {
        return ChatStateProjection::activeTurn(ChatTurnState::thinking());
    }
    if (std::holds_alternative<Phase::Submitting>(phase)) {
        return ChatStateProjection::activeTurn(ChatTurnState::submitting());
    }
    // Phases not matched above count as idle, so a new kind of running phase needs its own branch
    // before this line.
    return ChatStateProjection::idle();
}

} // namespace RuvoApplication
