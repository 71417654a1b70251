/*
 * Scores folders with three models and stores the results as versioned prediction rows. The
 * constructor turns a release into tasks, with lineage optional. A background pass runs from
 * beginStalePass through repeated runStalePassChunk calls to endStalePass: each chunk asks the
 * database which folders are stale, predicts them, saves the rows and moves the cursor. predict
 * takes named paths instead, ignores staleness and lets the first error out. Both routes share a
 * per-call cache keyed by anchor path, while lineage is worked out per folder against a snapshot
 * of the installed apps. A mutex guards just the pass flag and the latest snapshot.
 */
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPipeline.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/features/ArchetypeFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/Blake2b.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/ColdFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderContext.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <algorithm>
#include <cstddef>
#include <expected>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace CapabilityFront {

using Platform::Foundation::Date;
namespace Models = FolderIntelligenceModels;

namespace {

// Caps each of the three stale queries, not the merged chunk, which can therefore reach 1536
// folders when the lists do not overlap. runStalePassChunk also reads a list of this size as a
// sign that more rows may follow, so the queries and that test must use the same value.
constexpr std::ptrdiff_t chunkLimit = 512;
constexpr std::string_view logSource = "FolderIntelligenceService/FolderPredictionPipeline";
constexpr std::string_view logCategory = "FolderPredictions";

/// One folder of a chunk and what it needs.
struct StaleFolder {
    // Borrowed from one of the query results merged by mergeStaleFolders; those vectors must stay
    // alive and unmodified while the entries are in use.
    const FolderRecord* folder;
    bool needsCold = false;
    bool needsArchetype = false;
    bool isLineageStale = false;
};

// Gives one entry per path, in order of first appearance, with the flags of every list that named
// it. Cold {a, b}, archetype {b} and lineage {b, c} give a with cold, b with all three and c with
// lineage alone.
std::vector<StaleFolder> mergeStaleFolders(const std::vector<FolderRecord>& cold,
                                           const std::vector<FolderRecord>& archetype,
                                           const std::vector<FolderRecord>& lineage) {
    std::vector<StaleFolder> entries;
    entries.reserve(cold.size() + archetype.size() + lineage.size());
    std::unordered_map<std::string_view, std::size_t> byPath;
    byPath.reserve(entries.capacity());
    const auto entryOf = [&](const FolderRecord& folder) -> StaleFolder& {
        // The size is taken before the push, so it is the index the new entry is about to get. For
        // a path already seen, try_emplace leaves the stored index alone and the existing entry is
        // returned.
        const auto [found, isNew] = byPath.try_emplace(folder.scan().path(), entries.size());
        if (isNew) {
            entries.push_back(StaleFolder{&folder});
        }
        return entries[found->second];
    };
    for (const auto& folder : cold) {
        entryOf(folder).needsCold = true;
    }
    for (const auto& folder : archetype) {
        entryOf(folder).needsArchetype = true;
    }
    for (const auto& folder : lineage) {
        entryOf(folder).isLineageStale = true;
    }
    return entries;
}

std::string_view modelID(bool isCold) {
    return isCold ? FolderPredictionModel::cold : FolderPredictionModel::archetype;
}

} // namespace

// Lives for one chunk or one predict call, so everything in it belongs to a single reference time.
// Both maps keep their elements in place when they grow, which lets callers hold the returned
// pointers and references across later insertions.
struct FolderPredictionPipeline::Caches {
    struct KeyHash {
        // The enumerator is 0 or 1, so the two models of one anchor get neighbouring hashes: a
        // path hash of 10 gives 310 for cold and 311 for archetype.
        std::size_t operator()(const std::pair<PredictionModel, std::string>& key) const noexcept {
            return std::hash<std::string>{}(key.second) * 31 + static_cast<std::size_t>(key.first);
        }
    };
    /// Present anchor inputs by the folder's anchor path.
    std::unordered_map<std::string, AnchorFeatureInput> anchorInputs;
    /// Payloads, or the error that made them fail, by model and the input's anchor path.
    std::unordered_map<std::pair<PredictionModel, std::string>, std::expected<std::string, std::exception_ptr>, KeyHash>
        payloads;

