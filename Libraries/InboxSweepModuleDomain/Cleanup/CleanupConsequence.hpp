/*
 * Describes the outcome of a cleanup as small constant values, for one mail and for a whole run.
 * Both types are built only through named factories, which fill the fields a case does not use
 * with fixed values. That keeps the defaulted comparisons meaningful, since unused fields cannot
 * make two equal outcomes differ. A run wraps a single consequence when it is uniform and carries
 * two counts when it is mixed.
 */
#pragma once

#include <cstdint>

namespace InboxSweepModuleDomain {

/// What an action does to one mail, or uniformly to all mails of a run.
class CleanupConsequence {
public:
    enum class Case { recoverable, reversible, permanent, unchanged };

    /// Trashed; restorable for `trashDays` days.
    [[nodiscard]] static constexpr CleanupConsequence recoverable(std::int64_t trashDays) {
        return CleanupConsequence(Case::recoverable, trashDays);
    }
    /// Archived.
    [[nodiscard]] static constexpr CleanupConsequence reversible() { return CleanupConsequence(Case::reversible, 0); }
    [[nodiscard]] static constexpr CleanupConsequence permanent() { return CleanupConsequence(Case::permanent, 0); }
    /// Left untouched (unsubscribing alone).
    [[nodiscard]] static constexpr CleanupConsequence unchanged() { return CleanupConsequence(Case::unchanged, 0); }

    [[nodiscard]] constexpr Case kind() const { return kind_; }
    /// The days of `recoverable`; 0 otherwise.
    [[nodiscard]] constexpr std::int64_t trashDays() const { return trashDays_; }

    // The days count too: recoverable(30) differs from recoverable(7).
    friend constexpr bool operator==(const CleanupConsequence&, const CleanupConsequence&) = default;

private:
    // Private, so that days other than 0 can only come with the recoverable case.
    constexpr CleanupConsequence(Case kind, std::int64_t trashDays) : kind_(kind), trashDays_(trashDays) {}

    Case kind_;
    std::int64_t trashDays_;
};

/// What a whole run does: one consequence for every mail, or drafts deleted for good beside trashed mails.
class CleanupRunConsequence {
public:
    enum class Case { uniform, mixed };

    // The run's own counts and days stay 0 even for a recoverable consequence; its days are read
    // through consequence().trashDays().
    [[nodiscard]] static constexpr CleanupRunConsequence uniform(CleanupConsequence consequence) {
        return CleanupRunConsequence(Case::uniform, consequence, 0, 0, 0);
    }
    // The consequence stored here is a filler, so check kind() before reading it. The counts are
    // not checked; runConsequence passes two positive ones.
    [[nodiscard]] static constexpr CleanupRunConsequence
    mixed(std::int64_t permanentMailCount, std::int64_t recoverableMailCount, std::int64_t trashDays) {
        return CleanupRunConsequence(Case::mixed, CleanupConsequence::unchanged(), permanentMailCount,
                                     recoverableMailCount, trashDays);
    }

    [[nodiscard]] constexpr Case kind() const { return kind_; }
    /// The consequence of `uniform`.
    [[nodiscard]] constexpr CleanupConsequence consequence() const { return consequence_; }
    // Both counts are 0 for a uniform run, which means "not stated" and not "no mails".
    [[nodiscard]] constexpr std::int64_t permanentMailCount() const { return permanentMailCount_; }
    [[nodiscard]] constexpr std::int64_t recoverableMailCount() const { return recoverableMailCount_; }
    [[nodiscard]] constexpr std::int64_t trashDays() const { return trashDays_; }

    // A mixed run answers true here and in the next method whatever its counts are.
    [[nodiscard]] constexpr bool includesPermanentDeletion() const {
        return kind_ == Case::mixed || consequence_.kind() == CleanupConsequence::Case::permanent;
    }
    [[nodiscard]] constexpr bool includesRecoverableRemoval() const {
        return kind_ == Case::mixed || consequence_.kind() == CleanupConsequence::Case::recoverable;
    }

    friend constexpr bool operator==(const CleanupRunConsequence&, const CleanupRunConsequence&) = default;

private:
    constexpr CleanupRunConsequence(Case kind, CleanupConsequence consequence, std::int64_t permanentMailCount,
                                    std::int64_t recoverableMailCount, std::int64_t trashDays)
        : kind_(kind), consequence_(consequence), permanentMailCount_(permanentMailCount),
          recoverableMailCount_(recoverableMailCount), trashDays_(trashDays) {}

    Case kind_;
    CleanupConsequence consequence_;
    std::int64_t permanentMailCount_;
    std::int64_t recoverableMailCount_;
    std::int64_t trashDays_;
};

} // namespace InboxSweepModuleDomain
