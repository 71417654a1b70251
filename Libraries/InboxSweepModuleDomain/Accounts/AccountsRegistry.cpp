/*
 * Keeps the list of connected accounts and the active one in step, and holds small decisions about
 * the card and the open tool. Operations that change the registry find accounts by email and
 * update both fields under the same lock, so a reader never meets a half-made change. Two separate
 * reads, however, may straddle a change made by another thread.
 */
#include <InboxSweepModuleDomain/Accounts/AccountsRegistry.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <algorithm>

namespace InboxSweepModuleDomain {

std::vector<EmailAccount> AccountsRegistry::connectedAccounts() const {
    std::lock_guard lock(mutex_);
    return connectedAccounts_;
}

std::optional<EmailAccount> AccountsRegistry::active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

AccountsRegistry::AddResult AccountsRegistry::add(const EmailAccount& account) {
    std::lock_guard lock(mutex_);
    // The check and the append share one lock, so two threads adding the same address cannot both
    // succeed.
    if (std::ranges::any_of(connectedAccounts_,
                            [&](const EmailAccount& listed) { return listed.email() == account.email(); })) {
        return AddResult::alreadyConnected;
    }
    connectedAccounts_.push_back(account);
    return AddResult::added;
}

bool AccountsRegistry::setActive(std::string_view email) {
    // Only the argument is lower-cased, so a match needs the listed email to be in that form
    // already.
    const std::string address = lowercasedAddress(email);
    std::lock_guard lock(mutex_);
    const auto found =
        std::ranges::find_if(connectedAccounts_, [&](const EmailAccount& listed) { return listed.email() == address; });
    if (found == connectedAccounts_.end()) {
        return false;
    }
    // Stores a copy, which stays valid when the vector later grows or shrinks.
    active_ = *found;
    return true;
}

void AccountsRegistry::remove(std::string_view email) {
    const std::string address = lowercasedAddress(email);
    std::lock_guard lock(mutex_);
    std::erase_if(connectedAccounts_, [&](const EmailAccount& listed) { return listed.email() == address; });
    if (!active_ || active_->email() != address) {
        return;
    }
    // Runs after the erase, so front() is already the first survivor: removing active A from A, B
    // makes B active, and removing B next leaves none.
    active_ = connectedAccounts_.empty() ? std::nullopt : std::optional<EmailAccount>(connectedAccounts_.front());
}

void AccountsRegistry::load(const std::vector<EmailAccount>& accounts,
                            const std::optional<std::string>& preferredActiveEmail) {
    // The new state is built in locals before locking, so readers wait only for the two moves.
    // Accounts A, B, A become A, B; a preferred C is not found, so A is chosen.
    std::vector<EmailAccount> loaded;
    for (const EmailAccount& account : accounts) {
        if (std::ranges::none_of(loaded, [&](const EmailAccount& kept) { return kept.email() == account.email(); })) {
            loaded.push_back(account);
        }
    }
    std::optional<EmailAccount> chosen;
    if (preferredActiveEmail) {
        const std::string preferred = lowercasedAddress(*preferredActiveEmail);
        if (const auto found =
                std::ranges::find_if(loaded, [&](const EmailAccount& account) { return account.email() == preferred; });
            found != loaded.end()) {
            chosen = *found;
        }
    }
    if (!chosen && !loaded.empty()) {
        chosen = loaded.front();
    }
    std::lock_guard lock(mutex_);
    connectedAccounts_ = std::move(loaded);
    active_ = std::move(chosen);
}

std::string_view caseName(ConnectEntry entry) {
    switch (entry) {
    case ConnectEntry::featureOpen:
        return "featureOpen";
    case ConnectEntry::providerListRequest:
        return "providerListRequest";
    }
    // Reached only by a value outside the enumerators.
    return "featureOpen";
}

EmailCleanerCardState EmailCleanerCardState::from(std::optional<EmailAccount> active,
                                                  std::vector<EmailAccount> accounts) {
    if (!active || accounts.empty()) {
        return notConnected();
    }
    return connected(std::move(*active), std::move(accounts));
}

bool OpenToolEndPolicy::endsOpenTool(bool isEmailCleanupToolOpen, const std::optional<std::string>& shownAccountEmail,
                                     std::string_view disconnectedEmail) {
    // With no shown account the chain stops before the dereference and the tool stays open.
    return isEmailCleanupToolOpen && shownAccountEmail &&
           lowercasedAddress(*shownAccountEmail) == lowercasedAddress(disconnectedEmail);
}

} // namespace InboxSweepModuleDomain
