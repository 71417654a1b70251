/*
 * Cleans the names handed to a scan's app facts, adds up its category sizes and writes its JSON.
 * Names are cleaned once, when the long Apps constructor runs; encode works the totals out on each
 * call, so they follow later changes to `categories`.
 */
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Outputs/NameText.hpp>

namespace CapabilityFront {

namespace NameText = AgentAbilitiesCore::NameText;
using Platform::Foundation::Encoder;

namespace {

constexpr std::size_t nameLength = 80;

std::vector<std::string> lines(const std::vector<std::string>& names) {
    return NameText::lines(names, nameLength);
}

} // namespace

// In each initialiser the parameter hides the member of the same name, so `found(lines(found))`
// cleans the argument.
CleanupTreeScan::Apps::Apps(const std::vector<std::string>& found, const std::vector<std::string>& notFound,
                            const std::vector<std::string>& unsupported, const std::vector<std::string>& supported,
                            std::vector<Others> others, const std::vector<std::string>& installed,
                            const std::vector<std::string>& withoutInstalledApp,
                            const std::vector<std::string>& inTrash,
                            const std::map<std::string, std::vector<std::string>>& similar,
                            std::optional<SimilarImages> similarImages)
    : found(lines(found)), notFound(lines(notFound)), unsupported(lines(unsupported)), supported(lines(supported)),
      others(std::move(others)), installed(lines(installed)), withoutInstalledApp(lines(withoutInstalledApp)),
      inTrash(lines(inTrash)), similarImages(similarImages) {
    for (const auto& [name, names] : similar) {
        // The parameter hides the member here too, hence `this->`. A key that cleans to no line
        // goes under the empty string. Two keys that both become "A", with lists {x} and {x, y},
        // give x, x, y: repeats stay.
        auto& merged = this->similar[NameText::line(name, nameLength).value_or(std::string())];
        auto cleaned = lines(names);
        merged.insert(merged.end(), std::make_move_iterator(cleaned.begin()), std::make_move_iterator(cleaned.end()));
    }
}

std::int64_t CleanupTreeScan::totalSize() const {
    std::int64_t total = 0;
    for (const auto& node : categories) {
        total += node.size;
    }
    return total;
}

std::int64_t CleanupTreeScan::selectedSize() const {
    std::int64_t total = 0;
    for (const auto& node : categories) {
        total += node.selectedSize;
    }
    return total;
}

void CleanupTreeScan::encode(Encoder& encoder) const {
    auto container = encoder.container();
    // These keys are written by hand, apart from the `fields` table, so a member added there does
    // not reach the JSON.
    container.encode("kind", std::string_view("cleanup_tree_scan"));
    container.encode("scan_id", scanID);
    container.encode("scanned_at", scannedAt);
    container.encode("total_size_bytes", totalSize());
    container.encode("selected_size_bytes", selectedSize());
    container.encode("categories", categories);
}

} // namespace CapabilityFront
