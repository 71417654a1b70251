/*
 * Checks which selection class applies to a category, group or view, and how those classes are
 * turned into the sentences about what select_items may tick. The lookups come first; the row
 * table then reuses them, and howTicked composes its sentences from rows through joined phrases. A
 * changed class can therefore fail a lookup test, the row table and the golden text together.
 */
#include "GoldenFiles.hpp"
#include "VocabularyTestSupport.hpp"

#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Policy = AgentAbilitiesCore::SelectionPolicy;
namespace Texts = AgentAbilitiesCore::SelectionPolicy::Texts;
using S = SelectionClass;
using TreeCategory = CleanupTreeCategory;

namespace {

using GoldenFiles::golden;
TEST(SelectionPolicyTests, SelectionClassRawValues) {
    // Raw values are compared in the order of allSelectionClasses, so reordering the classes fails
    // too.
    EXPECT_EQ(Testing::rawValuesOf(allSelectionClasses), (std::vector<std::string>{"smart", "no_smart", "user_only"}));
    Testing::expectRoundTripsAndDistinctCases(allSelectionClasses);
    // Parsing accepts only the exact raw value: the code-style spelling noSmart is refused because
    // the value is no_smart, and Smart is refused for its capital letter.
    EXPECT_EQ(Platform::Foundation::fromRawValue<S>("noSmart"), std::nullopt);
    EXPECT_EQ(Platform::Foundation::fromRawValue<S>("Smart"), std::nullopt);
}

TEST(SelectionPolicyTests, ClassOfCategory) {
    // nullopt means that the category as a whole has no class, which is different from userOnly, a
    // class of its own that spanView has.
    const struct {
        TreeCategory category;
        std::optional<S> expected;
    } cases[] = {
        {TreeCategory::systemJunk, std::nullopt},  {TreeCategory::aiClutter, std::nullopt},
        {TreeCategory::mailAttachments, S::smart}, {TreeCategory::trashBins, S::smart},
        {TreeCategory::appLeftovers, S::smart},    {TreeCategory::installers, S::noSmart},
        {TreeCategory::apps32Bit, S::smart},       {TreeCategory::duplicates, S::smart},
        {TreeCategory::purgeableSpace, S::smart},  {TreeCategory::largeOldFiles, S::noSmart},
        {TreeCategory::downloads, S::noSmart},     {TreeCategory::similarImages, S::smart},
        {TreeCategory::uninstaller, S::noSmart},   {TreeCategory::appUpdates, S::smart},
        {TreeCategory::spanView, S::userOnly},
    };
    // Ties the table to the full list of categories: a new category fails here until it gets a
    // row. ASSERT stops the test at once, before the rows are tried.
    ASSERT_EQ(std::size(cases), allCleanupTreeCategories.size());
    for (const auto& c : cases) {
        EXPECT_EQ(Policy::selectionClass(c.category), c.expected) << Platform::Foundation::rawValue(c.category);
    }
}

TEST(SelectionPolicyTests, ClassOfGroupAndView) {
    // Eighteen names have a class, five of them noSmart. The remaining rows must find nothing: a
    // capital letter or a trailing space is enough to miss, so names are neither trimmed nor
    // folded, and apps_32bit is a view, not a group.
    const struct {
        std::string_view name;
        std::optional<S> expected;
    } groups[] = {
        {"user_caches", S::smart},        {"system_caches", S::smart},      {"user_logs", S::smart},
        {"system_logs", S::smart},        {"language_files", S::smart},     {"universal_binaries", S::noSmart},
        {"xcode_junk", S::smart},         {"ios_backups", S::smart},        {"document_versions", S::smart},
        {"broken_login_items", S::smart}, {"broken_preferences", S::smart}, {"deleted_users", S::noSmart},
        {"mail_attachments", S::smart},   {"trash_bins", S::smart},         {"ai_junk_files", S::noSmart},
        {"local_models", S::noSmart},     {"app_leftovers", S::smart},      {"installers", S::noSmart},
        {"App_leftovers", std::nullopt},  {"apps_32bit", std::nullopt},     {"", std::nullopt},
        {"user_caches ", std::nullopt},
    };
    for (const auto& c : groups) {
        EXPECT_EQ(Policy::selectionClassOfGroup(c.name), c.expected) << c.name;
    }

    // The mirror image of the group table: apps_32bit is known here while user_caches is not, so a
    // name has to be sent to the right lookup.
    const struct {
        std::string_view name;
        std::optional<S> expected;
    } views[] = {
        {"apps_32bit", S::smart},
        {"Apps_32bit", std::nullopt},
        {"fresh", std::nullopt},
        {"user_caches", std::nullopt},
    };
    for (const auto& c : views) {
        EXPECT_EQ(Policy::selectionClassOfView(c.name), c.expected) << c.name;
    }
}

TEST(SelectionPolicyTests, RowTable) {
    const auto all = Texts::rows();
    // Must come before the indexing below, which reads rows 0 to 15 and row 19 without bounds
    // checks; ASSERT leaves the test if the table has another size.
    ASSERT_EQ(all.size(), 26U);
    std::size_t noSmartGroups = 0;
    for (std::size_t index = 0; index < 16; ++index) {
        const auto& row = all[index];
        // In the first sixteen rows, one, many and smart all hold the same group name. That is why
        // row.many can serve as the key for the class lookup two lines on.
        EXPECT_EQ(row.one, std::vector<std::string>{row.many});
        EXPECT_EQ(row.smart, row.many);
        EXPECT_EQ(row.selectionClass, Policy::selectionClassOfGroup(row.many)) << row.many;
        noSmartGroups += row.selectionClass == S::noSmart ? 1 : 0;
    }
    // Guards against the loop passing with wrong classes on both sides: four of the sixteen groups
    // must be noSmart.
    EXPECT_EQ(noSmartGroups, 4U);
    // The 32-bit filter row takes its class from the view lookup.
    const auto& apps32Bit = all[19];
    EXPECT_EQ(apps32Bit.many, "the 32-bit filter's apps");
    EXPECT_EQ(apps32Bit.selectionClass, S::smart);
    EXPECT_EQ(apps32Bit.filterOf, TreeCategory::uninstaller);
    // Both kinds give the same rows, which fits the equal sentences checked for them in
    // TextsMatchGoldenFile.
    EXPECT_EQ(Texts::rows(CleanupTreeKind::uninstaller), Texts::rows(CleanupTreeKind::applications));
    EXPECT_EQ(Texts::rows(CleanupTreeKind::spanView).size(), 1U);
}

TEST(SelectionPolicyTests, Joining) {
    using Phrases = std::vector<std::string>;
    // Commas separate all phrases but the last two, which get the conjunction with no comma before
    // it: a, b, c, d with "or" becomes "a, b, c or d". One phrase stands alone, and no phrases
    // give an empty text.
    const struct {
        Phrases phrases;
        std::string_view conjunction;
        std::string_view expected;
    } cases[] = {
        {{}, "and", ""},
        {{"a"}, "and", "a"},
        {{"a", "b"}, "and", "a and b"},
        {{"a", "b", "c"}, "and", "a, b and c"},
        {{"a", "b", "c", "d"}, "or", "a, b, c or d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts::joined(c.phrases, c.conjunction), c.expected) << c.expected;
    }
}

TEST(SelectionPolicyTests, TextsMatchGoldenFile) {
    // Gathers the texts into one string, a label line followed by the text, in the layout of the
    // golden file. The loop follows allCleanupTreeKinds, so adding or reordering a kind changes
    // the file as well.
    std::string text =
        "promptRule\n" + std::string(Texts::promptRule) + "\nselectionTail\n" + Texts::selectionTail() + "\n";
    for (const auto tree : allCleanupTreeKinds) {
        text += "howTicked " + std::string(Platform::Foundation::rawValue(tree)) + "\n" + Texts::howTicked(tree) + "\n";
    }
    EXPECT_EQ(text, golden("SelectionPolicyTexts.txt"));

    // Pins the length in two units: 292 characters as a reader counts them, and 296 bytes from
    // size(). A limit counted in one unit cannot be checked with the other.
    EXPECT_EQ(Platform::Foundation::Unicode::graphemeCount(Texts::promptRule), 292U);
    EXPECT_EQ(Texts::promptRule.size(), 296U);
    // Several kinds share a sentence. Giving one of them its own wording has to be a deliberate
    // change here.
    EXPECT_EQ(Texts::howTicked(CleanupTreeKind::apps32Bit), Texts::howTicked(CleanupTreeKind::applications));
    EXPECT_EQ(Texts::howTicked(CleanupTreeKind::uninstaller), Texts::howTicked(CleanupTreeKind::applications));
    EXPECT_EQ(Texts::howTicked(CleanupTreeKind::heapView), Texts::howTicked(CleanupTreeKind::duplicates));
}

TEST(SelectionPolicyTests, SentenceParts) {
    // All smart: one part, no semicolon.
    const auto purgeable = Texts::howTicked(CleanupTreeKind::purgeable);
    EXPECT_EQ(purgeable.find(';'), std::string::npos);

    using Row = Texts::Row;
    // The second row has two phrases in one. They are flattened with the first row's phrase into a
    // single list and joined with "or", giving "an installer, app or plugin".
    const std::vector<Row> noSmartOnly{
        Row{.selectionClass = S::noSmart, .one = {"an installer"}, .many = "installers", .smart = "installers"},
        Row{.selectionClass = S::noSmart, .one = {"app", "plugin"}, .many = "apps", .smart = "apps"},
    };
    EXPECT_EQ(Texts::howTicked(noSmartOnly), "select_items ticks an installer, app or plugin only by itself, whole.");

    // Rows without a class are dropped; all three parts come in order.
    const std::vector<Row> mixed{
        Row{.selectionClass = S::userOnly, .one = {"an item"}, .many = "items", .smart = "items"},
        Row{.selectionClass = std::nullopt, .one = {"a ghost"}, .many = "ghosts", .smart = "ghosts"},
        Row{.selectionClass = S::noSmart, .one = {"a log"}, .many = "logs", .smart = "logs"},
        Row{.selectionClass = S::smart, .one = {"a cache"}, .many = "caches", .smart = "caches"},
    };
    EXPECT_EQ(Texts::howTicked(mixed), "select_items ticks caches by the smart selection; a log only by itself, "
                                       "whole; nothing: only the user ticks items, in the card's Review.");
}

} // namespace
