#pragma once

#include <Platform/SecretStore/GenericPasswordStore.hpp>

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform::SecretStore {

/// A store in memory for tests, with failures to inject. A lookup matches an item whose attributes equal the
/// asked ones exactly.
class InMemorySecretStore final : public GenericPasswordStore {
public:
    struct Item {
        GenericPasswordAttributes attributes;
        /// None: an item that holds no byte value.
        std::optional<Foundation::Data> secret;
        std::string label;
    };

    [[nodiscard]] SecretLookup lookup(const GenericPasswordAttributes& attributes) const override;
    [[nodiscard]] AddOutcome add(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                 const std::string& label) const override;
    [[nodiscard]] RemoveOutcome remove(const GenericPasswordAttributes& attributes) const override;
    [[nodiscard]] AddOutcome replace(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                     const std::string& label) const override;
    [[nodiscard]] std::optional<std::vector<std::string>>
    accounts(const std::string& service, const std::optional<std::string>& accessGroup) const override;

    /// Puts an item in place as it is, replacing one with the same attributes.
    void insert(Item item);
    [[nodiscard]] std::vector<Item> items() const;
    /// Every call from now on answers `unavailable`.
    void setUnavailable(bool unavailable);
    /// Adds from now on answer `unavailable` and store nothing; lookups still answer.
    void setAddFails(bool fails);
    [[nodiscard]] std::size_t lookupCount() const;
    [[nodiscard]] std::size_t addCount() const;
    /// The attributes of every call, lookups and adds, in call order.
    [[nodiscard]] std::vector<GenericPasswordAttributes> queries() const;

private:
    mutable std::mutex lock_;
    mutable std::vector<Item> items_;                        // guarded by lock_
    bool unavailable_ = false;                               // guarded by lock_
    bool addFails_ = false;                                  // guarded by lock_
    mutable std::size_t lookups_ = 0;                        // guarded by lock_
    mutable std::size_t adds_ = 0;                           // guarded by lock_
    mutable std::vector<GenericPasswordAttributes> queries_; // guarded by lock_
};

} // namespace Platform::SecretStore