    /// The cached input of the folder's anchor, else the query's answer (kept only when present).
    const AnchorFeatureInput* anchorInput(const FolderIndexQuerying& index, const FolderRecord& folder, Date now) {
        if (const auto found = anchorInputs.find(folder.anchorPath()); found != anchorInputs.end()) {
            return &found->second;
        }
        // The lookup uses the anchor path but the query uses the folder's own path, so the first
        // folder of an anchor to get an answer supplies the input for the others. An absent answer
        // is not remembered, and the next folder of that anchor asks again.
        auto input = index.anchorFeatureInput(folder.scan().path(), now);
        if (!input) {
            return nullptr;
        }
        return &anchorInputs.insert_or_assign(folder.anchorPath(), std::move(*input)).first->second;
    }
};

FolderPredictionPipeline::ModelSource
FolderPredictionPipeline::ModelSource::of(const FolderIntelligenceModelLoader& loader) {
    // Each function captures its own copy of the loader, so the source does not depend on the
    // lifetime of the argument.
    return ModelSource{[loader] { return loader.loadReleaseMetadata(); },
                       [loader](FolderIntelligenceModelAsset asset) { return loader.loadModel(asset); }};
}

FolderPredictionPipeline::FolderPredictionPipeline(std::shared_ptr<const FolderIndexQuerying> index,
                                                   std::shared_ptr<FolderIndexDatabaseType> database,
                                                   const FolderIntelligenceModelLoader& loader,
                                                   InstalledApps installedApps, Clock now,
                                                   std::shared_ptr<Platform::OSLog::LogSink> logSink)
    : FolderPredictionPipeline(std::move(index), std::move(database), ModelSource::of(loader), std::move(installedApps),
                               std::move(now), std::move(logSink)) {}

FolderPredictionPipeline::FolderPredictionPipeline(std::shared_ptr<const FolderIndexQuerying> index,
                                                   std::shared_ptr<FolderIndexDatabaseType> database,
                                                   const ModelSource& models, InstalledApps installedApps, Clock now,
                                                   std::shared_ptr<Platform::OSLog::LogSink> logSink)
    : index_(std::move(index)), database_(std::move(database)), installedApps_(std::move(installedApps)),
      now_(std::move(now)), log_(std::string(logSource), std::string(logCategory), std::move(logSink)) {
    // The tag read here becomes the version of cold and archetype rows and the prefix of the
    // lineage version, so a release with a new tag no longer matches the versions stored before.
    const auto release = models.releaseMetadata();
    releaseTag_ = release.tag();
    coldFeatureNames_ = release.metadata(FolderIntelligenceModelAsset::cold).featureNames();
    const auto& archetypes = release.metadata(FolderIntelligenceModelAsset::archetypes);
    archetypeFeatureNames_ = archetypes.featureNames();
    coldTask_.emplace(Models::makeColdTask(models.model(FolderIntelligenceModelAsset::cold)));

    std::vector<std::optional<std::string>> templateNames;
    if (archetypes.templateNames()) {
        templateNames.assign(archetypes.templateNames()->begin(), archetypes.templateNames()->end());
    }
    archetypeTask_.emplace(Models::makeNamedArchetypeTask(models.model(FolderIntelligenceModelAsset::archetypes),
                                                          ArchetypeNameMapping::orderedNames(templateNames)));

    // Stays empty both when the lineage entry cannot be read and when the entry has no contract.
    // The lookups for the other two models are outside this try, so their errors end construction.
    std::optional<ModelReleaseMetadata::LineageDeviceContract> contract;
    try {
        contract = release.metadata(FolderIntelligenceModelAsset::lineage).deviceContract();
    } catch (...) {
        // A release without a lineage entry predicts no owners.
    }
    if (!contract) {
        log_.warning(
            [&] { return "Release " + releaseTag_ + " has no lineage contract — folder owners are not predicted"; });
    } else {
        // Reached only with a contract. From here a lineage model that fails to load is an error
        // of the constructor, not a reason to go on without owners.
        auto task = Models::makeLineageTask(models.model(FolderIntelligenceModelAsset::lineage));
        std::vector<std::string> featureNames;
        for (const auto& input : contract->inputs()) {
            // These two inputs are not numeric features: lineagePayloadOfFolder hands the hashes
            // to the model input separately. Inputs x, anchor_hash, y leave x, y in their original
            // order.
            if (input != "anchor_hash" && input != "bundle_id_hash") {
                featureNames.push_back(input);
            }
        }
        std::shared_ptr<const LineageFeatureVector::Plan> plan;
        std::exception_ptr planError;
        // A failed plan is kept instead of thrown, so cold and archetype predictions still work.
        // Either the plan or the error is set, and lineagePayloadOfFolder rethrows the error
        // before it touches the plan.
        try {
            plan = std::make_shared<const LineageFeatureVector::Plan>(featureNames);
        } catch (...) {
            planError = std::current_exception();
        }
        lineageModel_.emplace(
            LineageModel{std::move(task), *contract, std::move(featureNames), std::move(plan), planError});
    }
    if (!archetypes.templateNames() || archetypes.templateNames()->empty()) {
        log_.warning([&] {
            return "Release " + releaseTag_ + " has no archetype template names — archetype facts will carry nil names";
        });
    }
}

