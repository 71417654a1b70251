#include <RuvoComponents/Feedback/CombinedAction.hpp>

namespace RuvoComponents::Feedback {

CombinedAction CombinedAction::from(const FeedbackFormAction& action) {
    return std::visit([](const auto& value) { return CombinedAction(Value(value)); }, action.value());
}

} // namespace RuvoComponents::Feedback
