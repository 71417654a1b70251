#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexingOrchestrator.hpp>

#include <exception>
#include <expected>

namespace CapabilityFront {

/// The host's hook for index events. Called from the index work queue (step outcomes, step failures, health) and
/// from the service's lifecycle queue (unavailable models, the outcome of a start on enabling), so an
/// implementation must accept calls from both. A reporter must not call back into the service from its callbacks:
/// the service's operations wait for the lifecycle queue, and one called from it throws `ConcurrencyMisuseError`.
class FolderIntelligenceReporterType {
public:
    /// Success, or the error that stopped the start.
    using StartOutcome = std::expected<void, std::exception_ptr>;

    virtual ~FolderIntelligenceReporterType() = default;

    virtual void indexStepDidFinish(IndexingOrchestrator::Step step, const IndexStepOutcome& outcome) = 0;
    /// After the failure was logged.
    virtual void indexStepDidFail(IndexingOrchestrator::Step step, std::exception_ptr error) = 0;
    /// The parts were built without predictions.
    virtual void predictionModelsUnavailable(std::exception_ptr error) = 0;
    virtual void indexHealthDidUpdate(const FolderIndexHealth& health) = 0;
    /// After the service tried to start the index because the feature became enabled.
    virtual void enablingStartDidFinish(StartOutcome outcome) = 0;
};

} // namespace CapabilityFront
