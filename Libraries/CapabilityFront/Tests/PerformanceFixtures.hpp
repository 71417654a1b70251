/*
 * Builds one fixed Mac for tests of the Performance tools. The task, login item and background
 * item lists feed a fake port through mac(), while usageMap() supplies live figures under the same
 * background item ids. Tests send calls through callPerformanceTool, then unwrap the payload with
 * listingOf or actionOf, or compare the whole response with stored files through
 * expectGoldenResponse. The listing time is a constant, and run and list ids come from counters,
 * so repeated runs yield the same text. Changing an id, path or number here can therefore change
 * expected output elsewhere.
 */
#pragma once

#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/GetPerformanceHandler.hpp>
#include <CapabilityFront/System/PerformanceActionHandler.hpp>
#include <CapabilityFront/Testing/FakeBackgroundItemUsagePort.hpp>
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A Mac's Performance lists, the handlers over them and the calls the tests make.
namespace PerformanceFixtures {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using Performance = ResultSchemaV2::Performance;
using Need = Performance::Need;
using NotApplicable = Performance::Task::NotApplicable;
using State = Performance::Item::State;
using Key = PerformanceTaskKey;
using Platform::Foundation::Date;

// A constant, not the current time, because expectGoldenResponse passes it into the response and a
// moving time could not match a stored file.
inline const Date listedAt = Date::fromTimeIntervalSince1970(1773481330);

// The " task" suffix makes the host's title differ from title(key), so a text that used the host's
// title by mistake would fail its test. Needs and missing default to empty lists, not to absent
// ones. The reason for not applying is the last parameter here but goes fourth into the
// constructor.
inline Performance::Task task(Key key, bool applies, bool recommended, std::optional<std::int64_t> estimate = {},
                              std::vector<Need> needs = {}, std::vector<Need> missing = {},
                              std::optional<NotApplicable> notApplicable = {}) {
    // The host's own title, which the texts never show.
    return Performance::Task(key, std::string(title(key)) + " task", applies, notApplicable, recommended, estimate,
                             std::move(needs), std::move(missing));
}

/// Every task: five that apply (two recommended), three that do not, one of them recommended all the same.
inline std::vector<Performance::Task> eightTasks() {
    // The entries cover distinct cases: an estimate of 0 is a known figure and differs from no
    // estimate, the first task needs the helper and has it, the second needs it and lacks it, and
    // the last does not apply yet gives no reason.
    return {
        task(Key::flushDNSCache, true, true, std::nullopt, {Need::helper}),
        task(Key::freeUpPurgeableSpace, true, true, 18'530'897'920, {Need::helper}, {Need::helper}),
        task(Key::reindexSpotlight, true, false, 0),
        task(Key::repairDiskPermissions, true, false),
        task(Key::speedUpMail, true, false, std::nullopt, {Need::fullDiskAccess}, {Need::fullDiskAccess}),
        task(Key::freeUpRAM, false, true, std::nullopt, {}, {}, NotApplicable::intelOnly),
        task(Key::runPeriodicScripts, false, false, std::nullopt, {}, {}, NotApplicable::removedInMacOS14),
        task(Key::thinLocalSnapshots, false, false),
    };
}

// The optional texts stay absent unless given, which is not the same as present but empty. Fields
// without a parameter here, such as argumentCount, keep their defaults.
inline PerformanceItem item(std::string id, std::string name, std::optional<std::string> identifier,
                            std::optional<std::string> bundleID, std::string path,
                            std::optional<std::string> programPath = {}, bool needsHelper = false) {
    return PerformanceItem{.id = std::move(id),
                           .name = std::move(name),
                           .identifier = std::move(identifier),
                           .bundleID = std::move(bundleID),
                           .path = std::move(path),
                           .programPath = std::move(programPath),
                           .needsHelper = needsHelper};
}

inline std::vector<PerformanceItem> loginItems() {
    // The last entry has neither identifier nor bundle ID, carries double quotes in its name and
    // is the one that needs the helper. The middle two lack only the identifier.
    return {
        item("login.dropbox", "Dropbox", "com.dropbox.client", "com.getdropbox.dropbox",
             "/Applications/Dropbox.app/Contents/Library/LoginItems/DropboxLoginHelper.app"),
        item("login.slack", "Slack", std::nullopt, "com.tinyspeck.slackmacgap", "/Applications/Slack.app"),
        item("login.zoom", "zoom.us", std::nullopt, "us.zoom.xos", "/Applications/zoom.us.app"),
        item("login.notes", "Notes \"Helper\"", std::nullopt, std::nullopt,
             "/Library/Application Support/Notes/Helper.app", std::nullopt, true),
    };
}

inline std::vector<PerformanceItem> backgroundItems() {
    // Compared with the app record below, the first entry shares its name but lies outside its
    // bundle, the second has only its program inside the bundle, and the third is unrelated. The
    // last lies in a folder that merely begins with the same characters: a bare prefix test on
    // "/Applications/Dropbox.app" would also accept "/Applications/Dropbox.app2/...", and only a
    // comparison that ends at a folder boundary tells them apart.
    return {
        item("background.dropbox", "DropboxUpdater", "com.dropbox.DropboxUpdater.wake", std::nullopt,
             "/Library/LaunchAgents/com.dropbox.DropboxUpdater.wake.plist",
             "/Library/Dropbox/DropboxUpdater.app/Contents/MacOS/DropboxUpdater"),
        item("background.sync", "Sync Agent", "com.example.sync", std::nullopt,
             "/Library/LaunchAgents/com.example.sync.plist", "/Applications/Dropbox.app/Contents/MacOS/SyncAgent"),
        item("background.adobe", "Adobe Updater", "com.adobe.ARMDCHelper", std::nullopt,
             "/Library/LaunchDaemons/com.adobe.ARMDC.SMJobBlessHelper.plist",
             "/Library/PrivilegedHelperTools/com.adobe.ARMDC.SMJobBlessHelper", true),
        item("background.lookalike", "Updater", "com.example.updater", std::nullopt,
             "/Applications/Dropbox.app2/Contents/Library/LaunchAgents/updater.plist"),
    };
}

inline const PerformanceApp dropbox{"Dropbox", "Dropbox", "com.getdropbox.dropbox", "/Applications/Dropbox.app"};

/// Live figures: the updater runs (its label is its identifier), the sync agent has stopped (a process the host
/// still reported, a label of its own), Adobe's figures are all non-finite.
inline BackgroundItemUsagePort::UsageMap usageMap() {
    // The keys must equal the ids in backgroundItems(). "background.lookalike" has no entry, so it
    // stands for an item without live figures. The memory figures present add up to 52,000,000 +
    // 8,000,000 = 60,000,000 bytes.
    BackgroundItemUsagePort::UsageMap map;
    map["background.dropbox"] = BackgroundItemUsage{
        .state = State::running,
        .label = "com.dropbox.DropboxUpdater.wake",
        .usage = Performance::Usage{.cpuPercent = 0.4, .memoryBytes = 52'000'000, .energyImpact = 1.5},
        .process = Performance::Process{.pid = 811, .user = "mara", .childCount = 0},
        .launch = Performance::Launch{.program = "/Library/Dropbox/DropboxUpdater", .argumentCount = 1}};
    map["background.sync"] =
        BackgroundItemUsage{.state = State::notRunning,
                            .label = "com.example.sync.agent",
                            .usage = Performance::Usage{.memoryBytes = 8'000'000, .diskBytes = 4096},
                            .process = Performance::Process{.pid = 12, .childCount = 0}};
    // JSON has no form for NaN or infinity, so these values cannot be written out as numbers. NaN
    // also differs from itself, which makes an equality check on this entry fail even against its
    // own copy.
    map["background.adobe"] =
        BackgroundItemUsage{.state = State::notLoaded,
                            .usage = Performance::Usage{.cpuPercent = std::numeric_limits<double>::quiet_NaN(),
                                                        .energyImpact = std::numeric_limits<double>::infinity()}};
    return map;
}

/// The Mac above with its app lookup for "Dropbox".
inline std::shared_ptr<FakePerformancePort> mac() {
    // Each call makes a new port with its own log and scripted outcomes, so tests do not affect
    // one another. The port is built without options, so removals leave its lists unchanged.
    auto port = std::make_shared<FakePerformancePort>(eightTasks(), loginItems(), backgroundItems());
    port->addApp("Dropbox", dropbox);
    return port;
}

inline const CleanupHostProfile& performanceChatProfile() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const auto profile = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames{}, nullptr, std::nullopt,
                                                              SizeFormat::sizeText, nullptr);
    return profile;
}

