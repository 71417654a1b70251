#pragma once

#include <cstddef>
#include <cstdint>

namespace FolderInsightServiceAPI {

/// File-system activity summed over a window of whole days before now.
class ActivityWindow {
public:
    /// An inclusive range of whole days before now; the lower end is not above the upper.
    struct DayRange {
        std::ptrdiff_t lower = 0;
        std::ptrdiff_t upper = 0;
        friend bool operator==(const DayRange&, const DayRange&) = default;
    };

    ActivityWindow(DayRange daysAgo, std::int64_t events, std::int64_t writes, std::int64_t deletes,
                   std::int64_t bytesWritten);

    /// The window, in whole days before now, both ends included.
    [[nodiscard]] DayRange daysAgo() const { return daysAgo_; }
    [[nodiscard]] std::int64_t events() const { return events_; }
    [[nodiscard]] std::int64_t writes() const { return writes_; }
    [[nodiscard]] std::int64_t deletes() const { return deletes_; }
    [[nodiscard]] std::int64_t bytesWritten() const { return bytesWritten_; }

    friend bool operator==(const ActivityWindow& a, const ActivityWindow& b);

private:
    DayRange daysAgo_;
    std::int64_t events_;
    std::int64_t writes_;
    std::int64_t deletes_;
    std::int64_t bytesWritten_;
};

} // namespace FolderInsightServiceAPI
