/*
 * Turns a sign-in failure into text, adding the reason for `failed` only, so "no_network" reads
 * "failed(no_network)".
 */
#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>

namespace InboxSweepModuleDomain {

std::string MailAuthError::description() const {
    switch (kind_) {
    case Case::failed:
        return "failed(" + reason_ + ")";
    case Case::cancelled:
        return "cancelled";
    case Case::insufficientScope:
        return "insufficientScope";
    case Case::sessionInvalid:
        return "sessionInvalid";
    }
    // Reached only if `kind_` holds no named case.
    return "failed";
}

} // namespace InboxSweepModuleDomain