/// "run-1", "run-2", ...
inline std::shared_ptr<RunLedger> countingLedger() {
    // The counter is shared, so copies of the function continue one sequence instead of each
    // starting again. A new ledger starts at "run-1".
    auto counter = std::make_shared<int>(0);
    return std::make_shared<RunLedger>([counter] { return "run-" + std::to_string(++*counter); });
}

/// "perf-1", "perf-2", ... counted in `made`.
inline std::function<std::string()> listIDs(std::shared_ptr<int> made) {
    // The caller keeps its own hold on the counter and can read how many ids were made. The
    // increment comes first: starting from 0 gives "perf-1", starting from 6 gives "perf-7".
    return [made] { return "perf-" + std::to_string(++*made); };
}

/// A JSON list of texts.
inline CapabilityJSON texts(std::vector<std::string> values) {
    Platform::Foundation::JSONArray array;
    for (auto& value : values) {
        array.push_back(CapabilityJSON(std::move(value)));
    }
    return CapabilityJSON(std::move(array));
}

inline CapabilityResult callPerformanceTool(const CapabilityHandling& handler, CapabilityArgumentMap arguments,
                                            const CapabilityHandling::Progress& progress = nullptr) {
    // Build the invocation before the call below, which moves the map away; a map read after that
    // move has no dependable content.
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), arguments,
                                          CapabilityCaller::rSkill};
    return handler.handle(invocation, CapabilityArgumentsAccess::make(std::move(arguments)), progress);
}

// For a result whose payload is a listing. std::get throws std::bad_variant_access on another kind
// of payload, which fails the test. Keep the result alive while the reference is in use.
inline const PerformanceToolOutput& listingOf(const CapabilityResult& result) {
    return std::get<PerformanceToolOutput>(result.payload()->value());
}

inline const PerformanceActionToolOutput& actionOf(const CapabilityResult& result) {
    return std::get<PerformanceActionToolOutput>(result.payload()->value());
}

/// The skill host's response as a golden pair: its text, and its document in sorted, indented JSON.
inline void expectGoldenResponse(const std::string& name, const CapabilityResult& result) {
    const CapabilityResponse response(result, CapabilityHost::rSkill, listedAt);
    const auto text = response.text();
    const auto document = CleanupFixtures::handlerEncoder(true).encode(response.structured());
    // Both checks are EXPECT, so a text mismatch does not hide one in the document. The name tells
    // which pair failed.
    EXPECT_EQ(text, CleanupFixtures::golden(name + ".txt", text)) << name;
    EXPECT_EQ(document, CleanupFixtures::golden(name + ".json", document)) << name;
}

} // namespace PerformanceFixtures
