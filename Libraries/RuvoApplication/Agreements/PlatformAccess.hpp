/*
 * Holds the state of the agreements as one value that the controller replaces whole and the
 * screens read. The named factories are the way to build a state from scratch, so a list of
 * agreements or a failure appears only with the cases that carry one. A second small value reports
 * how a single attempt to accept ended.
 */
#pragma once

#include <DravixPlatformService/Agreement.hpp>

#include <optional>
#include <vector>

namespace RuvoApplication {

/// The failures the agreements screens know.
enum class AgreementsFailure { noConnection, emailInUse, unexpected };

/// Whether the platform's agreements are accepted, as the agreements screen shows it.
class PlatformAccess {
public:
    enum class Case { pending, accepting, acceptFailed, failed, loading, accepted };
    using Agreements = std::vector<DravixPlatformService::Agreement>;

    [[nodiscard]] static PlatformAccess pending(Agreements agreements) {
        return {Case::pending, std::move(agreements), std::nullopt};
    }
    [[nodiscard]] static PlatformAccess accepting(Agreements agreements) {
        return {Case::accepting, std::move(agreements), std::nullopt};
    }
    // Keeps the agreements beside the failure, so that accept() can be tried again from this state
    // without loading them anew.
    [[nodiscard]] static PlatformAccess acceptFailed(Agreements agreements, AgreementsFailure failure) {
        return {Case::acceptFailed, std::move(agreements), failure};
    }
    [[nodiscard]] static PlatformAccess failed(AgreementsFailure failure) { return {Case::failed, {}, failure}; }
    [[nodiscard]] static PlatformAccess loading() { return {Case::loading, {}, std::nullopt}; }
    [[nodiscard]] static PlatformAccess accepted() { return {Case::accepted, {}, std::nullopt}; }

    [[nodiscard]] Case kind() const { return case_; }
    /// The agreements of `pending`, `accepting` and `acceptFailed`; empty otherwise.
    [[nodiscard]] const Agreements& agreements() const { return agreements_; }
    /// The failure of `acceptFailed` and `failed`.
    [[nodiscard]] std::optional<AgreementsFailure> failure() const { return failure_; }

    // The controller uses this comparison to decide whether observers are told, so it covers all
    // the fields: pending with a different list counts as a change.
    friend bool operator==(const PlatformAccess&, const PlatformAccess&) = default;

private:
    // Private, because it would take any mix of case, list and failure; the factories above pass
    // only the matching ones.
    PlatformAccess(Case value, Agreements agreements, std::optional<AgreementsFailure> failure)
        : case_(value), agreements_(std::move(agreements)), failure_(failure) {}

    Case case_;
    Agreements agreements_;
    std::optional<AgreementsFailure> failure_;
};

/// What `PlatformController::accept()` answers.
struct AcceptanceOutcome {
    // With agreementsChanged nothing was accepted: the controller has loaded the state again, and
    // `access` shows what the user faces now.
    enum class Case { failed, accepted, agreementsChanged };
    Case kind = Case::accepted;
    /// For `failed` only.
    std::optional<AgreementsFailure> failure;

    [[nodiscard]] static AcceptanceOutcome failedWith(AgreementsFailure failure) { return {Case::failed, failure}; }
    friend bool operator==(const AcceptanceOutcome&, const AcceptanceOutcome&) = default;
};

} // namespace RuvoApplication
