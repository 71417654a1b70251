/*
 * Checks the fixed word lists for stores, vendors, duplicate kinds and performance tasks, how a
 * set of uninstaller filters picks its lead, and how periods read in English. The lists are
 * compared whole and in order, then passed to the shared support helpers. The filter and period
 * tests walk tables of cases and print the case on failure. The month texts depend on the default
 * ICU locale, which the fixture sets before its test formats anything.
 */
#include <AgentAbilitiesCore/Catalog/DuplicateFileKind.hpp>
#include <AgentAbilitiesCore/Catalog/PerformanceCategoryKey.hpp>
#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>
#include <AgentAbilitiesCore/Catalog/PeriodWords.hpp>
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "VocabularyTestSupport.hpp"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

using namespace AgentAbilitiesCore;
using namespace AgentAbilitiesCore::Testing;
namespace Foundation = Platform::Foundation;
using Foundation::fromRawValue;
using Foundation::rawValue;

namespace {

using Store = UninstallerFilters::Store;
using Vendor = UninstallerFilters::Vendor;
using Lead = UninstallerFilters::Lead;

TEST(AppVocabularyTests, CasesRawValuesAndNames) {
    // The comparison is on whole lists, so reordering the cases fails here just as renaming one
    // does.
    EXPECT_EQ(rawValuesOf(allStores), (Strings{"app_store", "quorvi", "steam", "battle_net"}));
    EXPECT_EQ(rawValuesOf(allVendors), (Strings{"apple", "adobe", "google", "microsoft", "jetbrains", "dravix"}));
    Strings brands;
    for (const auto vendor : allVendors) {
        brands.emplace_back(brand(vendor));
    }
    // Brands are display names with their own capitals, so "jetbrains" is shown as "JetBrains";
    // the two texts are not interchangeable.
    EXPECT_EQ(brands, (Strings{"Apple", "Adobe", "Google", "Microsoft", "JetBrains", "Dravix"}));
    EXPECT_EQ(rawValuesOf(allDuplicateFileKinds),
              (Strings{"pictures", "videos", "audio", "documents", "archives", "applications"}));
    EXPECT_EQ(rawValuesOf(allPerformanceCategoryKeys), (Strings{"maintenance_tasks"}));
    EXPECT_EQ(title(PerformanceCategoryKey::maintenanceTasks), "Maintenance Tasks");

    // Titles are not derived from the raw values: thin_local_snapshots reads "Thin Time Machine
    // Snapshot".
    const std::vector<std::pair<std::string, std::string>> tasks{
        {"flush_dns_cache", "Flush DNS Cache"},
        {"free_up_purgeable_space", "Free Up Purgeable Space"},
        {"reindex_spotlight", "Reindex Spotlight"},
        {"repair_disk_permissions", "Repair Disk Permissions"},
        {"speed_up_mail", "Speed Up Mail"},
        {"free_up_ram", "Free Up RAM"},
        {"run_periodic_scripts", "Run Periodic Scripts"},
        {"thin_local_snapshots", "Thin Time Machine Snapshot"},
    };
    // This must stop the test on a mismatch, because the loop below indexes both lists by the size
    // of one.
    ASSERT_EQ(allPerformanceTaskKeys.size(), tasks.size());
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        EXPECT_EQ(rawValue(allPerformanceTaskKeys[index]), tasks[index].first);
        EXPECT_EQ(title(allPerformanceTaskKeys[index]), tasks[index].second);
    }
    // Of the eight tasks, chat is offered this one alone.
    EXPECT_EQ(rawValuesOf(chatTasks()), (Strings{"free_up_purgeable_space"}));

    expectRoundTripsAndDistinctCases(allStores);
    expectRoundTripsAndDistinctCases(allVendors);
    expectRoundTripsAndDistinctCases(allDuplicateFileKinds);
    expectRoundTripsAndDistinctCases(allPerformanceCategoryKeys);
    expectRoundTripsAndDistinctCases(allPerformanceTaskKeys);
}

