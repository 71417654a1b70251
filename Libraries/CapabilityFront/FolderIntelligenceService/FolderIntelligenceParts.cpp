/*
 * Builds the indexer and the optional predictor around one database and one work executor, so that
 * indexing and predicting share both. The prediction side comes first, because its daily pass is
 * handed to the indexer as the final step and has to exist when the wiring is filled in. If that
 * side throws, the predictor stays null and the indexer is built all the same. Nothing is started
 * here; the caller does that through the indexer.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceParts.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexQuery.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelLoader.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Coding.hpp>

namespace CapabilityFront {

FolderIntelligenceParts FolderIntelligencePartBuilder::operator()() const {
    const auto log = std::make_shared<const SourceLog>("FolderIntelligenceService/FolderIntelligenceService",
                                                       "FolderIntelligenceLifecycle", logSink);
    auto database = std::make_shared<FolderIndexDatabase>(databaseInfo);
    auto executor = std::make_shared<IndexWorkExecutor>("com.dravix.Sparrowick.folderIntelligence.indexWork",
                                                        Platform::Concurrency::QualityOfService::utility);

    // Stays null when predictions are disabled or when anything in the try block throws. The code
    // below tests only this pointer, so both cases take the same path.
    std::shared_ptr<FolderPredictor> predictor;
    if (isPredictionEnabled) {
        auto query = std::make_shared<FolderIndexQuery>(database);
        try {
            const FolderIntelligenceModelLoader loader(modelBundle, Platform::ModelRuntime::ModelConfiguration{});
            auto pipeline =
                std::make_shared<FolderPredictionPipeline>(query, database, loader, installedApps, now, logSink);
            predictor = std::make_shared<FolderPredictor>(std::move(pipeline), database, executor, now, logSink);
        } catch (...) {
            // Captured once, so that the log and the reporter describe the same exception.
            const auto error = std::current_exception();
            log->error([&] {
                return "Prediction models are unavailable, indexing without predictions: " +
                       Platform::Core::describe(error);
            });
            if (reporter) {
                reporter->predictionModelsUnavailable(error);
            }
        }
    }

    IndexingOrchestrator::FinalStep finalStep;
    // The step holds its own reference to the predictor, which is why the pointer can still be
    // moved into the result at the end. Without a predictor the step stays as default-constructed.
    if (predictor) {
        finalStep = [predictor](const IndexWorkExecutor::Token& token) { predictor->scheduleDailyPassIfDue(token); };
    }
    // A given path wins and the lookup is not called. With an empty path the lookup answers, and
    // if that is unset too, `home` is empty.
    std::string home = homeDirectoryPath.empty() && homeLookup ? homeLookup() : homeDirectoryPath;
    if (home.empty()) {
        log->error([] { return std::string("The user has no home folder: the folder index indexes nothing"); });
    }
    auto indexer = std::make_shared<FolderIntelligenceIndexer>(FolderIntelligenceIndexer::Wiring{
        .database = database,
        .executor = executor,
        .homeDirectoryPath = std::move(home),
        .extraExcludedPrefixes = excludedPrefixes,
        .fileSystem = fileSystem,
        .configuration = IndexingConfiguration::standard(),
        .now = now,
        .onStepFailure =
            [log, reporter = reporter](IndexingOrchestrator::Step step, std::exception_ptr error) {
                // The callbacks run after this call has returned, so they own copies of the log
                // and the reporter instead of capturing the builder, which may be gone by then.
                log->error([&] {
                    return "Indexing step " + std::string(Platform::Foundation::rawValue(step)) +
                           " failed: " + Platform::Core::describe(error);
                });
                if (reporter) {
                    reporter->indexStepDidFail(step, error);
                }
            },
        .onStepFinished =
            [reporter = reporter](IndexingOrchestrator::Step step, const IndexStepOutcome& outcome) {
                if (reporter) {
                    reporter->indexStepDidFinish(step, outcome);
                }
            },
        .onHealth =
            [reporter = reporter](const FolderIndexHealth& health) {
                if (reporter) {
                    reporter->indexHealthDidUpdate(health);
                }
            },
        .finalStep = std::move(finalStep),
        .journal = journal,
        .tickClock = tickClock,
    });
    return FolderIntelligenceParts{std::move(indexer), std::move(predictor)};
}

} // namespace CapabilityFront
