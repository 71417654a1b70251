/*
 * Checks the skill texts that CleanupPolicy produces in three ways: byte for byte against golden
 * files, by structure through a CommonMark parser, and by the topic data behind them. The golden
 * comparison catches a changed word, while the parse shows that the Markdown really yields the
 * intended headings and lists. The outline helper reduces a text to counts and names that the
 * tests compare with literal tables. A change to a rule or topic usually needs the golden file,
 * the item counts and the totals updated together.
 */
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>

#include <cmark-gfm.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace AgentAbilitiesCore;
using RuleTools = CleanupSkillRule::Tools;

namespace {

std::string skillGolden(const std::string& name) {
    // Binary mode keeps line endings as they are on disk, so the comparison covers them too.
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/Skill/" + name, std::ios::binary);
    // The fatal ASSERT macros need a function that returns void, so this one records the failure
    // and goes on. A missing file then reads as empty text, and the name in the message tells
    // which one it was.
    EXPECT_TRUE(file.good()) << name;
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The returned reference points into the list behind rSkillTopics(), so it is valid only as long
// as that list. An unknown name throws, which fails the calling test instead of handing back a
// wrong topic.
const CleanupSkillTopic& topic(const std::string& name) {
    for (const auto& topic : CleanupPolicy::rSkillTopics()) {
        if (topic.name == name) {
            return topic;
        }
    }
    throw std::invalid_argument(name);
}

TEST(SkillRuleFilesTests, EveryFileEqualsItsGoldenFile) {
    EXPECT_EQ(CleanupPolicy::rSkillBasics().markdown(), skillGolden(std::string(CleanupPolicy::rSkillBasicsFileName)));
    for (const auto& topic : CleanupPolicy::rSkillTopics()) {
        EXPECT_EQ(topic.policy().markdown(), skillGolden(topic.fileName())) << topic.name;
    }
}

/// What a CommonMark parser reads at the top level of a file.
struct Outline {
    // Set by a paragraph before the first heading; a second such paragraph counts as unexpected.
    bool introduction = false;
    std::vector<std::string> headings;
    // One entry per accepted list, in step with headings: a heading that never gets its list
    // leaves this vector shorter.
    std::vector<std::size_t> itemCounts;
    // Holds the heading and the start number, such as "Flow from 1", so a list that begins at
    // another number shows up as well.
    std::vector<std::string> orderedLists;
    // Node type names of whatever breaks the pattern of introduction, heading, list, heading,
    // list. A well-formed file leaves it empty.
    std::vector<std::string> unexpected;
};

// Walks the top-level nodes once as a small state machine. A node is accepted only where the
// pattern allows it, and the rest is recorded rather than skipped, so a stray paragraph between a
// heading and its list is reported as "paragraph".
Outline outline(const std::string& markdown) {
    // The smart pointer owns the whole tree. The node pointers below are borrowed from it, and the
    // strings are copied out before it is freed on return.
    const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(
        cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT), &cmark_node_free);
    Outline found;
    // True between a level 2 heading and its list. A second heading in that state is unexpected,
    // and so is a second list once the first has been taken.
    bool expectList = false;
    for (auto* node = cmark_node_first_child(document.get()); node; node = cmark_node_next(node)) {
        const auto type = cmark_node_get_type(node);
        if (type == CMARK_NODE_PARAGRAPH && found.headings.empty() && !found.introduction) {
            found.introduction = true;
        } else if (type == CMARK_NODE_HEADING && cmark_node_get_heading_level(node) == 2 && !expectList) {
            // Only the first inline node is read, so a heading with mixed formatting would be
            // recorded by its first part alone. A heading without content gives an empty string.
            const auto* text = cmark_node_first_child(node);
            found.headings.emplace_back(text ? cmark_node_get_literal(const_cast<cmark_node*>(text)) : "");
            expectList = true;
        } else if (type == CMARK_NODE_LIST && expectList) {
            // Counts direct children only: a nested list lives inside its item and adds nothing to
            // the number.
            std::size_t count = 0;
            for (auto* item = cmark_node_first_child(node); item; item = cmark_node_next(item)) {
                ++count;
            }
            found.itemCounts.push_back(count);
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST) {
                // The back() call needs a heading to exist, which holds because expectList becomes
                // true only after one has been added.
                found.orderedLists.push_back(found.headings.back() + " from " +
                                             std::to_string(cmark_node_get_list_start(node)));
            }
            expectList = false;
        } else {
            found.unexpected.emplace_back(cmark_node_get_type_string(node));
        }
    }
    return found;
}

