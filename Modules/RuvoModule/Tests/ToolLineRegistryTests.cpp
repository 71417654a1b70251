/*
 * Checks how a registry picks the presenter that words a tool call, and which capabilities it
 * hides. The first two tests build registries from presenter lists with no catalogs, then look
 * presenters up by capability; the last two pass catalogs in and read the resulting hidden set.
 * Expected wording goes through the same key lookup for titles, verbs and subjects, so no display
 * text is spelled out here.
 */
#include "Support/ModuleTexts.hpp"

#include <RuvoModule/ToolLines/CleanupToolLines.hpp>
#include <RuvoModule/ToolLines/PerformanceToolLines.hpp>
#include <RuvoModule/ToolLines/SharedToolLines.hpp>
#include <RuvoModule/ToolLines/ToolLineRegistry.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace RuvoModule;
using AgentAbilitiesCore::CapabilityCatalog;
using AgentAbilitiesCore::CapabilityDescriptor;
using AgentAbilitiesCore::CapabilityID;
using AgentAbilitiesCore::ToolTrait;
using RuvoDomain::ToolParameters;
using TestSupport::text;
using TestSupport::value;

// Holds text keys, not display text; expected() resolves them. An empty `stopped` means the tool
// has no separate wording for a stopped run, as in the select_items and browse_scan rows.
struct Line {
    std::string running;
    std::string done;
    std::optional<std::string> stopped;
    std::string subject;
};

// The inner braces fill the running, done and stopped texts, the last value the subject. A missing
// stopped key stays nullopt instead of being looked up, so the comparison also catches a presenter
// that supplies a stopped text where none is expected.
ToolLine expected(const Line& keys) {
    return {{text(keys.running), text(keys.done),
             keys.stopped ? std::optional<std::string>(text(*keys.stopped)) : std::nullopt},
            text(keys.subject)};
}

TEST(ToolLineRegistryPresenters, TheStandardPresentersWordTheirCapabilitiesByTheTable) {
    // The fallback wording: a cleanup scan given neither groups nor categories speaks of junk in
    // general.
    const Line checkingJunk{"chat.tool.verb.checking", "chat.tool.verb.checked", "chat.tool.verb.stopped.checking",
                            "chat.tool.subject.junk"};
    struct Case {
        const char* label;
        CapabilityID capability;
        ToolParameters parameters;
        const char* title;
        Line line;
    };
    // The scan_cleanup rows trace how the subject is chosen. user_logs with system_logs share the
    // logs subject, so trash_bins is ignored; user_logs with user_caches share none, so trash_bins
    // decides and gives every-trash. Values come both as a single string and as a list, and
    // scan_performance keeps its purgeable-space subject although a group is passed.
    const Case cases[] = {
        {"select_items",
         CapabilityID::selectItems,
         {{"names", value(std::vector<std::string>{"Cache"})}},
         "chat.tool.select-items.title",
         {"chat.tool.verb.updating", "chat.tool.verb.updated", std::nullopt, "chat.tool.subject.selection"}},
        {"browse_scan",
         CapabilityID::browseScan,
         {},
         "chat.tool.browse-scan.title",
         {"chat.tool.verb.reviewing", "chat.tool.verb.reviewed", std::nullopt, "chat.tool.subject.scan"}},
        {"scan_performance",
         CapabilityID::scanPerformance,
         {{"groups", value("user_caches")}},
         "chat.tool.scan-purgeable-space.title",
         {"chat.tool.verb.checking", "chat.tool.verb.checked", "chat.tool.verb.stopped.checking",
          "chat.tool.subject.purgeable-space"}},
        {"scan_cleanup, groups win over categories",
         CapabilityID::scanCleanup,
         {{"groups", value(std::vector<std::string>{"user_logs", "system_logs"})}, {"categories", value("trash_bins")}},
         "chat.tool.scan-junk.title",
         {"chat.tool.verb.checking", "chat.tool.verb.checked", "chat.tool.verb.stopped.checking",
          "chat.tool.subject.group.logs"}},
        {"scan_cleanup, groups without one subject leave it to the categories",
         CapabilityID::scanCleanup,
         {{"groups", value(std::vector<std::string>{"user_logs", "user_caches"})}, {"categories", value("trash_bins")}},
         "chat.tool.scan-junk.title",
         {"chat.tool.verb.checking", "chat.tool.verb.checked", "chat.tool.verb.stopped.checking",
          "chat.tool.subject.every-trash"}},
        {"scan_cleanup with categories only",
         CapabilityID::scanCleanup,
         {{"categories", value(std::vector<std::string>{"system_junk"})}},
         "chat.tool.scan-junk.title",
         {"chat.tool.verb.checking", "chat.tool.verb.checked", "chat.tool.verb.stopped.checking",
          "chat.tool.subject.system-junk"}},
        {"scan_cleanup with nothing", CapabilityID::scanCleanup, {}, "chat.tool.scan-junk.title", checkingJunk},
    };
    const ToolLineRegistry registry(ToolLineRegistry::standardPresenters(), {});
    for (const auto& c : cases) {
        const auto* presenter = registry.presenter(c.capability);
        // ASSERT ends the test here, because the next two checks dereference the pointer.
        ASSERT_NE(presenter, nullptr) << c.label;
        EXPECT_EQ(presenter->title(c.capability), text(c.title)) << c.label;
        EXPECT_EQ(presenter->line(c.capability, c.parameters), expected(c.line)) << c.label;
    }
    EXPECT_EQ(registry.presenters().size(), 4u);
    // A capability that no presenter names yields null, so callers have to check the result before
    // using it.
    EXPECT_EQ(registry.presenter(CapabilityID::scanHeapView), nullptr);
}

