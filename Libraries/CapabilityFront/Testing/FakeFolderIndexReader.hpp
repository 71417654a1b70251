#pragma once

#include <CapabilityFront/Folders/FolderIndexReading.hpp>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace CapabilityFront {

/// A folder index that answers scripted values, throws on demand and records what it was asked. Safe on any thread.
class FakeFolderIndexReader final : public FolderIndexReading {
public:
    /// What every operation throws while `failing` is set.
    struct ReadFailure : std::runtime_error {
        ReadFailure() : std::runtime_error("the fake index cannot be read") {}
    };

    // The arguments of one `answers` call. The defaulted equality lets a test compare the whole
    // log with an expected list, including the `now` that was passed in.
    struct AnswersCall {
        std::vector<std::string> requests;
        bool includeChildren = false;
        Platform::Foundation::Date now;
        friend bool operator==(const AnswersCall&, const AnswersCall&) = default;
    };
    struct OverviewCall {
        std::ptrdiff_t activityDays = 0;
        Platform::Foundation::Date now;
        friend bool operator==(const OverviewCall&, const OverviewCall&) = default;
    };

    // Scripted answers, set before the calls.
    std::vector<FolderInsightServiceAPI::FolderAnswer> answersValue;
    // While this is empty, `overview` answers a blank overview instead of failing.
    std::optional<FolderInsightServiceAPI::IndexOverview> overviewValue;
    // Candidates in the order they are offered to the caller's predicate; the names in the request
    // do not filter them.
    std::vector<std::string> foldersValue;
    std::vector<std::string> folderNamesValue;
    // Keyed by the exact name asked for; a name missing here is missing from the answer too.
    std::unordered_map<std::string, FolderInsightServiceAPI::FolderTotals> totalsValue;
    // Checked on each operation after it has been counted, and it stays set until a test clears
    // it.
    std::atomic<bool> failing = false;

    [[nodiscard]] std::vector<FolderInsightServiceAPI::FolderAnswer>
    answers(const std::vector<std::string>& requests, bool includeChildren,
            Platform::Foundation::Date now) const override;
    [[nodiscard]] FolderInsightServiceAPI::IndexOverview overview(std::ptrdiff_t activityDays,
                                                                  Platform::Foundation::Date now) const override;
    [[nodiscard]] std::vector<std::string> folders(const std::vector<std::string>& names, const PathPredicate& accept,
                                                   std::ptrdiff_t limit) const override;
    [[nodiscard]] std::vector<std::string> folderNames(const std::vector<std::string>& names,
                                                       const PathPredicate& accept,
                                                       std::ptrdiff_t limit) const override;
    [[nodiscard]] std::unordered_map<std::string, FolderInsightServiceAPI::FolderTotals>
    totals(const std::vector<std::string>& names) const override;

    // Returns a copy taken under the mutex, so the result does not change when later calls are
    // logged.
    [[nodiscard]] std::vector<AnswersCall> answersCalls() const;
    [[nodiscard]] std::vector<OverviewCall> overviewCalls() const;
    /// Calls of every operation together.
    [[nodiscard]] std::size_t callCount() const;

private:
    // Every operation passes through here before answering; it takes `mutex_` itself, so the
    // caller must have released it.
    void count() const;

    mutable std::mutex mutex_;
    mutable std::vector<AnswersCall> answersCalls_;   // guarded by mutex_
    mutable std::vector<OverviewCall> overviewCalls_; // guarded by mutex_
    mutable std::size_t callCount_ = 0;               // guarded by mutex_
};

} // namespace CapabilityFront
