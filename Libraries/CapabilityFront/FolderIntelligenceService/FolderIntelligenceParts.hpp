#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/FolderIndexDatabaseInfoProviding.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceIndexer.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceReporterType.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPipeline.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictor.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/OSLog/LogSink.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// The index machinery, built once: the indexer and, when predictions are enabled and the models load, the
/// predictor.
struct FolderIntelligenceParts {
    std::shared_ptr<FolderIntelligenceIndexer> indexer;
    std::shared_ptr<FolderPredictor> predictor;
};

/// Builds the service's parts. Never fails: a prediction side that cannot be made is logged, reported once, and
/// left out.
struct FolderIntelligencePartBuilder {
    std::shared_ptr<const FolderIndexDatabaseInfoProviding> databaseInfo;
    bool isPredictionEnabled = true;
    FolderPredictionPipeline::InstalledApps installedApps;
    IndexPathPolicy::ExtraExcludedPrefixes excludedPrefixes;
    std::shared_ptr<FolderIntelligenceReporterType> reporter;

    // What the system itself provides; tests replace it.
    /// None: the model bundle is searched from the main bundle.
    std::optional<Platform::Foundation::Bundle> modelBundle;
    /// Empty: the user's real home folder, as `homeLookup` answers it.
    std::string homeDirectoryPath;
    /// The user's real home folder; empty when there is none, and then nothing is indexed.
    std::function<std::string()> homeLookup = realHomeDirectoryPath;
    std::shared_ptr<const FolderFileSystem> fileSystem = std::make_shared<FolderFileSystem>();
    std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now;
    std::shared_ptr<FSEventsJournalReading> journal;
    std::shared_ptr<const Platform::Concurrency::Clock> tickClock;
    std::shared_ptr<Platform::OSLog::LogSink> logSink = Platform::OSLog::LogSink::system();

    [[nodiscard]] FolderIntelligenceParts operator()() const;
};

} // namespace CapabilityFront
