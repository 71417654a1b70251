/*
 * Parses a To header into lower-case addresses and answers membership questions about them. The
 * constructor cuts the header at commas and passes each piece to `address`, dropping pieces that
 * yield nothing.
 */
#include <InboxSweepModuleDomain/Mail/MailRecipients.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace InboxSweepModuleDomain {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

std::optional<std::string> address(std::string_view piece) {
    piece = Unicode::trimmingWhitespaceAndNewlines(piece);
    const auto open = piece.find('<');
    if (open == std::string_view::npos) {
        if (piece.find('@') == std::string_view::npos) {
            return std::nullopt;
        }
        return lowercasedAddress(piece);
    }
    // Searching after the "<" ignores any earlier ">". A bracket that never closes yields nothing,
    // even if the piece has an at sign.
    const auto close = piece.find('>', open + 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const auto inner = Unicode::trimmingWhitespaceAndNewlines(piece.substr(open + 1, close - open - 1));
    if (inner.empty()) {
        return std::nullopt;
    }
    return lowercasedAddress(inner);
}

} // namespace

// `isKnown_` is set before the early return, so a blank header still counts as known.
MailRecipients::MailRecipients(const std::optional<std::string>& header) : isKnown_(header.has_value()) {
    if (!header || Unicode::trimmingWhitespaceAndNewlines(*header).empty()) {
        return;
    }
    std::string_view rest(*header);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // Without a comma this takes all the rest. A header of "Sales, North <x>" gives "Sales",
        // dropped for want of an at sign, and " North <x>", which gives "x".
        const auto piece = rest.substr(0, comma);
        if (!piece.empty()) {
            if (auto parsed = address(piece)) {
                addresses_.push_back(std::move(*parsed));
            }
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
}

bool MailRecipients::contains(std::string_view address) const {
    // Lower-cased by the same function as the stored addresses, so letter case does not affect the
    // match.
    const std::string wanted = lowercasedAddress(address);
    return std::ranges::any_of(addresses_, [&](const std::string& held) { return Unicode::equivalent(held, wanted); });
}

} // namespace InboxSweepModuleDomain
