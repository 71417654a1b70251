/*
 * Gives tests of the folder service a reporter that records its calls, a journal and a file system
 * with nothing in them, and a small model bundle on disk. Calls may reach the reporter from other
 * threads while the test counts them or blocks until an expected line arrives. The journal can be
 * switched to failing in the middle of a test.
 */
#pragma once

#include "FolderPredictionTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/journal/FSEventsJournalReading.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceReporterType.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace CapabilityFront::Testing {

/// Every reporter call as a line of text, with a wait for the one a test expects.
class RecordingReporter final : public FolderIntelligenceReporterType {
public:
    // Lines begin with the kind of call and the step, so a test can match them by prefix. The
    // outcome's details are not recorded.
    void indexStepDidFinish(IndexingOrchestrator::Step step, const IndexStepOutcome&) override {
        add("finished " + std::string(Platform::Foundation::rawValue(step)));
    }
    void indexStepDidFail(IndexingOrchestrator::Step step, std::exception_ptr error) override {
        // The error text comes last, so the prefix "failed " plus a step finds the call whatever
        // the error says.
        add("failed " + std::string(Platform::Foundation::rawValue(step)) + ": " + Platform::Core::describe(error));
    }
    void predictionModelsUnavailable(std::exception_ptr error) override {
        add("models unavailable: " + Platform::Core::describe(error));
    }
    void indexHealthDidUpdate(const FolderIndexHealth&) override { add("health"); }
    void enablingStartDidFinish(StartOutcome outcome) override {
        add(outcome ? std::string("enabled start succeeded")
                    : "enabled start failed: " + Platform::Core::describe(outcome.error()));
    }

    // Returns a copy made under the lock, so the caller can go through it while more calls arrive.
    [[nodiscard]] std::vector<std::string> calls() const {
        std::lock_guard guard(lock_);
        return calls_;
    }
    // Counts by prefix: "finished" covers every step, and a longer prefix narrows it to one.
    [[nodiscard]] std::size_t count(std::string_view prefix) const {
        std::lock_guard guard(lock_);
        return static_cast<std::size_t>(
            std::ranges::count_if(calls_, [&](const std::string& call) { return call.starts_with(prefix); }));
    }
    /// Waits (at most a minute, so a fault fails the test instead of hanging it) for `n` calls beginning so.
    bool waitFor(std::string_view prefix, std::size_t n = 1) const {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::minutes(1), [&] {
            // Repeats the counting because the lock is held here: count() would lock the same
            // mutex a second time, which a std::mutex does not allow.
            return static_cast<std::size_t>(std::ranges::count_if(
                       calls_, [&](const std::string& call) { return call.starts_with(prefix); })) >= n;
        });
    }

private:
    void add(std::string call) {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
        // Wakes all waiters, since several may be waiting for different prefixes and the one woken
        // alone might not be the one served.
        changed_.notify_all();
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<std::string> calls_;
};

/// A journal with no events that fails every call once told to.
class FakeJournal final : public FSEventsJournalReading {
public:
    std::uint64_t currentEventID() override {
        check();
        return 1;
    }
    std::string volumeUUID(const std::string&) override {
        check();
        return "VOLUME";
    }
    // Never calls the handler and gives back the starting ID, so a replay from 40 ends at 40 with
    // nothing to apply.
    std::uint64_t replayEvents(const std::vector<std::string>&, std::uint64_t since, const RecordHandler&) override {
        check();
        return since;
    }

    // Atomic because a test may set it while another thread is inside a journal call.
    std::atomic<bool> failing = false;

private:
    // Runs first in each call, so a failing journal throws before it hands back a value.
    void check() const {
        if (failing) {
            throw std::runtime_error("journal unreadable");
        }
    }
};

/// A file system in which every folder is empty.
class EmptyFileSystem final : public FolderFileSystem {
public:
    // True for any path, including ones that do not exist, so a service can be given invented
    // folders.
    bool isDirectory(const std::string&) const override { return true; }
    bool isReadable(const std::string&) const override { return true; }
    // Returning without a visit is what makes a folder empty; it is not an error.
    void listDirectory(const std::string&, const EntryVisitor&) const override {}
    FolderAttributes attributes(const std::string&) const override { return {}; }
    bool hasVanished(const std::string&) const override { return false; }
};

/// Writes the toy release and its three models as a model bundle at `folder`.
inline void writeToyModelBundle(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "release_metadata.json") << R"({"tag": "toy-3", "models": {
  "cold": {"feature_names": ["file_count", "total_size_bytes"], "sha256": "00", "feature_construction":
    {"bucket_seconds": 21600, "bands": [], "regularity_windows_seconds": [], "retention_days": 91}},
  "archetypes": {"feature_names": ["events_history_log1p", "n_files_unique_log1p", "writes_ratio", "unlinks_ratio"],
    "sha256": "01", "feature_construction": {"bucket_seconds": 21600, "bands": [], "regularity_windows_seconds": [],
    "retention_days": 91}, "metrics": {"template_matches": [{"name": "idle"}, {"name": "busy"}, {"name": "bulk"}]}},
  "lineage": {"feature_names": ["anchor_depth", "events_last_7d"], "sha256": "02", "feature_construction":
    {"bucket_seconds": 21600, "bands": [], "regularity_windows_seconds": [], "retention_days": 91},
    "device_contract": {"inputs": ["anchor_hash", "anchor_depth", "bundle_id_hash", "events_last_7d"],
      "tau_strong": 0.8, "rho": 0.6, "calibration_fallback": false, "rho_fallback": false,
      "hashing": {"system_sentinel": "__system__"}}}}})";
    // Two weights for two inputs, as many as the feature names listed for "cold". Each stream is a
    // temporary, so its file is complete and closed at the end of the statement.
    std::ofstream(folder / "cold.mlmodel")
        << R"({"kind": "linear", "inputs": ["feature_0", "feature_1"], "weights": [0.001, 0.0], "bias": 1.0})";
    std::ofstream(folder / "archetypes.mlmodel")
        << R"({"kind": "nearest_centroid", "centroids": [[0, 0, 0, 0], [1, 1, 1, 1], [5, 5, 5, 5]], "cluster_id": false})";
    std::ofstream(folder / "lineage.mlmodel")
        << R"({"kind": "owner_scorer", "inputs": ["anchor_depth", "events_last_7d"], "weights": [1.0, 0.0], "bias": -4.0})";
}

} // namespace CapabilityFront::Testing
