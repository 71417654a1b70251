/*
 * Provides the shared ground for chat handler tests: a small tree to scan, a chat profile, helpers
 * that build arguments and unpack results, and a port that stands between handler and engine. A
 * test stores the tree in a fake engine, wraps the engine in the recording port, runs a handler
 * through call, then inspects the result and the recorded arguments. The port passes requests on
 * to the engine and shares one mutex among its lists, so calls may arrive from several threads.
 * Functions and constants are inline so that several test sources can include the header.
 */
#pragma once

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>
#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>

#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What the chat handler tests share: a chat profile, a call helper, argument builders and a port that records the
// arguments each call reached the engine with.
namespace ChatHandlerFixtures {

using namespace CapabilityFront;

/// Two junk rows with a ticked leaf each and an unticked Trash row: the tree the chat handler tests scan.
inline FakeCleaningEngine::Tree junkAndTrashTree() {
    using C = AgentAbilitiesCore::CleanupTreeCategory;
    // The chain depends on its order: a row joins the category named before it, and a leaf joins
    // the row before it. The sizes give 500 for caches, 50 for logs and 1000 for trash; the ticked
    // leaves add up to 300 + 50 = 350.
    return FakeCleaningEngine::TreeBuilder(AgentAbilitiesCore::CleanupTreeKind::junk)
        .category(C::systemJunk, "System Junk")
        .row("caches", "User Cache Files", {.iconKey = "user_cache_files"})
        .leaf("caches/a", 300, true)
        .leaf("caches/b", 200)
        .row("logs", "User Log Files", {.iconKey = "user_log_files"})
        .leaf("logs/a", 50, true)
        .category(C::trashBins, "Trash Bins")
        .row("trash", "Trash", {.iconKey = "trash"})
        .leaf("trash/a", 1000)
        .build();
}

using AgentAbilitiesCore::CapabilityArgumentMap;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::CapabilityResult;
using AgentAbilitiesCore::CleanupToolOutput;
using Platform::Foundation::Date;
using Engine = FakeCleaningEngine;
using Op = Engine::Operation;

// Writes the plain byte count, such as "300 B", so expected texts do not depend on rounding, units
// or locale.
inline const AgentAbilitiesCore::SizeFormat chatSizes([](std::int64_t bytes) { return std::to_string(bytes) + " B"; });

inline Date at(double seconds) {
    return Date::fromTimeIntervalSince1970(seconds);
}

/// The chat's profile; Full Disk Access is missing unless `granted`, and absent when `access` is false.
inline CleanupHostProfile chatProfile(bool access = true, bool granted = true,
                                      std::shared_ptr<FolderSearch> folderSearch = nullptr,
                                      std::shared_ptr<CleanupConfirmationPort> card = nullptr) {
    // Stays empty when access is false, and granted then has no effect.
    std::optional<CleanupHostProfile::FullDiskAccess> fullDiskAccess;
    if (access) {
        // The flag is captured by value because the profile keeps the function after this call has
        // returned.
        fullDiskAccess = CleanupHostProfile::FullDiskAccess{"Sparrowick", [granted] { return granted; }};
    }
    return CleanupHostProfile::inAppChat(std::move(card), AgentAbilitiesCore::CleanupToolNames{"ruvo_"}, nullptr,
                                         std::move(fullDiskAccess), chatSizes, std::move(folderSearch));
}

// Runs a handler the way the in-app assistant would, with a new random invocation ID each time, so
// tests should not compare that ID.
inline CapabilityResult call(const CapabilityHandling& handler, CapabilityArgumentMap arguments,
                             const CapabilityHandling::Progress& progress = {}) {
    // The invocation takes a copy of the arguments. It has to be made before the next statement,
    // which moves them away.
    const AgentAbilitiesCore::CapabilityInvocation invocation{Platform::Foundation::UUID::random(), handler.id(),
                                                              arguments,
                                                              AgentAbilitiesCore::CapabilityCaller::inAppAssistant};
    return handler.handle(invocation, AgentAbilitiesCore::CapabilityArgumentsAccess::make(std::move(arguments)),
                          progress);
}

/// The failure's message, or "success".
inline std::string message(const CapabilityResult& result) {
    return result.failure() ? result.failure()->message() : "success";
}

// Returns a reference into the result, so the result must be kept in a variable for as long as the
// output is used.
inline const CleanupToolOutput& output(const CapabilityResult& result) {
    const auto* payload = result.payload();
    // A missing payload and a payload of another type both end as null here and are reported in
    // the same way.
    const auto* cleanup = payload ? std::get_if<CleanupToolOutput>(&payload->value()) : nullptr;
    if (cleanup == nullptr) {
        // Throwing ends the test at once and shows the cause: a failed call adds its failure
        // message, while a success with another kind of payload reads "no cleanup output:
        // success".
        throw std::runtime_error("no cleanup output: " + message(result));
    }
    return *cleanup;
}

// An empty list gives an empty JSON array, not null.
inline CapabilityJSON strings(const std::vector<std::string>& values) {
    Platform::Foundation::JSONArray array;
    for (const auto& value : values) {
        array.emplace_back(value);
    }
    return CapabilityJSON(std::move(array));
}

// Takes the members by value so that their JSON can be moved out instead of copied.
inline CapabilityJSON object(std::vector<std::pair<std::string, CapabilityJSON>> members) {
    Platform::Foundation::JSONObject json;
    for (auto& [key, value] : members) {
        // When a key is repeated the later member wins: "a" with 1 and then "a" with 2 leaves 2.
        json.insertOrAssign(key, std::move(value));
    }
    return CapabilityJSON(std::move(json));
}

/// Forwards to a fake engine and keeps the arguments of the calls whose arguments the handlers choose.
class RecordingPort final : public CleanupTreePort {
public:
    using CleanupTreePort::clean;
    using CleanupTreePort::level;
    using CleanupTreePort::scan;

