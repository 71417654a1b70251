/*
 * Turns a period of exactly one unit into a phrase with "a", and leaves other text alone.
 */
#include <AgentAbilitiesCore/Catalog/PeriodWords.hpp>

#include <array>

namespace AgentAbilitiesCore::PeriodWords {

std::span<const std::string_view> unitWords() {
    static constexpr std::array<std::string_view, 4> words{"year", "month", "week", "day"};
    return words;
}

std::string readable(std::string_view text) {
    if (text.starts_with("1 ")) {
        const auto unit = text.substr(2);
        for (const auto word : unitWords()) {
            // The whole rest must match: "1 week" becomes "a week", but "1 weeks" and "1 week ago"
            // stay as they are.
            if (unit == word) {
                return "a " + std::string(word);
            }
        }
    }
    return std::string(text);
}

} // namespace AgentAbilitiesCore::PeriodWords
