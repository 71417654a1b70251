#pragma once

#include <Platform/SecretStore/GenericPasswordAttributes.hpp>

#include <Platform/Foundation/Data.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Platform::SecretStore {

/// The answer to a lookup of one item.
struct SecretLookup {
    enum class Status {
        /// An item matched; `bytes` holds its secret, or nothing when the item holds no byte value.
        found,
        notFound,
        /// The store could not answer: absent or locked, a bus error, a dismissed prompt.
        unavailable,
    };

    Status status = Status::notFound;
    std::optional<Foundation::Data> bytes;
};

/// What became of an add.
enum class AddOutcome {
    added,
    /// An item with those attributes existed already and was left as it was.
    duplicate,
    unavailable,
};

/// What became of a removal.
enum class RemoveOutcome {
    removed,
    notFound,
    unavailable,
};

/// Generic-password items looked up by their attributes, added, replaced and removed. Every call may block until the
/// store answers and may come from any thread. Secrets are never logged.
class GenericPasswordStore {
public:
    virtual ~GenericPasswordStore() = default;

    [[nodiscard]] virtual SecretLookup lookup(const GenericPasswordAttributes& attributes) const = 0;
    /// Stores `secret` under `attributes` with a readable `label`, unless an item with those attributes exists.
    [[nodiscard]] virtual AddOutcome add(const GenericPasswordAttributes& attributes, const Foundation::Data& secret,
                                         const std::string& label) const = 0;
    /// Removes the items with `attributes`.
    [[nodiscard]] virtual RemoveOutcome remove(const GenericPasswordAttributes& attributes) const = 0;
    /// Removes the items with `attributes`, then stores `secret` under them: `added` or `unavailable`.
    [[nodiscard]] virtual AddOutcome replace(const GenericPasswordAttributes& attributes,
                                             const Foundation::Data& secret, const std::string& label) const = 0;
    /// The account of every item of `service` (of that access group only, when one is given), in the store's
    /// order, repeats kept; none when the store cannot answer.
    [[nodiscard]] virtual std::optional<std::vector<std::string>>
    accounts(const std::string& service, const std::optional<std::string>& accessGroup) const = 0;
};

} // namespace Platform::SecretStore