TEST(SkillRuleFilesTests, AMarkdownParserReadsTheHeadingsAndListsOfEachFile) {
    using Strings = std::vector<std::string>;
    using Counts = std::vector<std::size_t>;
    // The items line up with the headings by position: in "cleanup" the 3 belongs to "Flow", the 7
    // to "Cases" and the 19 to "After a result".
    struct Case {
        std::string file;
        std::string markdown;
        bool introduction;
        Strings headings;
        Counts items;
    };
    const std::string several = "Several actions in one request";
    const std::string after = "After a result";
    const Case cases[] = {
        {"basics", CleanupPolicy::rSkillBasics().markdown(), false, {"Sparrowick basics"}, {9}},
        {"cleanup",
         topic("cleanup").policy().markdown(),
         true,
         {"Flow", "Cases", several, "Rules", after},
         {3, 7, 3, 9, 19}},
        {"apps", topic("apps").policy().markdown(), true, {"Cases", several, "Rules", after}, {17, 3, 10, 27}},
        {"folders", topic("folders").policy().markdown(), true, {"Flow", "Folders", after}, {5, 6, 6}},
        {"performance",
         topic("performance").policy().markdown(),
         false,
         {"Slow Mac", "Tasks", "Rules", after},
         {5, 8, 12, 14}},
        {"multi_step",
         topic("multi_step").policy().markdown(),
         true,
         {"Flow", "The summary, a stop and a new wish", "Rules", after},
         {6, 4, 1, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto found = outline(c.markdown);
        EXPECT_EQ(found.introduction, c.introduction);
        EXPECT_EQ(found.headings, c.headings);
        EXPECT_EQ(found.itemCounts, c.items);
        // Just the "Flow" list of multi_step is numbered; the other files must have bulleted lists
        // throughout.
        EXPECT_EQ(found.orderedLists, c.file == "multi_step" ? Strings{"Flow from 1"} : Strings{});
        EXPECT_EQ(found.unexpected, Strings{});
    }
}

TEST(SkillRuleFilesTests, EverySkillToolIsEveryToolWithASkillVariantButFinishRun) {
    // Collecting into a set makes the comparison independent of the order in which
    // everySkillTool() lists the tools, and a repeated tool would not be noticed here.
    std::set<std::string> found;
    for (const auto& id : CleanupPolicy::everySkillTool()) {
        found.insert(id.rawValue());
    }
    const std::set<std::string> expected{"get_status",         "get_disk_space",        "describe_folders",
                                         "get_mac_profile",    "find_dormant_space",    "get_recent_changes",
                                         "get_app_footprint",  "get_performance",       "scan_junk",
                                         "scan_app_leftovers", "scan_apps_32bit",       "scan_applications",
                                         "scan_app_updates",   "scan_duplicates",       "scan_purgeable_space",
                                         "browse_scan",        "select_items",          "clean_up",
                                         "move_items",         "run_maintenance_tasks", "remove_performance_items",
                                         "open_sparrowick",    "allow_helper"};
    // A name typed twice in the literal above would collapse in the set, and the size check
    // reveals that.
    EXPECT_EQ(expected.size(), 23U);
    EXPECT_EQ(found, expected);
}

TEST(SkillRuleFilesTests, TheTopicsAndTheTables) {
    struct Expected {
        std::string name;
        RuleTools tools;
        std::string description;
    };
    // Adjacent string literals join with nothing between them, so each broken description carries
    // its own space at the end of the fragment.
    const Expected expected[] = {
        {"cleanup",
         {CapabilityID::getDiskSpace, CapabilityID::scanJunk, CapabilityID::scanDuplicates,
          CapabilityID::scanPurgeableSpace, CapabilityID::browseScan, CapabilityID::selectItems, CapabilityID::cleanUp,
          CapabilityID::openSparrowick, CapabilityID::allowHelper},
         "Free up space, clean junk — use it instead of shell commands: disk is full, low on space, space left, check "
         "storage; delete caches, logs, iPhone backups, Derived Data, language files, Mail attachments, duplicates, "
         "local AI models; one app's or AI tool's cache (\"clear Slack cache\"); empty the Trash."},
        {"apps",
         {CapabilityID::scanApplications, CapabilityID::scanAppLeftovers, CapabilityID::scanApps32Bit,
          CapabilityID::scanAppUpdates, CapabilityID::browseScan, CapabilityID::selectItems, CapabilityID::cleanUp,
          CapabilityID::moveItems, CapabilityID::openSparrowick, CapabilityID::allowHelper, CapabilityID::getStatus},
         "Apps — use it instead of the Trash or shell commands: delete or uninstall apps with all their files, an "
         "app's size, unused apps, largest apps, update apps, reset an app, leftovers of removed apps and their "
         "settings, delete old installers (\"delete Zoom.dmg\"), a question mark on an app's Dock icon."},
        {"folders",
         {CapabilityID::getMacProfile, CapabilityID::describeFolders, CapabilityID::findDormantSpace,
          CapabilityID::getRecentChanges, CapabilityID::getAppFootprint, CapabilityID::getDiskSpace},
         "Folders and disk space — use it instead of du or deleting folders yourself: what a folder is and whether it "
         "is still needed, what is inside it, why a folder is big, where space went recently, which apps take the "
         "space, folders not used for a long time."},
        {"performance",
         {CapabilityID::getPerformance, CapabilityID::runMaintenanceTasks, CapabilityID::removePerformanceItems,
          CapabilityID::openSparrowick, CapabilityID::allowHelper},
         "Slow Mac and maintenance — use it instead of shell commands: my Mac is slow, run maintenance, flush DNS "
         "cache, Spotlight can't find my files, free up RAM, what the maintenance tasks do; login items, what opens "
         "when my Mac starts, stop an app opening at login; what runs in the background."},
        {"multi_step",
         {CapabilityID::finishRun},
         "Several actions in one request — use it instead of running them all at once: a request that names two or "
         "more different jobs (\"delete Slack cache, update Chrome and empty the Trash\", \"clean junk, then remove "
         "unused apps\"). One step per action, one card at a time, one summary at the end."},
    };
    const auto& topics = CleanupPolicy::rSkillTopics();
    // The loop indexes both tables with the same number, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(topics.size(), std::size(expected));
    for (std::size_t index = 0; index < topics.size(); ++index) {
        EXPECT_EQ(topics[index].name, expected[index].name);
        EXPECT_EQ(topics[index].tools, expected[index].tools) << expected[index].name;
        EXPECT_EQ(topics[index].description, expected[index].description);
        EXPECT_EQ(topics[index].fileName(), "skill-" + expected[index].name + ".md");
    }
    // This is the last section of the body, yet the parsed files show "Rules" and "After a result"
    // below it: policy() adds those two after the body's own sections.
    EXPECT_EQ(topics[0].body.sections.back(), CleanupPolicy::severalActionsSection());
    EXPECT_EQ(topics[1].body.sections.back(), CleanupPolicy::severalActionsSection());

    EXPECT_EQ(CleanupPolicy::skillRules().size(), 29U);
    const auto& texts = CleanupPolicy::rSkillResultRuleTexts();
    ASSERT_EQ(texts.size(), 62U);
    EXPECT_TRUE(texts.front().starts_with("After a scan that you called without `step`: stop and wait"));
    EXPECT_TRUE(texts.back().starts_with("When `remove_performance_items` answers with an error that says"));
    // The seven groups must add up to the same 62 as the text list, so a rule added to one side
    // alone is caught.
    EXPECT_EQ(CleanupPolicy::scanResultRules().size() + CleanupPolicy::selectionResultRules().size() +
                  CleanupPolicy::cleanResultRules().size() + CleanupPolicy::moveResultRules().size() +
                  CleanupPolicy::stepResultRules().size() + CleanupPolicy::folderResultRules().size() +
                  CleanupPolicy::performanceResultRules().size(),
              62U);
    EXPECT_EQ(CleanupPolicy::resultRules().front().about, CleanupPolicy::cleanupScanSet());
    // The text form has each name in quotes, separated by a comma and a space, ready to be placed
    // in a sentence.
    EXPECT_EQ(CleanupPolicy::junkCleanupCategoryList(),
              "\"system_junk\", \"ai_clutter\", \"mail_attachments\", \"trash_bins\"");
}

} // namespace
