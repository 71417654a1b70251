/*
 * Checks which handlers CleanupHandlerSet::make builds for a host profile and in what order, then
 * what a set remembers between calls. The first test compares the handlers' ids with fixed lists.
 * The second runs handlers against a fake engine: a scan goes through one set, then a clean goes
 * through each of two sets, and the last line of the clean's outline shows which next cleanup is
 * offered. Handlers are picked by position, so the second test relies on the order that the first
 * one pins.
 */
#include "CleanupTreeAliases.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSet.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>
#include <CapabilityFront/Testing/InMemorySystemPorts.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using CleanupFixtures::C;
using Offer = CleanUpTool::AfterCleanOffer;

const CapabilityInvocation invocation{
    Platform::Foundation::UUID(), CapabilityID::cleanUp, {}, CapabilityCaller::rSkill};

// Copies the members of a parsed JSON object into the argument map, so a test can write a call's
// arguments as text. The text must be an object at its top level; "{}" gives an empty map. The
// parsed value sits in a named variable so that it lives through the loop reading from it.
CapabilityArguments arguments(const std::string& json) {
    CapabilityArgumentMap map;
    const auto read = Platform::Foundation::JSONReader::read(json);
    for (const auto& [key, value] : *read.objectValue()) {
        map.emplace(key, value);
    }
    return CapabilityArgumentsAccess::make(std::move(map));
}

// Only the response differs between two profiles made here, so a difference in the handlers built
// from them can come from nothing else.
CleanupHostProfile profile(CapabilityHost response) {
    return CleanupHostProfile(response, CleanupToolNames::bare, CleanupHostProfile::Confirmation::hostAsks(),
                              std::nullopt, 8192, SizeFormat::sizeText, true, nullptr, std::nullopt, std::nullopt,
                              nullptr);
}

std::vector<std::string> ids(const std::vector<std::shared_ptr<const CapabilityHandling>>& handlers) {
    std::vector<std::string> ids;
    for (const auto& handler : handlers) {
        ids.push_back(handler->id().rawValue());
    }
    return ids;
}

// The order is part of the expectation, since vectors compare element by element. The offer test
// also leans on it: index 1 is scan_app_leftovers and the last entry is clean_up.
const std::vector<std::string> skillIDs{
    "scan_junk",       "scan_app_leftovers",   "scan_apps_32bit", "scan_applications", "scan_app_updates",
    "scan_duplicates", "scan_purgeable_space", "browse_scan",     "select_items",      "clean_up"};

TEST(CleanupHandlerSetTests, EachHostGetsItsHandlersInOrder) {
    const auto engine = std::make_shared<FakeCleaningEngine>();
    const auto ledger = std::make_shared<CleanupScanLedger>([](std::string) {}, [](std::string) {});
    const auto chat = CleanupHostProfile::inAppChat(nullptr, CleanupToolNames::bare, nullptr, std::nullopt,
                                                    SizeFormat::sizeText, nullptr);
    EXPECT_EQ(ids(CleanupHandlerSet::make(engine, chat, ledger, nullptr, nullptr)),
              (std::vector<std::string>{"scan_cleanup", "scan_applications", "scan_heap_view", "scan_span_view",
                                        "scan_performance", "browse_scan", "select_items", "clean_up"}));
    EXPECT_EQ(ids(CleanupHandlerSet::make(engine, CleanupHostProfile::rSkill(), nullptr, nullptr, nullptr)), skillIDs);
    const auto in = CapabilityHost::inAppChat;
    // Each host here is the in-app chat with one flag flipped. A single differing flag is enough
    // to get the skill's list, so the chat's list needs a match on all four.
    for (const auto& response :
         {CapabilityHost{!in.textIncludesJSON, in.errorCodeInText, in.publishesFilePaths, in.rulesInSkills},
          CapabilityHost{in.textIncludesJSON, !in.errorCodeInText, in.publishesFilePaths, in.rulesInSkills},
          CapabilityHost{in.textIncludesJSON, in.errorCodeInText, !in.publishesFilePaths, in.rulesInSkills},
          CapabilityHost{in.textIncludesJSON, in.errorCodeInText, in.publishesFilePaths, !in.rulesInSkills}}) {
        EXPECT_EQ(ids(CleanupHandlerSet::make(engine, profile(response), ledger, nullptr, nullptr)), skillIDs);
    }
}

// Holds the four categories that make up a whole junk scan, though just one has a row. The empty
// ones matter: without them the scan would cover part of the junk tree. The 1000-byte leaf is
// ticked, so the clean has something to remove.
FakeCleaningEngine::Tree wholeJunk() {
    return FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
        .category(C::systemJunk, "System Junk")
        .row("caches", "User Caches", {.iconKey = "user_cache_files"})
        .leaf("c1", 1000, true)
        .category(C::aiClutter, "AI Clutter")
        .category(C::mailAttachments, "Mail Attachments")
        .category(C::trashBins, "Trash")
        .build();
}

/// The next-cleanup line of a clean of the whole junk cleanup through `handlers`.
std::string nextLine(const std::vector<std::shared_ptr<const CapabilityHandling>>& handlers,
                     FakeCleaningEngine& engine) {
    // The version is read after the scan is stored and sent along with its id, so the clean names
    // the selection as it stands now.
    const auto scanID = engine.storeScan(wholeJunk());
    const auto version = engine.selection(scanID)->version;
    const auto result = handlers.back()->handle(
        invocation, arguments(R"({"scan_id":")" + scanID + R"(","selection_version":")" + version + R"("})"), nullptr);
    const auto& outline = *std::get<CleanupToolOutput>(result.payload()->value()).outline;
    // Without a line break rfind gives npos, and npos + 1 wraps to 0, so a one-line outline comes
    // back whole. "a\nb" gives "b".
    return outline.substr(outline.rfind('\n') + 1);
}

// Both sets share one engine, so a history kept there would show up in both. The first set has
// scanned leftovers and is offered duplicates next; the second, used last, is still offered
// leftovers and installers.
TEST(CleanupHandlerSetTests, EachSkillSetHasItsOwnOfferHistory) {
    const auto engine = std::make_shared<FakeCleaningEngine>();
    engine->addTree(FakeCleaningEngine::TreeBuilder(CleanupTreeKind::applications)
                        .category(C::appLeftovers, "App Leftovers")
                        .row("figma", "Figma")
                        .leaf("f1", 50, true)
                        .build());
    const auto first = CleanupHandlerSet::make(engine, CleanupHostProfile::rSkill(), nullptr, nullptr, nullptr);
    const auto second = CleanupHandlerSet::make(engine, CleanupHostProfile::rSkill(), nullptr, nullptr, nullptr);
    // Index 1 is the leftovers scan. It has to succeed before the cleans run, because the first
    // set's expected offer depends on it; hence an assertion that stops the test.
    ASSERT_NE(first[1]->handle(invocation, arguments("{}"), nullptr).payload(), nullptr);
    EXPECT_EQ(nextLine(first, *engine), CleanUpTool::Texts::nextCleanupLine(Offer::duplicatesAfterJunk, std::nullopt));
    EXPECT_EQ(nextLine(second, *engine),
              CleanUpTool::Texts::nextCleanupLine(Offer::leftoversAndInstallersAfterJunk, std::nullopt));
}

} // namespace