std::string FolderPredictionPipeline::lineageAppsText(std::span<const LineageCandidateApp> candidates,
                                                      const std::set<std::string>& installedBundleIDs) {
    // std::string orders by unsigned bytes, which for UTF-8 is code-point order.
    std::set<std::string_view> candidateIDs;
    // The set drops duplicates and fixes the order, so the text, and with it the version, does not
    // depend on how the inventory lists its apps.
    for (const auto& candidate : candidates) {
        candidateIDs.insert(candidate.bundleID);
    }
    std::string text;
    // Candidates end with a newline and installed identifiers start with one, so the marker has
    // its own line even when a list is empty. Candidates b, a, b with a and c installed give the
    // lines a, b, #installed, a, c, without a final newline.
    for (const auto id : candidateIDs) {
        text.append(id).push_back('\n');
    }
    text.append("#installed");
    for (const auto& id : installedBundleIDs) {
        text.push_back('\n');
        text.append(id);
    }
    return text;
}

std::string FolderPredictionPipeline::lineageAppsVersion(const std::string& releaseTag,
                                                         std::span<const LineageCandidateApp> candidates,
                                                         const std::set<std::string>& installedBundleIDs) {
    // Eight digest bytes print as 16 hex digits, so tag r1 gives "r1+apps." and 16 digits.
    // Installing or removing an app changes the text and hence the version, which is what makes
    // existing lineage rows count as stale.
    return releaseTag + std::string(FolderPredictionModel::lineageAppsMarker) +
           Blake2b::hexDigest(lineageAppsText(candidates, installedBundleIDs), 8);
}

std::shared_ptr<const FolderPredictionPipeline::LineageApps> FolderPredictionPipeline::refreshLineageApps() {
    const auto inventory = installedApps_();
    auto apps = std::make_shared<LineageApps>();
    apps->candidates = LineageCandidateApp::candidates(inventory.candidates);
    apps->installedHashes.reserve(inventory.installedBundleIDs.size());
    for (const auto& id : inventory.installedBundleIDs) {
        apps->installedHashes.insert(LineageHashing::bundleHash(id));
    }
    apps->version = lineageAppsVersion(releaseTag_, inventory.candidates, inventory.installedBundleIDs);
    std::shared_ptr<const LineageApps> result = std::move(apps);
    // The inventory is read and hashed before the lock is taken, so the lock covers just the
    // pointer swap, and a failure above leaves the previous snapshot in place. Snapshots are const
    // and shared: an open pass keeps its own when a later refresh replaces the latest.
    std::lock_guard guard(passLock_);
    latestLineageApps_ = result;
    return result;
}

FolderPredictionPipeline::StalePass FolderPredictionPipeline::beginStalePass() {
    {
        // Test and set happen under one hold of the lock, so two callers cannot both open a pass.
        // The lock must be released before refreshLineageApps, which takes the same non-recursive
        // mutex.
        std::lock_guard guard(passLock_);
        if (isPassRunning_) {
            throw FolderPredictionPipelineError::overlappingStalePass();
        }
        isPassRunning_ = true;
    }
    std::shared_ptr<const LineageApps> apps;
    if (lineageModel_) {
        try {
            apps = refreshLineageApps();
        } catch (...) {
            // Without this, a failed inventory read would leave the flag set and each later
            // beginStalePass would throw.
            endStalePass();
            throw;
        }
        if (apps->candidates.empty()) {
            log_.warning(
                [] { return std::string("No installed apps to pair folders with — skipping lineage for this pass"); });
            // Clears the pass's pointer only; the empty snapshot remains the latest, which is why
            // predict checks for empty candidates itself. With no snapshot, chunks skip the
            // lineage query.
            apps.reset();
        }
    }
    return StalePass{now_(), std::move(apps), std::nullopt, false};
}

