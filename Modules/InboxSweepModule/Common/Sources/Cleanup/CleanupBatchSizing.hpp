#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupConsequence.hpp>

#include <cstdint>
#include <variant>

namespace InboxSweepModule {

/// How many mails each batch of a cleanup run asks for.
class CleanupBatchSizing {
public:
    /// Every batch asks for `size` mails; below 2 means 1.
    [[nodiscard]] static CleanupBatchSizing fixed(std::int64_t size) { return CleanupBatchSizing(Fixed{size}); }
    /// About ten batches of at most 250 mails, or about twenty small ones for runs that may delete for good.
    [[nodiscard]] static CleanupBatchSizing progressive() { return CleanupBatchSizing(Progressive{}); }

    [[nodiscard]] std::int64_t batchSize(std::int64_t targetCount,
                                         const InboxSweepModuleDomain::CleanupRunConsequence& runConsequence) const;
    [[nodiscard]] static std::int64_t progressiveSize(std::int64_t total, std::int64_t cap);

    friend bool operator==(const CleanupBatchSizing&, const CleanupBatchSizing&) = default;

private:
    struct Fixed {
        std::int64_t size;
        friend bool operator==(const Fixed&, const Fixed&) = default;
    };
    struct Progressive {
        friend bool operator==(const Progressive&, const Progressive&) = default;
    };
    explicit CleanupBatchSizing(std::variant<Fixed, Progressive> value) : value_(value) {}

    std::variant<Fixed, Progressive> value_;
};

} // namespace InboxSweepModule
