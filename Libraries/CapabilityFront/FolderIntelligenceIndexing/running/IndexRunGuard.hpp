#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>

#include <string>
#include <vector>

namespace CapabilityFront {

/// Begins a run of the policy and ends it on every way out of the scope.
class IndexRunGuard {
public:
    IndexRunGuard(IndexPathPolicy& policy, const std::vector<std::string>& monitoredRootPaths) : policy_(policy) {
        policy_.beginRun(monitoredRootPaths);
    }
    ~IndexRunGuard() { policy_.endRun(); }
    IndexRunGuard(const IndexRunGuard&) = delete;
    IndexRunGuard& operator=(const IndexRunGuard&) = delete;

private:
    IndexPathPolicy& policy_;
};

} // namespace CapabilityFront
