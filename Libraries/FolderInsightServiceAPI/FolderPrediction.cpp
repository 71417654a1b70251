/*
 * Defines equality for the prediction types and the FolderPrediction constructor. Plain records
 * are compared field by field, while the two variant-backed types, Owner and
 * FolderPredictionResult, first compare which case is held and then that case's payload.
 * FolderPredictionResult relies on the FolderPrediction comparison for its predicted case.
 */
#include <FolderInsightServiceAPI/FolderPrediction.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

bool operator==(const FolderPrediction::Archetype& a, const FolderPrediction::Archetype& b) {
    return Platform::Foundation::valuesEqual(a.name_, b.name_);
}

bool operator==(const FolderPrediction::Owner& a, const FolderPrediction::Owner& b) {
    // Must come before the visit: std::get below throws std::bad_variant_access if b holds another
    // case than a.
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    using Owner = FolderPrediction::Owner;
    return std::visit(
        [&](const auto& left) {
            using Case = std::decay_t<decltype(left)>;
            // Case is the type held by a, and the equal indexes mean b holds it too, so this get
            // succeeds.
            const auto& right = std::get<Case>(b.value_);
            // Scores are compared exactly with ==, without tolerance: 0.3 and 0.1 + 0.2 differ,
            // and a NaN score makes an owner unequal even to itself.
            if constexpr (std::is_same_v<Case, Owner::App>) {
                return Platform::Foundation::valuesEqual(left.bundleID, right.bundleID) &&
                       left.probability == right.probability;
            } else if constexpr (std::is_same_v<Case, Owner::RemovedApp>) {
                return Platform::Foundation::valuesEqual(left.ownerKey, right.ownerKey) &&
                       left.priorScore == right.priorScore;
            } else if constexpr (std::is_same_v<Case, Owner::System>) {
                return left.priorScore == right.priorScore;
            } else {
                // Only Unknown gets here; it has no payload, so the same case means equal.
                return true;
            }
        },
        a.value_);
}

FolderPrediction::FolderPrediction(std::string path, std::optional<double> coldness, std::optional<Archetype> archetype,
                                   std::optional<Owner> owner, Platform::Foundation::Date computedAt, bool isStale)
    : path_(std::move(path)), coldness_(coldness), archetype_(std::move(archetype)), owner_(std::move(owner)),
      computedAt_(computedAt), isStale_(isStale) {}

bool operator==(const FolderPrediction& a, const FolderPrediction& b) {
    return Platform::Foundation::valuesEqual(a.path_, b.path_) &&
           Platform::Foundation::valuesEqual(a.coldness_, b.coldness_) &&
           Platform::Foundation::valuesEqual(a.archetype_, b.archetype_) &&
           Platform::Foundation::valuesEqual(a.owner_, b.owner_) && a.computedAt_ == b.computedAt_ &&
           a.isStale_ == b.isStale_;
}

bool operator==(const FolderPredictionResult& a, const FolderPredictionResult& b) {
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    // get_if gives null when a holds NotIndexed, which skips the payload comparison.
    if (const auto* prediction = std::get_if<FolderPrediction>(&a.value_)) {
        return *prediction == std::get<FolderPrediction>(b.value_);
    }
    // Both sides hold NotIndexed here.
    return true;
}

} // namespace FolderInsightServiceAPI
