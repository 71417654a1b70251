/*
 * Compares event payloads field by field, texts by Unicode equivalence; the defaulted equality of
 * `ChatContentEvent` reaches these operators through its variant.
 */
#include <RuvoDomain/Contracts/ChatContentEvent.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDomain {

using Platform::Foundation::Unicode::equivalent;

// Written by hand, so a new field must be added here too, or events differing only in it compare
// equal.
bool operator==(const ChatContentEvent::TurnStarted& a, const ChatContentEvent::TurnStarted& b) {
    return a.chat == b.chat && a.turn == b.turn && a.at == b.at && equivalent(a.request, b.request) &&
           equivalent(a.workflow, b.workflow) && a.source == b.source && equivalent(a.model, b.model) &&
           a.hasEarlierMessages == b.hasEarlierMessages;
}

bool operator==(const ChatContentEvent::AnswerSent& a, const ChatContentEvent::AnswerSent& b) {
    return a.chat == b.chat && a.turn == b.turn && a.at == b.at && equivalent(a.reply, b.reply) &&
           equivalent(a.model, b.model);
}

} // namespace RuvoDomain
