/*
 * Turns a store-open failure into its fixed text and back through one shared table, so the two
 * directions cannot drift apart.
 */
#include <MailboxGateway/Store/GmailStorageOpenOutcome.hpp>

#include <array>
#include <utility>

namespace MailboxGateway {

namespace {

using Case = GmailStoreOpenFailure::Case;

// The length is spelled out, so a new Case needs a row and a larger count; without its row,
// rawValue() answers empty text.
constexpr std::array<std::pair<Case, std::string_view>, 4> rawValues{{
    {Case::noLocation, "no_location"},
    {Case::noKey, "no_key"},
    {Case::cipherUnavailable, "cipher_unavailable"},
    {Case::openFailed, "open_failed"},
}};

} // namespace

std::optional<GmailStoreOpenFailure> GmailStoreOpenFailure::fromRawValue(std::string_view rawValue) {
    for (const auto& [value, text] : rawValues) {
        if (text == rawValue) {
            return GmailStoreOpenFailure(value);
        }
    }
    return std::nullopt;
}

std::string_view GmailStoreOpenFailure::rawValue() const noexcept {
    for (const auto& [value, text] : rawValues) {
        if (value == value_) {
            return text;
        }
    }
    return {};
}

} // namespace MailboxGateway