TEST(AppVocabularyTests, RawValueLookupIsExact) {
    // The uninstaller filter accepts "other" for both, but neither names a case.
    EXPECT_EQ(fromRawValue<Store>("other"), std::nullopt);
    EXPECT_EQ(fromRawValue<Vendor>("other"), std::nullopt);
    // From here each text is a near miss of a real case: another casing style, the brand's
    // spelling, a singular, or capitals in one word. Lookup neither folds case nor normalises.
    EXPECT_EQ(fromRawValue<Store>("appStore"), std::nullopt);
    EXPECT_EQ(fromRawValue<Vendor>("JetBrains"), std::nullopt);
    EXPECT_EQ(fromRawValue<DuplicateFileKind>("picture"), std::nullopt);
    EXPECT_EQ(fromRawValue<PerformanceCategoryKey>("maintenanceTasks"), std::nullopt);
    EXPECT_EQ(fromRawValue<PerformanceTaskKey>("free_up_RAM"), std::nullopt);

    // JSON uses the same raw value, written as a bare string.
    EXPECT_EQ(Foundation::JSONEncoder().encode(PerformanceTaskKey::freeUpRAM), "\"free_up_ram\"");
    EXPECT_EQ(Foundation::JSONDecoder().decode<PerformanceTaskKey>("\"thin_local_snapshots\""),
              PerformanceTaskKey::thinLocalSnapshots);
    // "flush_dns" is the start of "flush_dns_cache", so this also shows that a prefix does not
    // match. The try block is used instead of EXPECT_THROW because the error's kind is checked
    // too.
    try {
        (void)Foundation::JSONDecoder().decode<PerformanceTaskKey>("\"flush_dns\"");
        ADD_FAILURE() << "flush_dns decoded";
    } catch (const Foundation::DecodingError& error) {
        EXPECT_EQ(error.kind(), Foundation::DecodingError::Kind::dataCorrupted);
    }
}

