/*
 * Keeps items in a vector under one mutex and answers the store's calls from it, with switches
 * that make calls fail on demand. `insert` and `items` let a test set up and inspect the contents
 * directly, while the counters and the query log show what the code under test asked for. At most
 * one item exists per set of attributes, because `add` refuses a match and `insert` and `replace`
 * erase it first.
 */
#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <algorithm>

namespace Platform::SecretStore {

SecretLookup InMemorySecretStore::lookup(const GenericPasswordAttributes& attributes) const {
    std::lock_guard guard(lock_);
    // Counted and logged before the failure check, so refused lookups show up too.
    ++lookups_;
    queries_.push_back(attributes);
    if (unavailable_) {
        return {SecretLookup::Status::unavailable, std::nullopt};
    }
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.attributes == attributes; });
    if (found == items_.end()) {
        return {SecretLookup::Status::notFound, std::nullopt};
    }
    // The secret may itself be empty of a value; the status is still `found`.
    return {SecretLookup::Status::found, found->secret};
}

AddOutcome InMemorySecretStore::add(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                    const std::string& label) const {
    std::lock_guard guard(lock_);
    ++adds_;
    queries_.push_back(attributes);
    // Checked before the search, so an injected failure hides a duplicate.
    if (unavailable_ || addFails_) {
        return AddOutcome::unavailable;
    }
    if (std::any_of(items_.begin(), items_.end(), [&](const Item& item) { return item.attributes == attributes; })) {
        return AddOutcome::duplicate;
    }
    items_.push_back(Item{attributes, secret, label});
    return AddOutcome::added;
}

// Ignores both failure switches and touches neither counters nor log, so a test can fill a store
// that is set to fail.
void InMemorySecretStore::insert(Item item) {
    std::lock_guard guard(lock_);
    std::erase_if(items_, [&](const Item& existing) { return existing.attributes == item.attributes; });
    items_.push_back(std::move(item));
}

// Returns a copy, which stays valid after the lock is released.
std::vector<InMemorySecretStore::Item> InMemorySecretStore::items() const {
    std::lock_guard guard(lock_);
    return items_;
}

void InMemorySecretStore::setUnavailable(bool unavailable) {
    std::lock_guard guard(lock_);
    unavailable_ = unavailable;
}

void InMemorySecretStore::setAddFails(bool fails) {
    // Affects `add` and `replace`; `remove` and `accounts` go on working.
    std::lock_guard guard(lock_);
    addFails_ = fails;
}

std::size_t InMemorySecretStore::lookupCount() const {
    std::lock_guard guard(lock_);
    return lookups_;
}

std::size_t InMemorySecretStore::addCount() const {
    std::lock_guard guard(lock_);
    return adds_;
}

std::vector<GenericPasswordAttributes> InMemorySecretStore::queries() const {
    std::lock_guard guard(lock_);
    return queries_;
}

} // namespace Platform::SecretStore

namespace Platform::SecretStore {

RemoveOutcome InMemorySecretStore::remove(const GenericPasswordAttributes& attributes) const {
    std::lock_guard guard(lock_);
    queries_.push_back(attributes);
    if (unavailable_) {
        return RemoveOutcome::unavailable;
    }
    const auto removed = std::erase_if(items_, [&](const Item& item) { return item.attributes == attributes; });
    return removed > 0 ? RemoveOutcome::removed : RemoveOutcome::notFound;
}

// Counts as an add in `adds_`.
AddOutcome InMemorySecretStore::replace(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                        const std::string& label) const {
    std::lock_guard guard(lock_);
    ++adds_;
    queries_.push_back(attributes);
    // Tested before the erase, so a failed replace leaves the old item in place.
    if (unavailable_ || addFails_) {
        return AddOutcome::unavailable;
    }
    std::erase_if(items_, [&](const Item& item) { return item.attributes == attributes; });
    // The new item goes to the end, which changes its place in `accounts`.
    items_.push_back(Item{attributes, secret, label});
    return AddOutcome::added;
}

// Neither counted nor logged. An empty list means no item matched.
std::optional<std::vector<std::string>>
InMemorySecretStore::accounts(const std::string& service, const std::optional<std::string>& accessGroup) const {
    std::lock_guard guard(lock_);
    if (unavailable_) {
        return std::nullopt;
    }
    std::vector<std::string> accounts;
    for (const auto& item : items_) {
        // No group given means any group here, whereas `lookup` without a group matches only items
        // that have none.
        if (item.attributes.service == service && (!accessGroup || item.attributes.accessGroup == accessGroup)) {
            accounts.push_back(item.attributes.account);
        }
    }
    return accounts;
}

} // namespace Platform::SecretStore