    // Recorded only for the scan overload that takes settings. Unlike the other call records it
    // has no equality, so tests compare its fields one by one.
    struct ScanCall {
        Categories categories;
        CleanupTreeItems items;
        CleanupTreeFilters filters;
        CleanupScanSettings settings;
    };
    // The position in the list is the call number that a ReportEdit receives.
    struct ReportCall {
        std::string scanID;
        std::optional<CleanupTreeFilter> filter;
        AgentAbilitiesCore::CleanupTreeView view;
        friend bool operator==(const ReportCall&, const ReportCall&) = default;
    };
    struct LevelCall {
        std::string scanID;
        std::optional<std::string> nodeID;
        CleanupLevelReading reading;
        friend bool operator==(const LevelCall&, const LevelCall&) = default;
    };
    // Both clean overloads end up in this one form, so a test need not know which of them the
    // handler used.
    struct CleanCall {
        std::string scanID;
        std::string expectedVersion;
        bool acceptsUserConfirmedGroups;
        friend bool operator==(const CleanCall&, const CleanCall&) = default;
    };

    /// Changes the engine's report of the given call (counted from 0) before it is answered.
    using ReportEdit = std::function<void(std::size_t call, CleanupScanReport& report)>;

    // The engine must not be null, since the methods dereference it without a check. Without an
    // edit the reports pass through unchanged.
    explicit RecordingPort(std::shared_ptr<FakeCleaningEngine> engine, ReportEdit edit = nullptr)
        : engine_(std::move(engine)), edit_(std::move(edit)) {}

    [[nodiscard]] FakeCleaningEngine& engine() { return *engine_; }
    // These readers return copies taken under the lock. A list fetched earlier does not grow with
    // later calls, so fetch it again after acting.
    [[nodiscard]] std::vector<ScanCall> scans() const { return locked(scans_); }
    [[nodiscard]] std::vector<ReportCall> reports() const { return locked(reports_); }
    [[nodiscard]] std::vector<LevelCall> levels() const { return locked(levels_); }
    [[nodiscard]] std::vector<std::pair<std::string, CleanupSelectionChange>> changes() const {
        return locked(changes_);
    }
    [[nodiscard]] std::vector<CleanCall> cleans() const { return locked(cleans_); }