TEST(ToolLineRegistryPresenters, ACapabilityNamedByTwoPresentersKeepsTheFirst) {
    // Both capabilities are claimed twice: scanPerformance by entries 0 and 1, scanCleanup by
    // entries 1 and 2. List order alone settles who gets them.
    const std::vector<ToolLineRegistry::Presenter> presenters{
        std::make_shared<const PerformanceToolLines>(std::vector{CapabilityID::scanPerformance}),
        std::make_shared<const CleanupToolLines>(std::vector{CapabilityID::scanCleanup, CapabilityID::scanPerformance}),
        std::make_shared<const SharedToolLines>(std::vector{CapabilityID::scanCleanup}),
    };
    const ToolLineRegistry registry(presenters, {});
    // Comparing addresses proves that the registry hands out the very objects it was given.
    EXPECT_EQ(registry.presenter(CapabilityID::scanPerformance), presenters[0].get());
    EXPECT_EQ(registry.presenter(CapabilityID::scanCleanup), presenters[1].get());
    // Entry 2 lost its only capability to entry 1, so it is left out of the list. Entry 1 stays
    // because it still owns scanCleanup, although it lost scanPerformance.
    EXPECT_EQ(registry.presenters().size(), 2u);
}

/// The in-app chat's descriptors with `showsConfirmationCard` only where `withTrait` says, enabled unless
/// `disabled` names them.
CapabilityCatalog catalog(const std::unordered_set<CapabilityID>& withTrait,
                          const std::unordered_set<CapabilityID>& disabled = {}) {
    std::vector<CapabilityDescriptor> descriptors;
    // Each descriptor is taken by value, so the edits below touch only the copy. An ID that the
    // in-app catalog lacks has no effect in either set, since only existing descriptors are
    // visited.
    for (auto descriptor : AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat().descriptors()) {
        // The trait is cleared first so that the shipped settings cannot leak into a case;
        // `catalog({})` therefore has no descriptor with the trait.
        descriptor.traits.erase(ToolTrait::showsConfirmationCard);
        if (withTrait.contains(descriptor.id)) {
            descriptor.traits.insert(ToolTrait::showsConfirmationCard);
        }
        if (disabled.contains(descriptor.id)) {
            descriptor.isEnabled = false;
        }
        descriptors.push_back(std::move(descriptor));
    }
    return {AgentAbilitiesCore::SparrowickCapabilityCatalog::chatContractVersion, std::move(descriptors)};
}

TEST(ToolLineRegistryHidden, HoldsTheTwoFixedCapabilitiesAndEveryEnabledOneWithTheCardTrait) {
    // These two are hidden whatever the catalogs say, so they appear in the expected set of every
    // case below.
    const std::unordered_set<CapabilityID> fixed{CapabilityID::openFullDiskAccessSettings, CapabilityID::quitApps};
    const auto& standard = ToolLineRegistry::standardPresenters();
    struct Case {
        const char* label;
        std::vector<CapabilityCatalog> catalogs;
        std::unordered_set<CapabilityID> hidden;
    };
    // The hidden set is a union over the catalogs. In the last row cleanUp is disabled in the
    // first catalog but enabled in the second, and that one enabled entry is enough to hide it;
    // scanHeapView joins through the second catalog alone.
    const Case cases[] = {
        {"no catalogs", {}, fixed},
        {"catalogs without the trait", {catalog({}), catalog({})}, fixed},
        {"the trait on an enabled capability",
         {catalog({CapabilityID::cleanUp})},
         {CapabilityID::openFullDiskAccessSettings, CapabilityID::quitApps, CapabilityID::cleanUp}},
        {"disabled in every catalog", {catalog({CapabilityID::cleanUp}, {CapabilityID::cleanUp})}, fixed},
        {"enabled in one of two catalogs",
         {catalog({CapabilityID::cleanUp}, {CapabilityID::cleanUp}),
          catalog({CapabilityID::cleanUp, CapabilityID::scanHeapView})},
         {CapabilityID::openFullDiskAccessSettings, CapabilityID::quitApps, CapabilityID::cleanUp,
          CapabilityID::scanHeapView}},
    };
    for (const auto& c : cases) {
        // Whole sets are compared, so an extra hidden capability fails the case just as a missing
        // one does.
        EXPECT_EQ(ToolLineRegistry(standard, c.catalogs).hidden(), c.hidden) << c.label;
    }
}

TEST(ToolLineRegistryHidden, TheShippedChatCatalogHidesItsConfirmationCardTools) {
    const ToolLineRegistry registry(ToolLineRegistry::standardPresenters(),
                                    {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()});
    // cleanUp is not one of the fixed two, so it can only get here through the trait in the
    // shipped catalog. quitApps would be hidden even without a catalog, and getStatus shows that
    // ordinary tools stay visible.
    EXPECT_TRUE(registry.hidden().contains(CapabilityID::cleanUp));
    EXPECT_TRUE(registry.hidden().contains(CapabilityID::quitApps));
    EXPECT_FALSE(registry.hidden().contains(CapabilityID::getStatus));
}

} // namespace
