#pragma once

#include <cstdint>
#include <variant>

namespace Platform::Cleaning {

/// The progress of one queued clean task, in one of three forms.
class CleanQueueProgressValue {
public:
    /// No figures: the queue shows no progress lines.
    struct Indeterminate {
        friend bool operator==(const Indeterminate&, const Indeterminate&) = default;
    };
    struct Senders {
        std::int64_t unsubscribedCount = 0;
        friend bool operator==(const Senders&, const Senders&) = default;
    };
    struct Items {
        std::int64_t processedCount = 0;
        std::int64_t totalCount = 0;
        std::int64_t processedBytes = 0;
        std::int64_t totalBytes = 0;
        friend bool operator==(const Items&, const Items&) = default;
    };
    using Form = std::variant<Indeterminate, Senders, Items>;

    CleanQueueProgressValue() = default;
    [[nodiscard]] static CleanQueueProgressValue indeterminate() { return CleanQueueProgressValue(Indeterminate{}); }
    [[nodiscard]] static CleanQueueProgressValue senders(std::int64_t unsubscribedCount) {
        return CleanQueueProgressValue(Senders{unsubscribedCount});
    }
    [[nodiscard]] static CleanQueueProgressValue items(std::int64_t processedCount, std::int64_t totalCount,
                                                       std::int64_t processedBytes, std::int64_t totalBytes) {
        return CleanQueueProgressValue(Items{processedCount, totalCount, processedBytes, totalBytes});
    }

    [[nodiscard]] const Form& form() const { return form_; }
    friend bool operator==(const CleanQueueProgressValue&, const CleanQueueProgressValue&) = default;

private:
    explicit CleanQueueProgressValue(Form form) : form_(form) {}
    Form form_;
};

} // namespace Platform::Cleaning