// A drained pass does not clear the flag by itself, so the caller has to call this after the last
// chunk and also when it stops early.
void FolderPredictionPipeline::endStalePass() {
    std::lock_guard guard(passLock_);
    isPassRunning_ = false;
}

std::string FolderPredictionPipeline::predictPayload(PredictionModel model, const AnchorFeatureInput& input,
                                                     Date now) const {
    if (model == PredictionModel::cold) {
        const auto features = ColdFeatureVector::build(input.record, input.bucketsObserved, coldFeatureNames_);
        return coldPayload(coldTask_->run(features).rawValue());
    }
    const auto features = ArchetypeFeatureVector::build(input.record, now, archetypeFeatureNames_);
    const auto named = archetypeTask_->run(features);
    const auto cluster = named.assignment().clusterID();
    const auto& distances = named.assignment().distances();
    // The cluster indexes the distances below, so it must lie inside them. With four distances, 0
    // to 3 pass and -1 or 4 throws; an empty list rejects every cluster.
    if (cluster < 0 || static_cast<std::size_t>(cluster) >= distances.size()) {
        throw FolderIntelligenceError::unexpectedModelOutput("distances");
    }
    return archetypePayload(named.archetypeName(), cluster, distances[static_cast<std::size_t>(cluster)]);
}

const std::string& FolderPredictionPipeline::cachedPayload(Caches& caches, PredictionModel model,
                                                           const AnchorFeatureInput& input, Date now) const {
    // The null error is a placeholder that both branches below replace before it can be read;
    // rethrowing a null exception_ptr would be undefined behaviour.
    auto [found, isNew] = caches.payloads.try_emplace({model, input.record.anchorPath()}, std::unexpected(nullptr));
    if (isNew) {
        try {
            found->second = predictPayload(model, input, now);
        } catch (...) {
            // Failures are cached like results, so a model that fails for an anchor is run once,
            // however many of its folders ask.
            found->second = std::unexpected(std::current_exception());
        }
    }
    if (!found->second) {
        std::rethrow_exception(found->second.error());
    }
    return *found->second;
}

std::optional<std::string> FolderPredictionPipeline::lineagePayloadOfFolder(const std::string& path, Date now,
                                                                            const LineageApps& apps) const {
    // Callers check that lineageModel_ is set before coming here, since it is dereferenced below
    // without a test.
    const auto input = index_->lineageFeatureInput(path, now);
    if (!input) {
        return std::nullopt;
    }
    const LineageFolderContext context(*input);
    if (lineageModel_->planError) {
        std::rethrow_exception(lineageModel_->planError);
    }
    std::vector<LineageModelInput> inputs;
    inputs.reserve(apps.candidates.size());
    // Input i belongs to candidate i. decideLineage pairs by position, so the order of the
    // candidates must be kept. The folder context is built once and reused for each app.
    for (const auto& candidate : apps.candidates) {
        inputs.emplace_back(LineageFeatureVector::build(context, candidate, lineageModel_->plan).toMap(),
                            context.anchorHash, candidate.bundleIDHash);
    }
    const auto outputs = lineageModel_->task.runBatch(inputs);
    // decideLineage would quietly cut to the shorter list, so a wrong number of outputs has to be
    // caught here.
    if (outputs.size() != inputs.size()) {
        throw FolderIntelligenceError::unexpectedModelOutput("owner_probability");
    }
    return lineagePayload(decideLineage(apps.candidates, outputs, apps.installedHashes, lineageModel_->contract));
}

