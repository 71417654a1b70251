/*
 * Builds clean-up results so that an empty list of names or reasons counts as no value, which
 * drops its key from the document.
 */
#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>

#include <utility>

namespace AgentAbilitiesCore::ResultSchemaV2 {

// In the initialiser `names` means the parameter; && stops an absent optional from being
// dereferenced.
Clean::Reason::Reason(Kind kind, std::optional<std::vector<std::string>> names)
    : kind(kind), names(names && !names->empty() ? std::move(names) : std::nullopt) {}

// `schemaVersion` and `kind` are not parameters and keep their in-class defaults.
Clean::Clean(std::string scanID, std::int64_t freedBytes, bool wasStopped, std::vector<Outcome> outcomes,
             std::vector<std::string> failedNodeIDs, std::optional<Module> module, std::optional<Done> done,
             std::optional<Scan::Step> step, std::optional<std::vector<Reason>> reasons)
    : scanID(std::move(scanID)), freedBytes(freedBytes), wasStopped(wasStopped), outcomes(std::move(outcomes)),
      failedNodeIDs(std::move(failedNodeIDs)), module(module), done(done), step(std::move(step)),
      reasons(reasons && !reasons->empty() ? std::move(reasons) : std::nullopt) {}

} // namespace AgentAbilitiesCore::ResultSchemaV2
