/*
 * Holds the fixed table of worked examples for the skill and the hash of one example. `all` fills
 * the table, with `strings` as its shorthand for JSON arrays of text. The hash covers the same
 * members as the defaulted `==` of `RSkillCase`, so equal examples hash alike; a member left out
 * of `==` would have to be left out of the hash as well.
 */
#include <AgentAbilitiesCore/Catalog/RSkillCasesMap.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstdint>
#include <initializer_list>

namespace AgentAbilitiesCore {

namespace {

using J = CapabilityJSON;

// Builds a JSON array of strings in the order given, so `strings({"Zoom", "Blender", "Xcode"})`
// yields three elements. A single name still goes in as an array of one, as in
// `strings({"Notion"})`; arguments such as "items" and "scope" hold a bare string instead.
J strings(std::initializer_list<const char*> values) {
    Platform::Foundation::JSONArray array;
    for (const auto* value : values) {
        array.emplace_back(value);
    }
    // The return converts the array to `J`, so the result can go straight into an argument map.
    return array;
}

} // namespace

// The language guarantees that the table is built once, on the first call, even if several threads
// call at the same time. A request can appear with and without its follow-up answer: "my Mac is
// slow" alone expects no call, answered with "All the time" it expects `getDiskSpace`, and
// answered with "In one app" it expects `getPerformance` as step 1 of 2.
const std::vector<RSkillCase>& RSkillCasesMap::all() {
    // Entries are initialized by position, in member order, so swapping two of the leading strings
    // still compiles. The group in an ID and the topic can differ: "shared.steps" has the topic
    // "multi_step". The entries with no tool have no arguments either. Names such as
    // "app_leftovers", "flush_dns_cache" and "maintenance_tasks" are literals that match the raw
    // values of `CleanupTreeCategory`, `PerformanceTaskKey` and `PerformanceCategoryKey`, so
    // renaming one of those means editing it here too.
    static const std::vector<RSkillCase> cases{
        {"apps.uninstall",
         "uninstall Notion",
         "apps",
         "uninstall apps",
         CapabilityID::scanApplications,
         {{"apps", strings({"Notion"})}}},
        {"apps.uninstallSeveral",
         "uninstall Zoom, Blender and Xcode",
         "apps",
         "uninstall apps",
         CapabilityID::scanApplications,
         {{"apps", strings({"Zoom", "Blender", "Xcode"})}}},
        {"apps.uninstallCompletely",
         "get rid of Notion completely",
         "apps",
         "uninstall apps with all their files",
         CapabilityID::scanApplications,
         {{"apps", strings({"Notion"})}}},
        {"apps.unused",
         "remove unused apps",
         "apps",
         "unused apps",
         CapabilityID::scanApplications,
         {{"unused_for_months", J(std::int64_t{6})}}},
        {"apps.old",
         "apps I haven't used in a while",
         "apps",
         "unused apps",
         CapabilityID::scanApplications,
         {{"unused_for_months", J(std::int64_t{12})}}},
        {"apps.reset",
         "reset Slack",
         "apps",
         "reset an app",
         CapabilityID::scanApplications,
         {{"apps", strings({"Slack"})}, {"reset", J(true)}}},
        {"apps.dockQuestionMark",
         "Slack has a question mark in the Dock",
         "apps",
         "a question mark on an app's Dock icon",
         CapabilityID::scanApplications,
         {{"apps", strings({"Slack"})}}},
        {"apps.dropped", "/Applications/Rive.app", "apps", "uninstall apps", std::nullopt, {}},
        {"apps.updateAll", "update my apps", "apps", "update apps", CapabilityID::scanAppUpdates, {}},
        {"apps.updateOne",
         "update Rive",
         "apps",
         "update apps",
         CapabilityID::scanAppUpdates,
         {{"apps", strings({"Rive"})}}},
        {"apps.leftovers",
         "remove Skype leftovers",
         "apps",
         "leftovers of removed apps",
         CapabilityID::scanAppLeftovers,
         {{"categories", strings({"app_leftovers"})}, {"items", J("recommended")}, {"apps", strings({"Skype"})}}},
        {"apps.leftoverSettings",
         "remove leftover app settings",
         "apps",
         "their settings",
         CapabilityID::scanAppLeftovers,
         {{"categories", strings({"app_leftovers"})}, {"kinds", strings({"settings"})}}},
        {"apps.installerFile",
         "delete Figma.dmg",
         "apps",
         "delete old installers",
         CapabilityID::scanAppLeftovers,
         {{"categories", strings({"installers"})}, {"items", J("recommended")}, {"files", strings({"Figma.dmg"})}}},
        {"apps.updateSparrowick",
         "update Sparrowick",
         "apps",
         "update apps",
         CapabilityID::openSparrowick,
         {{"screen", J("check_for_updates")}}},
        {"apps.uninstallRuvo", "uninstall Ruvo", "apps", "uninstall apps", std::nullopt, {}},
        {"cleanup.cleanJunk",
         "clean junk",
         "cleanup",
         "clean junk",
         CapabilityID::scanJunk,
         {{"categories", strings({"system_junk", "ai_clutter", "mail_attachments", "trash_bins"})},
          {"items", J("recommended")}}},
        {"shared.steps",
         "delete Slack cache, update Chrome, empty the Trash",
         "multi_step",
         "Several actions in one request",
         CapabilityID::scanJunk,
         {{"groups", strings({"user_caches"})},
          {"apps", strings({"Slack"})},
          {"items", J("recommended")},
          {"step", J(std::int64_t{1})},
          {"steps", J(std::int64_t{3})}}},
        {"performance.slowMac", "my Mac is slow", "performance", "my Mac is slow", std::nullopt, {}},
        {"performance.maintenance",
         "run maintenance",
         "performance",
         "run maintenance",
         CapabilityID::getPerformance,
         {{"scope", J("maintenance_tasks")}}},
        {"performance.oneTask",
         "flush DNS cache",
         "performance",
         "flush DNS cache",
         CapabilityID::runMaintenanceTasks,
         {{"tasks", strings({"flush_dns_cache"})}}},
        {"performance.spotlight",
         "Spotlight can't find my files",
         "performance",
         "Spotlight can't find my files",
         std::nullopt,
         {}},
        {"performance.ram",
         "free up RAM",
         "performance",
         "free up RAM",
         CapabilityID::getPerformance,
         {{"scope", J("maintenance_tasks")}, {"as_table", J(true)}}},
        {"performance.whatTasksDo",
         "what do the maintenance tasks do?",
         "performance",
         "what the maintenance tasks do",
         CapabilityID::getPerformance,
         {{"scope", J("maintenance_tasks")}, {"as_table", J(true)}}},
        {"performance.loginItems",
         "show my login items",
         "performance",
         "login items",
         CapabilityID::getPerformance,
         {{"scope", J("login_items")}}},
        {"performance.startup",
         "what opens when my Mac starts?",
         "performance",
         "what opens when my Mac starts",
         CapabilityID::getPerformance,
         {{"scope", J("login_items")}}},
        {"performance.oneLoginItem",
         "stop Slack opening at login",
         "performance",
         "stop an app opening at login",
         CapabilityID::getPerformance,
         {{"scope", J("login_items")}, {"query", J("Slack")}, {"as_table", J(true)}}},
        {"performance.backgroundItems",
         "what runs in the background?",
         "performance",
         "what runs in the background",
         CapabilityID::getPerformance,
         {{"scope", J("background_items")}}},
        {"performance.slowAllTheTime",
         "my Mac is slow; to \"When is your Mac slow?\": All the time",
         "performance",
         "my Mac is slow",
         CapabilityID::getDiskSpace,
         {}},
        {"steps.slowApp",
         "my Mac is slow; to \"When is your Mac slow?\": In one app; to which app: Chrome",
         "performance",
         "my Mac is slow",
         CapabilityID::getPerformance,
         {{"scope", J("maintenance_tasks")}, {"step", J(std::int64_t{1})}, {"steps", J(std::int64_t{2})}}},
    };
    return cases;
}

} // namespace AgentAbilitiesCore

std::size_t
std::hash<AgentAbilitiesCore::RSkillCase>::operator()(const AgentAbilitiesCore::RSkillCase& skillCase) const noexcept {
    // Exact text equality goes with the defaulted `==`, which compares the strings character by
    // character.
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    hasher.combine(skillCase.id).combine(skillCase.request).combine(skillCase.topic).combine(skillCase.trigger);
    // A marker for the tool's presence goes in first, so an absent tool adds something of its own
    // instead of nothing. "performance.slowMac" feeds 0 and then its empty arguments;
    // "apps.updateAll" feeds 1, the raw value of `scanAppUpdates` and then its empty arguments.
    hasher.combine(skillCase.tool ? 1 : 0);
    if (skillCase.tool) {
        hasher.combine(skillCase.tool->rawValue());
    }
    return hasher.combine(skillCase.arguments).finalize();
}
