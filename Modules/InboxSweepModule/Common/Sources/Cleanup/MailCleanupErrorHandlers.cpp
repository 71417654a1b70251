/*
 * Turns failed mail actions and unanswered unsubscribe requests into localised messages for the
 * clean log. Neither handler keeps state, and an empty optional means there is nothing to log.
 */
#include <InboxSweepModule/Common/Sources/Cleanup/MailActionErrorHandler.hpp>
#include <InboxSweepModule/Common/Sources/Cleanup/MailUnsubscribeUnansweredHandler.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::MailActionError;
using Strings = InboxSweepModuleStrings;

std::optional<std::string> MailActionErrorHandler::message(const MailActionError& error) const {
    switch (error.kind()) {
    case MailActionError::Case::rateLimited:
        return Strings::text(Strings::emailCleanupStalledMessage);
    case MailActionError::Case::unauthorized:
        return Strings::text(Strings::emailCleanupPermissionInstruction);
    // The user asked for the stop, so it is not reported as a failure.
    case MailActionError::Case::cancelled:
        return std::nullopt;
    case MailActionError::Case::failed:
        return Strings::text(Strings::emailCleanupCleanupFailedMessage);
    }
    // Reached only when `kind()` matches none of the cases above; it falls back to the general
    // failure text.
    return Strings::text(Strings::emailCleanupCleanupFailedMessage);
}

std::optional<std::string> MailUnsubscribeUnansweredHandler::message(const MailUnsubscribeUnanswered&) const {
    return Strings::text(Strings::emailCleanupCleanupFailedMessage);
}

} // namespace InboxSweepModule
