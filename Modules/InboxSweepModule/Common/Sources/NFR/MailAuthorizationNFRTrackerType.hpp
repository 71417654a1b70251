#pragma once

#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>

#include <optional>

namespace InboxSweepModule {

/// The sign-in telemetry of the connect flow.
class MailAuthorizationNFRTrackerType {
public:
    virtual ~MailAuthorizationNFRTrackerType() = default;

    virtual void trackSignInStarted() = 0;
    /// `error`: none when the sign-in succeeded.
    virtual void trackSignInFinished(const std::optional<InboxSweepModuleDomain::MailAuthError>& error) = 0;
};

} // namespace InboxSweepModule
