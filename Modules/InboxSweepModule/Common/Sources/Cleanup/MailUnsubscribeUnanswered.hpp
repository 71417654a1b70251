#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace InboxSweepModule {

/// An unsubscribe run reached no sender: every sender's result was unanswered or unavailable.
class MailUnsubscribeUnanswered final : public Platform::Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "unsubscribeUnanswered"; }

    friend bool operator==(const MailUnsubscribeUnanswered&, const MailUnsubscribeUnanswered&) { return true; }
};

} // namespace InboxSweepModule
