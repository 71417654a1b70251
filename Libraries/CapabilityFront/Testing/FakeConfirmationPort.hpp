#pragma once

#include <CapabilityFront/Cleanup/CleanupConfirmationPort.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// A confirmation card for the tests of the clean-up handlers: each card answers the next scripted answer, after
/// waiting for its release when one is given, and every call is logged with its values. Without a script a card
/// answers `notShown`. Progress arrives from other threads; tests wait for it with `waitForProgress`.
class FakeConfirmationPort final : public CleanupConfirmationPort {
public:
    using CleanupConfirmationPort::applyFinished;
    using CleanupConfirmationPort::showCard;

    struct Script {
        CleanupConfirmation answer;
        std::optional<std::shared_future<void>> release = std::nullopt;
    };

    struct Card {
        std::string scanID;
        std::optional<CleanupTreeFilter> filter;
        AgentAbilitiesCore::CleanupTreeView view;
        bool guidedStep;
        friend bool operator==(const Card&, const Card&) = default;
    };
    /// One closing call: `form` is how many values it took (3 to 6); the values it did not take stay absent.
    struct Close {
        int form = 3;
        std::string scanID;
        std::optional<std::int64_t> freed;
        std::vector<std::string> failedNodeIDs;
        std::optional<std::string> failureDetails = std::nullopt;
        std::optional<bool> wasStopped = std::nullopt;
        std::optional<FreedRows> freedRows = std::nullopt;
        friend bool operator==(const Close&, const Close&) = default;
    };
    struct Progress {
        std::string scanID;
        double fraction;
        friend bool operator==(const Progress&, const Progress&) = default;
    };

    void scriptNext(Script script);

    [[nodiscard]] std::vector<Card> cards() const;
    [[nodiscard]] std::vector<Close> closes() const;
    [[nodiscard]] std::vector<Progress> progressReports() const;
    /// Blocks until `count` cards have been shown.
    void waitForCards(std::size_t count) const;
    /// Blocks until `count` progress reports have arrived, and answers them.
    std::vector<Progress> waitForProgress(std::size_t count) const;

    CleanupConfirmation showCard(const std::string& scanID, const std::optional<CleanupTreeFilter>& filter,
                                 AgentAbilitiesCore::CleanupTreeView view, bool guidedStep) override;
    void progress(const std::string& scanID, double fraction) override;
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs) override;
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs,
                       const std::optional<std::string>& failureDetails) override;
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs, const std::optional<std::string>& failureDetails,
                       bool wasStopped) override;
    void applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                       const std::vector<std::string>& failedNodeIDs, const std::optional<std::string>& failureDetails,
                       bool wasStopped, const FreedRows& freedRows) override;

private:
    void close(Close close);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Script> scripts_;     // guarded by mutex_
    std::vector<Card> cards_;        // guarded by mutex_
    std::vector<Close> closes_;      // guarded by mutex_
    std::vector<Progress> progress_; // guarded by mutex_
};

} // namespace CapabilityFront
