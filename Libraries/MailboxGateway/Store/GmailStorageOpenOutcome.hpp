#pragma once

#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace MailboxGateway {

/// Why the on-disk store stays closed for good.
class GmailStoreOpenFailure {
public:
    enum class Case {
        /// There is no database location.
        noLocation,
        /// No key could be found or made.
        noKey,
        /// The linked SQLite cannot encrypt.
        cipherUnavailable,
        /// Opening or migrating failed for another reason.
        openFailed,
    };

    GmailStoreOpenFailure(Case value) : value_(value) {}
    /// None for a text outside the table; matched exactly.
    [[nodiscard]] static std::optional<GmailStoreOpenFailure> fromRawValue(std::string_view rawValue);

    [[nodiscard]] Case value() const noexcept { return value_; }
    [[nodiscard]] std::string_view rawValue() const noexcept;

    friend bool operator==(const GmailStoreOpenFailure&, const GmailStoreOpenFailure&) = default;

private:
    Case value_;
};

/// How opening the on-disk store went.
class GmailStorageOpenOutcome {
public:
    struct Opened {
        std::shared_ptr<GmailMessagesStorageType> storage;
        /// The store file was discarded and made anew while opening.
        bool wasRebuilt = false;
    };
    /// Failed for good; never tried again by a lazy store.
    struct Unavailable {
        GmailStoreOpenFailure failure;
    };
    /// The key could not be read just now; a later attempt may succeed.
    struct TransientlyUnavailable {};

    [[nodiscard]] static GmailStorageOpenOutcome opened(std::shared_ptr<GmailMessagesStorageType> storage,
                                                        bool wasRebuilt) {
        return {Opened{std::move(storage), wasRebuilt}};
    }
    [[nodiscard]] static GmailStorageOpenOutcome unavailable(GmailStoreOpenFailure failure) {
        return {Unavailable{failure}};
    }
    [[nodiscard]] static GmailStorageOpenOutcome transientlyUnavailable() { return {TransientlyUnavailable{}}; }

    [[nodiscard]] const std::variant<Opened, Unavailable, TransientlyUnavailable>& value() const { return value_; }
    [[nodiscard]] const Opened* openedValue() const { return std::get_if<Opened>(&value_); }
    [[nodiscard]] const Unavailable* unavailableValue() const { return std::get_if<Unavailable>(&value_); }
    [[nodiscard]] bool isTransientlyUnavailable() const {
        return std::holds_alternative<TransientlyUnavailable>(value_);
    }

private:
    GmailStorageOpenOutcome(std::variant<Opened, Unavailable, TransientlyUnavailable> value)
        : value_(std::move(value)) {}
    std::variant<Opened, Unavailable, TransientlyUnavailable> value_;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailStoreOpenFailure> {
    std::size_t operator()(const MailboxGateway::GmailStoreOpenFailure& failure) const noexcept {
        return std::hash<int>{}(static_cast<int>(failure.value()));
    }
};
