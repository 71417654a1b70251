#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace MailboxGateway {

/// Where one kind of resumable work keeps its execution checkpoint in the store; any text names a slot.
class GmailCheckpointSlot {
public:
    explicit GmailCheckpointSlot(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    /// The slot of the batch executor's running write: "batch_execution".
    static const GmailCheckpointSlot batchExecution;

    [[nodiscard]] const std::string& rawValue() const noexcept { return rawValue_; }

    friend bool operator==(const GmailCheckpointSlot& a, const GmailCheckpointSlot& b);

private:
    std::string rawValue_;
};

inline const GmailCheckpointSlot GmailCheckpointSlot::batchExecution{"batch_execution"};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailCheckpointSlot> {
    std::size_t operator()(const MailboxGateway::GmailCheckpointSlot& slot) const;
};
