#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace MailboxGateway {

/// The kind of a Gmail API request, for quota, log lines and per-operation counters (keyed by the raw value).
class GmailQuotaOperation {
public:
    enum Case {
        messagesList,
        messagesGetBatch,
        messagesTrash,
        messagesBatchModify,
        draftsDelete,
        draftsList,
        usersGetProfile,
        historyList,
        historyListForListing,
        messagesGet,
        messagesModify,
        attachmentsGet,
    };

    constexpr GmailQuotaOperation(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    /// The case whose raw value is exactly `rawValue` (letter case and spaces included).
    [[nodiscard]] static std::optional<GmailQuotaOperation> fromRawValue(std::string_view rawValue);

    [[nodiscard]] std::string_view rawValue() const { return allNames()[static_cast<std::size_t>(value_)]; }

    /// The 12 cases in order.
    [[nodiscard]] static const std::array<GmailQuotaOperation, 12>& allCases();
    /// The raw values in case order.
    [[nodiscard]] static const std::array<std::string_view, 12>& allNames();

private:
    Case value_;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailQuotaOperation> {
    std::size_t operator()(const MailboxGateway::GmailQuotaOperation& operation) const noexcept {
        return std::hash<std::string_view>{}(operation.rawValue());
    }
};
