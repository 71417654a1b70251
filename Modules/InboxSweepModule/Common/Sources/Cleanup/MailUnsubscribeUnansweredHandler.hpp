#pragma once

#include <InboxSweepModule/Common/Sources/Cleanup/MailUnsubscribeUnanswered.hpp>

#include <Platform/Cleaning/ErrorHandlerType.hpp>

namespace InboxSweepModule {

/// The clean log's message for an unsubscribe run that reached no sender.
struct MailUnsubscribeUnansweredHandler final : Platform::Cleaning::ErrorHandlerType<MailUnsubscribeUnanswered> {
    [[nodiscard]] std::optional<std::string> message(const MailUnsubscribeUnanswered& error) const override;
};

} // namespace InboxSweepModule
