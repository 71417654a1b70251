/*
 * Writes and reads the kind of a turn event as a one-key JSON union, and hashes it. The three
 * functions share the order of the alternatives in Kind::Value: the index picks the case name when
 * encoding, the position in the same name table picks the factory when decoding, and the hash
 * takes in the index ahead of the payload.
 */
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

namespace {
// Entry n names alternative n of Kind::Value. A new alternative needs its name at the same
// position and its own case in decode; a swapped pair would still compile and write events under
// the wrong key.
constexpr std::string_view eventCaseNames[] = {
    "turnStarted",    "message",       "memorySaved",   "toolCallProgress", "assistantTextStreamed",
    "replySuggested", "requestQueued", "turnCompleted", "turnFailed",
};
} // namespace

void TurnEvent::Kind::encode(Foundation::Encoder& encoder) const {
    const auto name = eventCaseNames[value_.index()];
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, TurnStarted> || std::is_same_v<T, TurnCompleted>) {
                Foundation::encodeUnionCase(encoder, name);
            } else if constexpr (std::is_same_v<T, AssistantTextStreamed> || std::is_same_v<T, RequestQueued>) {
                // Unwraps the struct, so the case holds the bare string and decode can read it
                // back as std::string.
                Foundation::encodeUnionCase(encoder, name, payload.text);
            } else {
                Foundation::encodeUnionCase(encoder, name, payload);
            }
        },
        value_);
}

TurnEvent::Kind TurnEvent::Kind::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, eventCaseNames, "Kind");
    switch (unionCase.index) {
    case 0:
        return turnStarted();
    case 1:
        return message(unionCase.value<AnyChatMessage>());
    case 2:
        return memorySaved(unionCase.value<Memory>());
    case 3:
        return toolCallProgress(unionCase.value<ToolCallProgress>());
    case 4:
        return assistantTextStreamed(unionCase.value<std::string>());
    case 5:
        return replySuggested(unionCase.value<ReplySuggestion>());
    case 6:
        return requestQueued(unionCase.value<std::string>());
    case 7:
        return turnCompleted();
    // Position 8, turnFailed, is what remains after the cases 0 to 7.
    default:
        return turnFailed(unionCase.value<TurnFailureReason>());
    }
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::TurnEvent::Kind>::operator()(const RuvoDomain::TurnEvent::Kind& kind) const {
    using Kind = RuvoDomain::TurnEvent::Kind;
    Platform::Foundation::Hasher hasher;
    // Keeps kinds with the same payload apart: streamed text "Hi" feeds 4 and "Hi", a queued
    // request "Hi" feeds 6 and "Hi".
    hasher.combine(kind.value().index());
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            // The two kinds without payload feed their position alone.
            if constexpr (std::is_same_v<T, Kind::AssistantTextStreamed> || std::is_same_v<T, Kind::RequestQueued>) {
                hasher.combine(payload.text);
            } else if constexpr (!std::is_same_v<T, Kind::TurnStarted> && !std::is_same_v<T, Kind::TurnCompleted>) {
                hasher.combine(std::hash<T>{}(payload));
            }
        },
        kind.value());
    return hasher.finalize();
}
