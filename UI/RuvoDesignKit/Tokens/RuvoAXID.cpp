/*
 * Joins the reason prefix, a dot and the code as given: "slow" becomes
 * "Ruvo.FeedbackForm.reason.slow".
 */
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>

namespace RuvoDesignKit::RuvoAXID::FeedbackForm {

std::string reasonIdentifier(std::string_view code) {
    std::string identifier(reason);
    identifier += '.';
    identifier += code;
    return identifier;
}

} // namespace RuvoDesignKit::RuvoAXID::FeedbackForm
