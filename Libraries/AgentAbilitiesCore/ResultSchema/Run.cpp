/*
 * Takes over a run's steps and totals their freed bytes.
 */
#include <AgentAbilitiesCore/ResultSchema/Run.hpp>

namespace AgentAbilitiesCore::ResultSchemaV2 {

Run::Run(std::vector<Step> steps) : steps(std::move(steps)) {
    // `this->` is needed: the parameter of the same name was moved from and is now empty.
    for (const auto& step : this->steps) {
        if (__builtin_add_overflow(freedBytes, step.freedBytes, &freedBytes)) {
            throw Overflow();
        }
    }
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
