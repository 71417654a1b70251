#pragma once

#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>

namespace InboxSweepModuleDomain {

/// How a mail can be unsubscribed from.
class MailUnsubscribeCapability {
public:
    /// `oneClick`: the mail publishes a one-click endpoint (an absolute URL); `manual`: it names a way that does not
    /// qualify; `unavailable`: it names none.
    enum class Case { oneClick, manual, unavailable };

    [[nodiscard]] static MailUnsubscribeCapability oneClick(std::string endpoint) {
        return MailUnsubscribeCapability(Case::oneClick, std::move(endpoint));
    }
    [[nodiscard]] static MailUnsubscribeCapability manual() { return MailUnsubscribeCapability(Case::manual, {}); }
    [[nodiscard]] static MailUnsubscribeCapability unavailable() {
        return MailUnsubscribeCapability(Case::unavailable, {});
    }

    [[nodiscard]] Case kind() const { return kind_; }
    [[nodiscard]] bool isOneClick() const { return kind_ == Case::oneClick; }
    /// The endpoint of `oneClick`.
    [[nodiscard]] const std::optional<std::string>& endpoint() const { return endpoint_; }

    friend bool operator==(const MailUnsubscribeCapability& a, const MailUnsubscribeCapability& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.endpoint_, b.endpoint_);
    }

private:
    MailUnsubscribeCapability(Case kind, std::optional<std::string> endpoint)
        : kind_(kind), endpoint_(std::move(endpoint)) {}

    Case kind_;
    std::optional<std::string> endpoint_;
};

} // namespace InboxSweepModuleDomain
