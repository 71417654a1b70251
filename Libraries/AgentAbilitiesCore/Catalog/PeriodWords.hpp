#pragma once

#include <span>
#include <string>
#include <string_view>

/// The English period phrases for one unit: "1 year" reads better as "a year".
namespace AgentAbilitiesCore::PeriodWords {

/// "year", "month", "week", "day", in this order.
[[nodiscard]] std::span<const std::string_view> unitWords();

/// "a <unit>" when the whole text is exactly "1 <unit>" for one of the unit words; otherwise the text unchanged.
[[nodiscard]] std::string readable(std::string_view text);

} // namespace AgentAbilitiesCore::PeriodWords
