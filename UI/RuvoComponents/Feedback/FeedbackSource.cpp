#include <RuvoComponents/Feedback/FeedbackSource.hpp>

namespace RuvoComponents::Feedback {

namespace {

const Source::Turn* turnOf(const Source::Value& value) {
    return std::visit(
        [](const auto& source) -> const Source::Turn* {
            if constexpr (std::is_base_of_v<Source::Turn, std::decay_t<decltype(source)>>) {
                return &source;
            } else {
                return nullptr;
            }
        },
        value);
}

} // namespace

std::optional<Source::ChatID> Source::chatID() const {
    const Turn* turn = turnOf(value_);
    return turn ? std::optional<ChatID>(turn->chatID) : std::nullopt;
}

std::optional<Source::TurnID> Source::turnID() const {
    const Turn* turn = turnOf(value_);
    return turn ? std::optional<TurnID>(turn->turnID) : std::nullopt;
}

} // namespace RuvoComponents::Feedback
