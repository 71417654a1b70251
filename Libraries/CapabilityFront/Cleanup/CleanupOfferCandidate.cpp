/*
 * Reads the shared facts of a scan from whichever form the variant holds, and orders offers by
 * comparing those facts together with the shown size.
 */
#include <CapabilityFront/Cleanup/CleanupOfferCandidate.hpp>

namespace CapabilityFront {

const std::string& CleanupOfferCandidate::Scan::scanID() const {
    if (const auto* kept = keptScan()) {
        return kept->scanID;
    }
    // The variant has two alternatives, so once `keptScan` gives null the scan is held as
    // `NotKept`.
    return std::get<NotKept>(value).scanID;
}

AgentAbilitiesCore::CleanupTreeKind CleanupOfferCandidate::Scan::tree() const {
    if (const auto* kept = keptScan()) {
        return kept->tree;
    }
    return std::get<NotKept>(value).tree;
}

Platform::Foundation::Date CleanupOfferCandidate::Scan::scannedAt() const {
    if (const auto* kept = keptScan()) {
        return kept->scannedAt;
    }
    return std::get<NotKept>(value).scannedAt;
}

bool CleanupOfferCandidate::precedes(const Offered& a, const Offered& b) {
    if (a.shownSize.has_value() != b.shownSize.has_value()) {
        return a.shownSize.has_value();
    }
    if (a.candidate.offer != b.candidate.offer) {
        return a.candidate.offer == Offer::ready;
    }
    // Both sides are sized or both unsized here, so checking one is enough. Readiness was settled
    // earlier: a ready offer of 3 bytes precedes a review offer of 5.
    if (a.shownSize) {
        if (*a.shownSize != *b.shownSize) {
            return *a.shownSize > *b.shownSize;
        }
    } else {
        const auto dateA = a.candidate.scan.scannedAt();
        const auto dateB = b.candidate.scan.scannedAt();
        if (dateA != dateB) {
            return dateB < dateA;
        }
    }
    // UTF-8 byte order is code point order.
    return a.candidate.scan.scanID() < b.candidate.scan.scanID();
}

} // namespace CapabilityFront
