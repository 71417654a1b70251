#include <MailboxGateway/Model/GmailScanProgress.hpp>

#include <algorithm>

namespace MailboxGateway {

namespace {

std::optional<double> fractionOf(std::int64_t count, std::optional<std::int64_t> total) {
    if (!total || *total <= 0) {
        return std::nullopt;
    }
    // No lower limit: a negative count gives a negative share.
    return std::min(static_cast<double>(count) / static_cast<double>(*total), 1.0);
}

} // namespace

GmailScanProgress::GmailScanProgress(std::string message, std::int64_t processed, std::int64_t fetched,
                                     std::int64_t skipped, std::optional<std::int64_t> total)
    : message_(std::move(message)), fraction_(fractionOf(processed, total)), processed_(processed), fetched_(fetched),
      skipped_(skipped), total_(total) {}

GmailScanProgress::GmailScanProgress(std::string message, std::int64_t completed, std::optional<std::int64_t> total)
    : GmailScanProgress(std::move(message), completed, completed, 0, total) {}

} // namespace MailboxGateway
