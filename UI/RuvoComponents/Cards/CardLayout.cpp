/*
 * Small choices for the confirmation and options cards: a width from the window form, whether a
 * title is drawn, and the button verb for an option's action.
 */
#include <RuvoComponents/Cards/CardLayout.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

namespace RuvoComponents {

double confirmationCardWidth(RuvoDesignKit::WindowForm form) {
    return form.isCompanion() ? 380 : 480;
}

bool optionsCardShowsTitle(const std::string& title) {
    return !title.empty();
}

std::string optionsCardVerb(const std::optional<RuvoDomain::ConfirmationCard::Row::Action>& action) {
    namespace Verbs = RuvoComponentsStrings::Chat::OptionsCard;
    using Action = RuvoDomain::ConfirmationCard::Row::Action;
    if (!action) {
        return Verbs::choose();
    }
    switch (*action) {
    case Action::start:
        return Verbs::start();
    case Action::cleanUp:
        return Verbs::cleanUp();
    case Action::remove:
        return Verbs::remove();
    case Action::uninstall:
        return Verbs::uninstall();
    case Action::run:
        return Verbs::run();
    case Action::scan:
        return Verbs::scan();
    case Action::continue_:
        return Verbs::continue_();
    case Action::end:
        return Verbs::end();
    }
    // Reached only by a value outside the listed enumerators. The switch has no default, so a
    // compiler with switch warnings on can point out a newly added action, which would otherwise
    // quietly read "choose".
    return Verbs::choose();
}

} // namespace RuvoComponents
