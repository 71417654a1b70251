#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace MailboxGateway {

/// The progress of a long mail operation (listing, fetching details, refreshing), as shown to the user.
class GmailScanProgress {
public:
    GmailScanProgress(std::string message, std::int64_t processed, std::int64_t fetched, std::int64_t skipped,
                      std::optional<std::int64_t> total);
    /// For an operation whose items are all fetched: `processed` and `fetched` are `completed`, none skipped.
    GmailScanProgress(std::string message, std::int64_t completed, std::optional<std::int64_t> total);

    /// A short description of the current step.
    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    /// `processed` over `total`, at most 1; absent without a total of at least 1.
    [[nodiscard]] std::optional<double> fraction() const noexcept { return fraction_; }
    [[nodiscard]] std::int64_t processed() const noexcept { return processed_; }
    [[nodiscard]] std::int64_t fetched() const noexcept { return fetched_; }
    [[nodiscard]] std::int64_t skipped() const noexcept { return skipped_; }
    [[nodiscard]] std::optional<std::int64_t> total() const noexcept { return total_; }

private:
    std::string message_;
    std::optional<double> fraction_;
    std::int64_t processed_;
    std::int64_t fetched_;
    std::int64_t skipped_;
    std::optional<std::int64_t> total_;
};

} // namespace MailboxGateway