FolderLineage FolderPredictionPipeline::decideLineage(std::span<const LineageCandidateApp> candidates,
                                                      std::span<const LineageModelOutput> outputs,
                                                      const std::unordered_set<std::string>& installedHashes,
                                                      const ModelReleaseMetadata::LineageDeviceContract& contract) {
    // Both an empty list and one without a partner end as unknown with score 0, which also makes
    // the reads of outputs[0] below valid.
    const std::size_t count = std::min(candidates.size(), outputs.size());
    if (count == 0) {
        return FolderLineage{FolderLineage::Label::unknown, std::nullopt, std::nullopt, 0};
    }
    std::size_t best = 0;
    // The comparison is strict, so the first of equal scores wins: 0.4, 0.9, 0.9 picks index 1.
    for (std::size_t index = 1; index < count; ++index) {
        // A NaN never compares greater, and nothing compares greater than a NaN best.
        if (outputs[index].ownerProbability() > outputs[best].ownerProbability()) {
            best = index;
        }
    }
    const double p = outputs[best].ownerProbability();
    // The prior is read from the first output, whichever candidate won above.
    const std::string& h = outputs[0].priorTop1BundleHash();
    const double s = outputs[0].priorTop1Score();
    // The threshold is inclusive, and a calibration fallback rules out the app label altogether.
    // With tauStrong 0.8, scores 0.3 and 0.9 make the second candidate the owner with score 0.9. A
    // NaN fails the test and falls through.
    if (!contract.calibrationFallback() && p >= contract.tauStrong()) {
        return FolderLineage{FolderLineage::Label::app, candidates[best].bundleID, std::nullopt, p};
    }
    if (!contract.rhoFallback() && !h.empty() && s >= contract.rho()) {
        // Has to come before the orphan result, or a sentinel that is not among the installed
        // hashes would be stored as the owner key of a removed app.
        if (h == contract.systemSentinel()) {
            return FolderLineage{FolderLineage::Label::system, std::nullopt, std::nullopt, s};
        }
        // The prior owner is still installed, so the folder is no orphan, yet the model was not
        // sure enough to name an app. The score is then p, not s: with tauStrong 0.8, rho 0.5, p
        // 0.6 and s 0.7 this gives unknown with 0.6, while a hash that is not installed gives
        // orphan with 0.7.
        if (installedHashes.contains(h)) {
            return FolderLineage{FolderLineage::Label::unknown, std::nullopt, std::nullopt, p};
        }
        return FolderLineage{FolderLineage::Label::orphan, std::nullopt, h, s};
    }
    return FolderLineage{FolderLineage::Label::unknown, std::nullopt, std::nullopt, p};
}

void FolderPredictionPipeline::runStalePassChunk(StalePass& pass, const std::function<bool()>& isCancelled) {
    // The three queries start from the same cursor but differ in version: cold and archetype rows
    // are compared with the release tag, lineage rows with the version of the pass's app snapshot.
    const auto cold = database_->foldersNeedingPrediction(std::string(FolderPredictionModel::cold), releaseTag_,
                                                          chunkLimit, pass.cursor);
    const auto archetype = database_->foldersNeedingPrediction(std::string(FolderPredictionModel::archetype),
                                                               releaseTag_, chunkLimit, pass.cursor);
    std::vector<FolderRecord> lineage;
    if (pass.lineageApps) {
        lineage = database_->foldersNeedingPrediction(std::string(FolderPredictionModel::lineage),
                                                      pass.lineageApps->version, chunkLimit, pass.cursor);
    }
    const auto entries = mergeStaleFolders(cold, archetype, lineage);
    if (entries.empty()) {
        pass.isDrained = true;
        return;
    }

    Caches caches;
    std::vector<FolderPredictionRecord> rows;
    rows.reserve(entries.size() * 3);
    for (const auto& entry : entries) {
        // Ends the loop only; rows already made are still saved below.
        if (isCancelled()) {
            break;
        }
        const FolderRecord& folder = *entry.folder;
        const std::string& path = folder.scan().path();
        if (entry.needsCold || entry.needsArchetype) {
            const AnchorFeatureInput* input = nullptr;
            bool failed = false;
            try {
                input = caches.anchorInput(*index_, folder, pass.now);
            } catch (...) {
                // A failed query and a folder without input both leave the pointer null; the flag
                // keeps the failure from also being logged as no longer indexed.
                failed = true;
                const auto error = std::current_exception();
                log_.error(
                    [&] { return "Skipping " + path + ": feature input failed: " + Platform::Core::describe(error); });
            }
            if (!failed && input == nullptr) {
                log_.info([&] { return "Skipping " + path + ": no longer indexed"; });
            }
            for (const bool isCold : {true, false}) {
                if (input == nullptr || !(isCold ? entry.needsCold : entry.needsArchetype)) {
                    continue;
                }
                // Each model has its own try, so a cold failure does not cost the folder its
                // archetype row.
                try {
                    const auto& payload = cachedPayload(
                        caches, isCold ? PredictionModel::cold : PredictionModel::archetype, *input, pass.now);
                    // The row carries the folder's own path although the payload belongs to the
                    // anchor: three folders sharing an anchor get three cold rows from one model
                    // run.
                    rows.emplace_back(path, std::string(modelID(isCold)), releaseTag_, payload, pass.now);
                } catch (...) {
                    const auto error = std::current_exception();
                    log_.error([&] {
                        return "Skipping " + std::string(modelID(isCold)) + " for " + path + ": " +
                               Platform::Core::describe(error);
                    });
                }
            }
        }
        // Independent of the anchor input above, so lineage is tried even when that input failed
        // or was absent.
        if (entry.isLineageStale && pass.lineageApps && lineageModel_) {
            try {
                if (auto payload = lineagePayloadOfFolder(path, pass.now, *pass.lineageApps)) {
                    rows.emplace_back(path, std::string(FolderPredictionModel::lineage), pass.lineageApps->version,
                                      std::move(*payload), pass.now);
                }
            } catch (...) {
                const auto error = std::current_exception();
                log_.error([&] {
                    return "Skipping " + std::string(FolderPredictionModel::lineage) + " for " + path + ": " +
                           Platform::Core::describe(error);
                });
            }
        }
    }
    // Saving comes before the cursor and the drained flag change, so after a failed save the same
    // chunk can be run again.
    if (!rows.empty()) {
        database_->savePredictions(rows);
    }

    const std::string* next = nullptr;
    for (const std::vector<FolderRecord>* list :
         std::initializer_list<const std::vector<FolderRecord>*>{&cold, &archetype, &lineage}) {
        // A shorter list has reached its end; only a full one can have more behind it. The cursor
        // takes the smallest last path of the full lists: if cold ends at /m and archetype at /f,
        // it becomes /f, because /m would skip archetype folders in between. This relies on the
        // queries returning paths in ascending order.
        if (static_cast<std::ptrdiff_t>(list->size()) >= chunkLimit) {
            const std::string& candidate = list->back().scan().path();
            if (next == nullptr || candidate < *next) {
                next = &candidate;
            }
        }
    }
    if (next == nullptr) {
        // Folders that failed do not hold the pass open; without a saved row they remain stale for
        // a later pass.
        pass.isDrained = true;
    } else {
        pass.cursor = *next;
    }
}