TEST(UninstallerFiltersTests, LeadAndWhetherItStandsAlone) {
    struct Case {
        std::string name;
        UninstallerFilters filters;
        bool isEmpty;
        // Empty when no filter is set, since then nothing can lead.
        std::optional<Lead> lead;
        // Also false when there is no lead at all.
        bool isLeadAlone;
    };
    // Together the rows fix which filter leads when several are set: plugins goes before largest;
    // largest before suspicious and vendor; unused before suspicious, store and vendor; suspicious
    // before store and vendor; store before vendor. A vendor beside unused still leaves the lead
    // alone, as in 6 months with adobe, while a store there does not. A number counts as set even
    // when it is 0, so {.largest = 0} is not empty.
    const Case cases[] = {
        {"none", UninstallerFilters::none, true, std::nullopt, false},
        {"suspicious alone", {.suspicious = true}, false, Lead::suspicious(), true},
        {"plugins with largest 5", {.plugins = true, .largest = 5}, false, Lead::plugins(), false},
        {"plugins alone", {.plugins = true}, false, Lead::plugins(), true},
        {"largest alone", {.largest = 10}, false, Lead::largest(), true},
        {"largest with suspicious", {.suspicious = true, .largest = 10}, false, Lead::largest(), false},
        {"largest with vendor", {.vendor = Vendor::google, .largest = 10}, false, Lead::largest(), false},
        {"unused alone", {.unusedForMonths = 6}, false, Lead::unused(6), true},
        {"unused 6 with adobe", {.unusedForMonths = 6, .vendor = Vendor::adobe}, false, Lead::unused(6), true},
        {"unused 6 with steam", {.unusedForMonths = 6, .store = Store::steam}, false, Lead::unused(6), false},
        {"unused with suspicious", {.unusedForMonths = 12, .suspicious = true}, false, Lead::unused(12), false},
        {"unused 0 is set", {.unusedForMonths = 0}, false, Lead::unused(0), true},
        {"suspicious with store", {.suspicious = true, .store = Store::quorvi}, false, Lead::suspicious(), false},
        {"suspicious with vendor", {.suspicious = true, .vendor = Vendor::apple}, false, Lead::suspicious(), false},
        {"steam alone", {.store = Store::steam}, false, Lead::store(Store::steam), true},
        {"steam with apple", {.store = Store::steam, .vendor = Vendor::apple}, false, Lead::store(Store::steam), false},
        {"apple alone", {.vendor = Vendor::apple}, false, Lead::vendor(Vendor::apple), true},
        {"largest 0 is set", {.largest = 0}, false, Lead::largest(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filters.isEmpty(), c.isEmpty) << c.name;
        EXPECT_EQ(c.filters.lead(), c.lead) << c.name;
        EXPECT_EQ(c.filters.isLeadAlone(), c.isLeadAlone) << c.name;
    }
    EXPECT_EQ(UninstallerFilters::largestMinimumSize, std::int64_t{1000000000});
    // EXPECT_EQ would also pass for another integer type of equal value, so the type is pinned
    // separately.
    static_assert(std::is_same_v<decltype(UninstallerFilters::largestMinimumSize), const std::int64_t>);
}

TEST(UninstallerFiltersTests, LeadsAndFiltersCompareAndHashWithTheirPayloads) {
    // Two leads of the same kind differ when their payloads differ.
    EXPECT_NE(Lead::unused(6), Lead::unused(7));
    EXPECT_NE(Lead::store(Store::steam), Lead::store(Store::quorvi));
    EXPECT_NE(Lead::plugins(), Lead::largest());
    // Lead::unused(6) is listed twice on purpose: nine entries must collapse to eight, which needs
    // equality and hash to agree.
    const std::unordered_set<Lead> leads{Lead::unused(6),
                                         Lead::unused(7),
                                         Lead::store(Store::steam),
                                         Lead::store(Store::quorvi),
                                         Lead::vendor(Vendor::apple),
                                         Lead::plugins(),
                                         Lead::largest(),
                                         Lead::suspicious(),
                                         Lead::unused(6)};
    EXPECT_EQ(leads.size(), 8U);

    const UninstallerFilters a{.unusedForMonths = 6, .vendor = Vendor::adobe};
    const UninstallerFilters b{.unusedForMonths = 6, .vendor = Vendor::adobe};
    EXPECT_EQ(a, b);
    // Only equal values are held to equal hashes; unequal ones may collide, so they are compared
    // with EXPECT_NE alone.
    EXPECT_EQ(std::hash<UninstallerFilters>{}(a), std::hash<UninstallerFilters>{}(b));
    EXPECT_NE(a, (UninstallerFilters{.unusedForMonths = 6, .vendor = Vendor::apple}));
    // The same number in a different field must not compare equal.
    EXPECT_NE((UninstallerFilters{.largest = 5}), (UninstallerFilters{.unusedForMonths = 5}));
}

class PeriodTests : public testing::Test {
protected:
    // The formatters take the locale current at the first call.
    static void SetUpTestSuite() {
        // ICU functions do nothing when handed a status that already holds a failure, so it has to
        // start at U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        // This changes the default for the whole process and is not restored, so tests that run
        // later in the same process see en_US too.
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
};

TEST_F(PeriodTests, MonthsAsYearsOrMonthsInEnglish) {
    // Multiples of 12 read as years and everything else stays in months: 24 gives "2 years" but 18
    // gives "18 months". Zero is a multiple of 12, hence "0 years". A single unit reads as "a
    // year" or "a month".
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 years"},    {12, "a year"},    {1, "a month"},  {6, "6 months"},
        {13, "13 months"}, {18, "18 months"}, {24, "2 years"}, {36, "3 years"},
    };
    for (const auto& [months, text] : cases) {
        EXPECT_EQ(UninstallerFilters::period(months), text) << months;
    }
}

TEST(PeriodWordsTests, OnlyExactlyOneOfAUnitReadsAsA) {
    // The two iterators come from separate calls, so unitWords must refer to one lasting list and
    // not return a fresh copy each time.
    EXPECT_EQ(Strings(PeriodWords::unitWords().begin(), PeriodWords::unitWords().end()),
              (Strings{"year", "month", "week", "day"}));
    // Only "1", one space and a listed unit word are rewritten; anything else comes back
    // unchanged. "11 week" guards against matching just the end of the text, the padded rows
    // against trimming, and "1 hour" against units outside the list.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1 year", "a year"},
        {"1 month", "a month"},
        {"1 week", "a week"},
        {"1 day", "a day"},
        {"1 weeks", "1 weeks"},
        {"1 Week", "1 Week"},
        {"2 week", "2 week"},
        {" 1 week", " 1 week"},
        {"1 week ", "1 week "},
        {"11 week", "11 week"},
        {"1  week", "1  week"},
        {"1 hour", "1 hour"},
        {"", ""},
        {"1 ", "1 "},
    };
    for (const auto& [text, readable] : cases) {
        EXPECT_EQ(PeriodWords::readable(text), readable) << text;
    }
}

} // namespace
