/*
 * Builds a Performance::Task so that an empty list of needs is stored as no list, which leaves its
 * key out when the task is written.
 */
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>

#include <utility>

namespace AgentAbilitiesCore::ResultSchemaV2 {

namespace {
std::optional<std::vector<Performance::Need>> nonEmpty(std::optional<std::vector<Performance::Need>> needs) {
    // An absent list and {} both give nullopt, while {helper} is moved through with its one
    // element. The test is finished before the move empties the parameter.
    return needs && !needs->empty() ? std::move(needs) : std::nullopt;
}
} // namespace

Performance::Task::Task(PerformanceTaskKey key, std::string title, bool applies,
                        std::optional<NotApplicable> notApplicable, bool recommended,
                        std::optional<std::int64_t> estimatedBytes, std::optional<std::vector<Need>> needs,
                        std::optional<std::vector<Need>> missing)
    : key(key), title(std::move(title)), applies(applies), notApplicable(notApplicable), recommended(recommended),
      estimatedBytes(estimatedBytes), needs(nonEmpty(std::move(needs))), missing(nonEmpty(std::move(missing))) {}

} // namespace AgentAbilitiesCore::ResultSchemaV2