std::vector<FolderPredictionRecord>
FolderPredictionPipeline::predict(const std::vector<std::string>& paths,
                                  const IndexWorkExecutor::Cancellation& cancellation) {
    const Date now = now_();
    std::shared_ptr<const LineageApps> apps;
    {
        // Copies the pointer and lets go of the lock, so the work below runs on one snapshot and
        // refreshLineageApps can take the lock itself.
        std::lock_guard guard(passLock_);
        apps = latestLineageApps_;
    }
    Caches caches;
    std::vector<FolderPredictionRecord> rows;
    for (const auto& path : paths) {
        if (cancellation.isCancelled()) {
            break;
        }
        const auto folder = index_->folderFacts(path);
        if (!folder) {
            continue;
        }
        const AnchorFeatureInput* input = caches.anchorInput(*index_, *folder, now);
        // Skips lineage for the folder too, unlike a stale pass, where lineage does not need the
        // anchor input.
        if (input == nullptr) {
            continue;
        }
        for (const bool isCold : {true, false}) {
            // Errors are not caught here, so one failing folder ends the call before the save. A
            // path listed twice gets its rows twice, with these two payloads coming from the
            // cache.
            const auto& payload =
                cachedPayload(caches, isCold ? PredictionModel::cold : PredictionModel::archetype, *input, now);
            rows.emplace_back(path, std::string(modelID(isCold)), releaseTag_, payload, now);
        }
        if (lineageModel_) {
            // Runs at most once per call, and only when no snapshot has been taken before; an
            // existing one is used as it is, without reading the inventory again.
            if (!apps) {
                apps = refreshLineageApps();
            }
            if (!apps->candidates.empty()) {
                if (auto payload = lineagePayloadOfFolder(path, now, *apps)) {
                    rows.emplace_back(path, std::string(FolderPredictionModel::lineage), apps->version,
                                      std::move(*payload), now);
                }
            }
        }
    }
    if (!rows.empty()) {
        database_->savePredictions(rows);
    }
    return rows;
}

} // namespace CapabilityFront