    // Forwarded without a record; a handler that scans through this overload leaves scans() empty.
    Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                 const CleanupTreeFilters& filters, const ProgressSink& progress) override {
        return engine_->scan(categories, items, filters, progress);
    }
    Result<CleanupTreeScan> scan(const Categories& categories, CleanupTreeItems items,
                                 const CleanupTreeFilters& filters, const CleanupScanSettings& settings,
                                 const ProgressSink& progress) override {
        // Recorded before the engine is asked, so calls that the engine then refuses are in the
        // list as well.
        keep(scans_, ScanCall{categories, items, filters, settings});
        return engine_->scan(categories, items, filters, settings, progress);
    }
    // This plain reading is not recorded; only the overload with a CleanupLevelReading adds to
    // levels().
    Result<CleanupTreeLevel> level(const std::string& scanID, const std::optional<std::string>& nodeID) override {
        return engine_->level(scanID, nodeID);
    }
    Result<CleanupTreeScan> select(const std::string& scanID, const std::vector<std::string>& select,
                                   const std::vector<std::string>& deselect) override {
        return engine_->select(scanID, select, deselect);
    }
    Result<CleanupTreeScan> selectRecommended(const std::string& scanID) override {
        return engine_->selectRecommended(scanID);
    }
    Result<CleanupTreeScan> scan(const std::string& scanID) override { return engine_->scan(scanID); }
    Result<CleanupTreeSelection> selection(const std::string& scanID) override { return engine_->selection(scanID); }
    std::vector<std::string> openApps(const std::string& scanID) override { return engine_->openApps(scanID); }
    bool hasExpired(const std::string& scanID) override { return engine_->hasExpired(scanID); }
    bool wasLetGo(const std::string& scanID) override { return engine_->wasLetGo(scanID); }
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string& expectedVersion,
                                         const ProgressSink& progress) override {
        // This overload has no flag for user-confirmed groups, so the record says false.
        keep(cleans_, CleanCall{scanID, expectedVersion, false});
        return engine_->clean(scanID, expectedVersion, progress);
    }
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string& expectedVersion,
                                         bool acceptsUserConfirmedGroups, const ProgressSink& progress) override {
        keep(cleans_, CleanCall{scanID, expectedVersion, acceptsUserConfirmedGroups});
        return engine_->clean(scanID, expectedVersion, acceptsUserConfirmedGroups, progress);
    }
    Result<CleanupTreeMoveResult> move(const std::string& scanID, const std::vector<std::string>& nodeIDs,
                                       CleanupTreeMoveDestination destination) override {
        return engine_->move(scanID, nodeIDs, destination);
    }
    Result<CleanupScanReport> scanReport(const std::string& scanID, const std::optional<CleanupTreeFilter>& filter,
                                         AgentAbilitiesCore::CleanupTreeView view) override {
        // The call number is the list's size before the new entry goes in, so the first call gets
        // 0 and the third gets 2. Reading the size and adding the entry happen under one lock;
        // with two locks, two threads could get the same number, which is why keep() is not used
        // here.
        std::size_t call = 0;
        {
            const std::scoped_lock lock(mutex_);
            call = reports_.size();
            reports_.push_back(ReportCall{scanID, filter, view});
        }
        // The lock is already released, so an edit may call reports() or other readers of this
        // port; std::mutex cannot be locked twice by one thread.
        auto report = engine_->scanReport(scanID, filter, view);
        // A failed report is returned as it is, yet it has used up a call number, so an edit
        // waiting for call 1 is skipped if that call fails.
        if (report && edit_) {
            edit_(call, *report);
        }
        return report;
    }
    std::vector<CleanupStoredScan> storedScans() override { return engine_->storedScans(); }
    Result<CleanupSelectionReport> changeSelection(const std::string& scanID,
                                                   const CleanupSelectionChange& change) override {
        keep(changes_, std::pair{scanID, change});
        return engine_->changeSelection(scanID, change);
    }
    Result<CleanupLevelReport> level(const std::string& scanID, const std::optional<std::string>& nodeID,
                                     const CleanupLevelReading& reading) override {
        keep(levels_, LevelCall{scanID, nodeID, reading});
        return engine_->level(scanID, nodeID, reading);
    }
    std::string moduleTitle(const std::string& outcomeTitle) override { return engine_->moduleTitle(outcomeTitle); }

private:
    // T is deduced from both arguments, so the value must have exactly the element type of the
    // list. It is taken by value and moved in, which keeps copying out of the locked section.
    template <typename T> void keep(std::vector<T>& list, T value) {
        const std::scoped_lock lock(mutex_);
        list.push_back(std::move(value));
    }
    template <typename T> std::vector<T> locked(const std::vector<T>& list) const {
        // Held until the returned copy is complete, so no other thread can add to the list halfway
        // through.
        const std::scoped_lock lock(mutex_);
        return list;
    }

    std::shared_ptr<FakeCleaningEngine> engine_;
    // Const, so it can be read without the lock. The function itself also runs unlocked, and an
    // edit with state of its own has to guard that state if reports are asked for in parallel.
    const ReportEdit edit_;
    // Mutable because the const readers lock it too.
    mutable std::mutex mutex_;
    std::vector<ScanCall> scans_;
    std::vector<ReportCall> reports_;
    std::vector<LevelCall> levels_;
    std::vector<std::pair<std::string, CleanupSelectionChange>> changes_;
    std::vector<CleanCall> cleans_;
};

} // namespace ChatHandlerFixtures
