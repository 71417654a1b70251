#pragma once

#include <CapabilityFront/Cleanup/CleanupOfferCandidate.hpp>
#include <CapabilityFront/Cleanup/CleanupScanScopeValue.hpp>
#include <CapabilityFront/Cleanup/CleanupStoredScan.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The cleanup scans the assistant ran, one per scope, kept in memory for an hour so that the end of a run can
/// offer to clean what the other scans still found. An actor: every operation is serialised.
class CleanupScanLedger {
public:
    using Sink = std::function<void(std::string)>;
    using Date = Platform::Foundation::Date;
    using Offered = CleanupOfferCandidate::Offered;

    struct Entry {
        /// Normalised: trimmed and lower-cased.
        std::string scanID;
        std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories;
        /// Reclaimable bytes when the scan knows them, else its total.
        std::int64_t found = 0;
        /// Selected bytes.
        std::int64_t ready = 0;
        /// No review category and something selected.
        bool isSafe = false;
        Date scannedAt{};
        /// Absent when the scan spans no single tree.
        std::optional<CleanupScanScopeValue> scope;
        bool scopeSaysAll = false;
        std::optional<AgentAbilitiesCore::CleanupTreeKind> tree;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    /// An entry is current for this many seconds after it was recorded.
    static constexpr double lifetime = 3600.0;

    /// The sinks are called from within the ledger and must not call back into it.
    CleanupScanLedger(Sink onScanOfNoSingleTree, Sink log);

    /// Remembers a finished scan at `at`, replacing the entry of the same scope; first drops entries no longer
    /// current.
    void record(const CleanupTreeScan& scan, Date at);
    /// Updates the scan's entry after its selection changed; its key, time and scope stay.
    void refresh(const CleanupTreeScan& scan);
    /// Forgets the cleaned scan, every scan sharing a category with it, and after a clean of overlapping categories
    /// every scan of them; first drops entries no longer current at `now`.
    void cleaned(const std::string& scanID, Date now);
    /// Forgets the scan whose offer was declined.
    void declined(const std::string& scanID);
    /// Asks, with the ledger unlocked, whether the host let each remembered scan go, and forgets those it did.
    void forgetLetGo(const std::function<bool(const std::string&)>& wasLetGo);

    /// What to offer after a clean, in offer order (`CleanupOfferCandidate::precedes`): the fresh entries not in
    /// `excluding`, each as the host's stored scan of its ID when it keeps one, else as a scan to run again from its
    /// scope. Changes no entry; may write to the sinks.
    [[nodiscard]] std::vector<CleanupOfferCandidate> offers(Date now, const std::vector<CleanupStoredScan>& stored,
                                                            const std::vector<std::string>& excluding);
    /// The current entries that found something: the safe ones by bytes selected, then the others by bytes found,
    /// largest first, ties in key order.
    [[nodiscard]] std::vector<Entry> freshEntries(Date now);

    /// The entries by scope key.
    [[nodiscard]] std::map<std::string, Entry> entries();

    [[nodiscard]] static bool isCurrent(const Entry& entry, Date at);
    [[nodiscard]] static std::string normalisedID(std::string_view scanID);
    /// Sorted category raw values, "|", the lower-cased label.
    [[nodiscard]] static std::string scopeKey(const CleanupTreeScan& scan);
    /// "User Cache Files, User Log Files (created in the last 7 days)".
    [[nodiscard]] static std::string scopeLabel(const CleanupTreeScan& scan);
    /// The first tree kind whose categories hold all of `categories`; none for an empty list.
    [[nodiscard]] static std::optional<AgentAbilitiesCore::CleanupTreeKind>
    singleTree(std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories);
    /// Categories whose offers ask for review.
    [[nodiscard]] static bool isReview(AgentAbilitiesCore::CleanupTreeCategory category);
    /// Categories a clean of which forgets every scan of them.
    [[nodiscard]] static bool isOverlapping(AgentAbilitiesCore::CleanupTreeCategory category);

    [[nodiscard]] const Sink& onScanOfNoSingleTree() const noexcept { return onScanOfNoSingleTree_; }
    [[nodiscard]] const Sink& log() const noexcept { return log_; }

private:
    void dropOld(Date at);
    // Called with the lock held.
    [[nodiscard]] std::vector<Entry> freshEntriesLocked(Date now) const;
    [[nodiscard]] std::optional<Offered> offered(const Entry& entry, const CleanupStoredScan* stored, Date now) const;

    Platform::Concurrency::ActorLock lock_;
    std::map<std::string, Entry> entries_;
    const Sink onScanOfNoSingleTree_;
    const Sink log_;
};

} // namespace CapabilityFront
