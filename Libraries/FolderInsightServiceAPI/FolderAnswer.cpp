/*
 * Compares two answers, first by case and then by what the case carries.
 */
#include <FolderInsightServiceAPI/FolderAnswer.hpp>

namespace FolderInsightServiceAPI {

bool operator==(const FolderAnswer& a, const FolderAnswer& b) {
    if (a.value_.index() != b.value_.index()) {
        return false;
    }
    return std::visit(
        [&](const auto& left) {
            using Case = std::decay_t<decltype(left)>;
            // NotFound has no operator==, so this branch must be settled at compile time.
            if constexpr (std::is_same_v<Case, FolderAnswer::NotFound>) {
                return true;
            } else {
                // The index check above guarantees that b holds the same case, so std::get cannot
                // throw.
                return left == std::get<Case>(b.value_);
            }
        },
        a.value_);
}

} // namespace FolderInsightServiceAPI
