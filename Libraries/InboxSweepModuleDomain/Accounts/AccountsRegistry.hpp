#pragma once

#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace InboxSweepModuleDomain {

/// The connected accounts, no two with one address, and the active one. Safe from any thread: every operation
/// holds one lock for its whole body, and reads answer copies. Addresses given as arguments are lower-cased.
class AccountsRegistry {
public:
    enum class AddResult { added, alreadyConnected };

    AccountsRegistry() = default;
    AccountsRegistry(const AccountsRegistry&) = delete;
    AccountsRegistry& operator=(const AccountsRegistry&) = delete;

    [[nodiscard]] std::vector<EmailAccount> connectedAccounts() const;
    [[nodiscard]] std::optional<EmailAccount> active() const;

    /// Appends unless an account of that address is listed (which then keeps its entry); never changes the
    /// active account.
    AddResult add(const EmailAccount& account);
    /// False, and the active account unchanged, when no listed account has the address.
    bool setActive(std::string_view email);
    /// Removes the account; when it was the active one, the first account left becomes active.
    void remove(std::string_view email);
    /// Replaces everything: the first of repeated addresses is kept; the preferred address, else the first account,
    /// becomes active.
    void load(const std::vector<EmailAccount>& accounts, const std::optional<std::string>& preferredActiveEmail);

private:
    mutable std::mutex mutex_;
    std::vector<EmailAccount> connectedAccounts_; // guarded by mutex_
    std::optional<EmailAccount> active_;          // guarded by mutex_
};

/// How the user entered the connect flow.
enum class ConnectEntry { featureOpen, providerListRequest };

/// The case name, for log lines.
[[nodiscard]] std::string_view caseName(ConnectEntry entry);

/// The result of one connect attempt.
class ConnectOutcome {
public:
    enum class Case { connected, cancelled, permissionNeeded };

    [[nodiscard]] static ConnectOutcome connected(EmailAccount account) {
        return ConnectOutcome(Case::connected, std::move(account));
    }
    [[nodiscard]] static ConnectOutcome cancelled() { return ConnectOutcome(Case::cancelled, std::nullopt); }
    [[nodiscard]] static ConnectOutcome permissionNeeded() {
        return ConnectOutcome(Case::permissionNeeded, std::nullopt);
    }

    [[nodiscard]] Case kind() const { return kind_; }
    [[nodiscard]] const std::optional<EmailAccount>& account() const { return account_; }

    friend bool operator==(const ConnectOutcome&, const ConnectOutcome&) = default;

private:
    ConnectOutcome(Case kind, std::optional<EmailAccount> account) : kind_(kind), account_(std::move(account)) {}

    Case kind_;
    std::optional<EmailAccount> account_;
};

/// What the host's card shows.
class EmailCleanerCardState {
public:
    enum class Case { connected, notConnected };

    /// `connected` with an active account and a list that is not empty; `notConnected` otherwise.
    [[nodiscard]] static EmailCleanerCardState from(std::optional<EmailAccount> active,
                                                    std::vector<EmailAccount> accounts);
    [[nodiscard]] static EmailCleanerCardState connected(EmailAccount active, std::vector<EmailAccount> accounts) {
        return EmailCleanerCardState(std::move(active), std::move(accounts));
    }
    [[nodiscard]] static EmailCleanerCardState notConnected() { return EmailCleanerCardState(); }

    [[nodiscard]] Case kind() const { return active_ ? Case::connected : Case::notConnected; }
    [[nodiscard]] const std::optional<EmailAccount>& active() const { return active_; }
    [[nodiscard]] const std::vector<EmailAccount>& accounts() const { return accounts_; }

    friend bool operator==(const EmailCleanerCardState&, const EmailCleanerCardState&) = default;

private:
    EmailCleanerCardState() = default;
    EmailCleanerCardState(EmailAccount active, std::vector<EmailAccount> accounts)
        : active_(std::move(active)), accounts_(std::move(accounts)) {}

    std::optional<EmailAccount> active_;
    std::vector<EmailAccount> accounts_;
};

struct OnboardingPolicy {
    /// Only on opening the feature, and only until it has been seen.
    [[nodiscard]] static bool shouldShow(bool seen, ConnectEntry entry) {
        return !seen && entry == ConnectEntry::featureOpen;
    }
};

struct OpenToolEndPolicy {
    /// Whether disconnecting `disconnectedEmail` must close the open tool: only the tool showing that account.
    [[nodiscard]] static bool endsOpenTool(bool isEmailCleanupToolOpen,
                                           const std::optional<std::string>& shownAccountEmail,
                                           std::string_view disconnectedEmail);
};

} // namespace InboxSweepModuleDomain
