#pragma once

#include <CapabilityFront/Cleanup/CleanupLeafTotals.hpp>
#include <CapabilityFront/Cleanup/CleanupScanScopeValue.hpp>
#include <CapabilityFront/Cleanup/CleanupStoredScan.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Foundation/Date.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace CapabilityFront {

/// A recent scan the chat may offer to clean after a clean.
struct CleanupOfferCandidate {
    /// The scan as the host still keeps it, or what is left of one it let go.
    struct Scan {
        struct NotKept {
            std::string scanID{};
            AgentAbilitiesCore::CleanupTreeKind tree = AgentAbilitiesCore::CleanupTreeKind::junk;
            Platform::Foundation::Date scannedAt{};
            friend bool operator==(const NotKept&, const NotKept&) = default;
        };
        using Value = std::variant<CleanupStoredScan, NotKept>;

        Value value;

        [[nodiscard]] static Scan kept(CleanupStoredScan scan) { return Scan{Value(std::move(scan))}; }
        [[nodiscard]] static Scan notKept(std::string scanID, AgentAbilitiesCore::CleanupTreeKind tree,
                                          Platform::Foundation::Date scannedAt) {
            return Scan{Value(NotKept{std::move(scanID), tree, scannedAt})};
        }

        [[nodiscard]] const CleanupStoredScan* keptScan() const noexcept { return std::get_if<0>(&value); }
        [[nodiscard]] const std::string& scanID() const;
        [[nodiscard]] AgentAbilitiesCore::CleanupTreeKind tree() const;
        [[nodiscard]] Platform::Foundation::Date scannedAt() const;

        friend bool operator==(const Scan&, const Scan&) = default;
    };

    /// Clean as selected, or let the user look first.
    enum class Offer { ready, review };
    friend constexpr auto rawValues(Offer) {
        return std::to_array<std::pair<Offer, std::string_view>>({{Offer::ready, "ready"}, {Offer::review, "review"}});
    }

    /// A candidate with the size its offer shows; kept scans carry one, scans let go none.
    struct Offered;

    Scan scan;
    Offer offer = Offer::ready;
    CleanupScanScopeValue scope{};
    /// What the host's standard selection would take, when known.
    std::optional<CleanupLeafTotals> standard{};

    /// Whether `a` is offered before `b`: sized before unsized; then ready before review; then the larger size
    /// (both sized) or the later scan (neither); then the smaller identifier. A strict weak order.
    [[nodiscard]] static bool precedes(const Offered& a, const Offered& b);

    friend bool operator==(const CleanupOfferCandidate&, const CleanupOfferCandidate&) = default;
};

struct CleanupOfferCandidate::Offered {
    CleanupOfferCandidate candidate;
    std::optional<std::int64_t> shownSize{};
    friend bool operator==(const Offered&, const Offered&) = default;
};

} // namespace CapabilityFront
