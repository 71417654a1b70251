/*
 * Turns a point in time into the UTC day text of the folder documents.
 */
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace AgentAbilitiesCore::ResultSchemaV2 {

std::string Folders::dayText(Platform::Foundation::Date date) {
    // Floor, not truncation, keeps times before 1970 on their own day: -1 s gives day -1,
    // 1969-12-31, not 1970-01-01.
    const auto days = static_cast<std::int64_t>(std::floor(date.timeIntervalSince1970() / 86'400));
    const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::days{days}}};
    return fmt::format("{:04d}-{:02d}-{:02d}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
