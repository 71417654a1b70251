#pragma once

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/Cancellable.hpp>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace InboxSweepModule {

/// Marks a previewed mail read.
class MailReadMarking {
public:
    virtual ~MailReadMarking() = default;
    virtual void markAsRead(const InboxSweepModuleDomain::Mail& mail) = 0;
};

/// Marks previewed unread mails read through the action performer and hands the mails' new state to the scan's
/// snapshot, one request per mail at a time: marking a mail again cancels its running request. Main thread only;
/// results arrive on `scheduler`. Made with `std::make_shared`: completions reach the marker weakly.
class MailReadMarker final : public MailReadMarking, public std::enable_shared_from_this<MailReadMarker> {
public:
    using ApplyMailStates = std::function<void(const std::vector<InboxSweepModuleDomain::Mail>&)>;

    MailReadMarker(InboxSweepModuleDomain::EmailAccount account,
                   std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> actionPerformer,
                   ApplyMailStates applyMailStates, Platform::Publishers::AnyScheduler scheduler,
                   Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("email.cleanup"));

    /// A mail already read is left alone.
    void markAsRead(const InboxSweepModuleDomain::Mail& mail) override;

    /// The mails whose request still runs.
    [[nodiscard]] std::vector<InboxSweepModuleDomain::MailID> inFlightMailIDs() const;

private:
    const InboxSweepModuleDomain::EmailAccount account_;
    const std::shared_ptr<InboxSweepModuleDomain::MailActionPerformerType> actionPerformer_;
    const ApplyMailStates applyMailStates_;
    const Platform::Publishers::AnyScheduler scheduler_;
    const Platform::LogKit::LogCategory category_;
    std::unordered_map<InboxSweepModuleDomain::MailID, Platform::Publishers::AnyCancellable> inFlight_;
};

} // namespace InboxSweepModule
