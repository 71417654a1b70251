/*
 * Checks the module's text and image catalogues against exact expected values. A Strings value
 * carries a key and typed arguments; a lookup picks a text for it by locale, and formatting then
 * fills in the arguments. The fallback tests hand a fixture bundle and a locale to the detail
 * functions, so their results rest on the fixture texts, while the English table test goes through
 * the module's own lookup.
 */
#include "StringsTestSupport.hpp"
#include "TestLanguage.hpp"

#include <InboxSweepModule/Resources/InboxSweepModuleAsset.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>
#include <InboxSweepModule/Resources/ModuleText.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace InboxSweepModule;
using InboxSweepModule::Testing::Language;
using InboxSweepModule::Testing::Strings;
using Platform::Foundation::Bundle;
using Platform::Foundation::Locale;

// Any name other than "TestBundle" yields the bundle without English, so a misspelt name does not
// fail here. The bundles are static, so the returned references stay valid after the call.
const Bundle& fixtureBundle(const char* name) {
    static const Bundle test(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "TestBundle");
    static const Bundle noEnglish(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "NoEnglishBundle");
    return std::string(name) == "TestBundle" ? test : noEnglish;
}

TEST(ModuleStrings, CatalogueHoldsTheFormatCasesFirstThenThePlainOnes) {
    const auto entries = Strings::keyEntries();
    ASSERT_EQ(entries.size(), 230u);
    // The split is by position: indexes 0 to 39 must carry arguments, 40 to 229 none. Adding a
    // plain text changes only the 230; adding a format text changes both numbers.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(!entries[index].arguments.empty(), index < 40) << entries[index].key;
    }
    // Digits follow no single rule in the keys: "Page1" stays joined as page1, while "In30Days" is
    // split into in_30_days.
    EXPECT_EQ(Strings(Strings::emailCleanupOnboardingPage1Title).key(), "email_cleanup_onboarding_page1_title");
    EXPECT_EQ(Strings(Strings::emailCleanupManagerFilterActiveIn30Days).key(),
              "email_cleanup_manager_filter_active_in_30_days");
    EXPECT_EQ(Strings(Strings::emailCleanupScanErrorFirstTitle).caseName(), "emailCleanupScanErrorFirstTitle");
    EXPECT_EQ(Strings::table, "Localizable");
    const auto mixed = Strings::emailCleanupManagerInsightForgottenEmailsLeadFormat("42%", 3);
    EXPECT_EQ(mixed.key(), "email_cleanup_manager_insight_forgotten_emails_lead_format");
    ASSERT_EQ(mixed.arguments().size(), 2u);
    // std::get throws if the argument holds the other type, so these lines check the stored types
    // as well as the values.
    EXPECT_EQ(std::get<std::string>(mixed.arguments()[0]), "42%");
    EXPECT_EQ(std::get<std::int64_t>(mixed.arguments()[1]), 3);
}

TEST(ModuleStrings, EnglishTableTextsKeepTheirArgumentOrder) {
    Language english("en_US.UTF-8");
    EXPECT_EQ(Strings::text(Strings::emailCleanupScanCounterFormat(3, 1250)), "3 of 1,250 emails");
    EXPECT_EQ(Strings::text(Strings::emailCleanupManagerInsightForgottenEmailsLeadFormat("42%", 3)),
              "42% of your unread mail is older than 3 months");
    EXPECT_EQ(Strings::text(Strings::emailCleanupCardTitle), "Email Cleanup");
    EXPECT_EQ(Strings::englishText(Strings::emailCleanupSearchKeywords),
              "email, mail, inbox, gmail, newsletter, unsubscribe, spam");
}

TEST(ModuleStrings, LookupFallsBackFromTheUserLanguageToEnglishToTheKey) {
    const auto& bundle = fixtureBundle("TestBundle");
    const Locale other("xx_XX");
    // Text and number format fall back separately: de_DE gets the English text but groups 1234 its
    // own way, giving "1.234 of 5". The provider title ends at its key in both locales.
    struct Case {
        Strings string;
        Locale locale;
        std::string expected;
    } cases[] = {
        // "%%" in a text without arguments still passes through formatting.
        {Strings::emailCleanupCardTitle, Locale("en_US"), "Cleanup at 100%"},
        {Strings::emailCleanupScanCounterFormat(1234, 5), Locale("en_US"), "1,234 of 5"},
        {Strings::emailCleanupScanCounterFormat(1234, 5), Locale("de_DE"), "1.234 of 5"},
        {Strings::emailCleanupScanCounterFormat(7, 9), other, "xx 7 / 9"},
        // Numbered placeholders let a text reorder its arguments.
        {Strings::emailCleanupScanFoundFormat(10, 2), Locale("en_US"), "2 senders, 10 mails"},
        {Strings::emailCleanupCardTitle, other, "Cleanup at 100%"},
        {Strings::emailCleanupProviderTitle, Locale("en_US"), "email_cleanup_provider_title"},
        {Strings::emailCleanupProviderTitle, other, "email_cleanup_provider_title"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::moduleText(c.string, bundle, c.locale), c.expected) << c.string.key();
    }
}

TEST(ModuleStrings, EnglishTextPrefersEnglishAndFallsBackToTheUserLanguage) {
    const Locale other("xx_XX");
    // The same bundle and locale give different texts in the next two checks; only the order of
    // preference differs.
    EXPECT_EQ(detail::englishModuleText(Strings::emailCleanupSearchKeywords, fixtureBundle("TestBundle"), other),
              "mail, inbox");
    EXPECT_EQ(detail::moduleText(Strings::emailCleanupSearchKeywords, fixtureBundle("TestBundle"), other),
              "xx-mail, xx-inbox");
    EXPECT_EQ(detail::englishModuleText(Strings::emailCleanupSearchKeywords, fixtureBundle("NoEnglishBundle"), other),
              "xx-mail, xx-inbox");
    // Formatted in "en" whatever the user's locale.
    EXPECT_EQ(detail::englishModuleText(Strings::emailCleanupScanCounterFormat(1234, 5), fixtureBundle("TestBundle"),
                                        Locale("de_DE")),
              "1,234 of 5");
}

TEST(ModuleStrings, FormatLeavesUnmatchedDirectivesAsWritten) {
    const Locale en("en_US");
    // The argument itself contains a directive, which must survive: inserted text is not scanned
    // again. With one argument, the later %lld has nothing to take and stays.
    const std::vector<Strings::Argument> text{std::string("a %@ b")};
    EXPECT_EQ(detail::formatModuleText("[%@] %% %lld %s %", text, en), "[a %@ b] % %lld %s %");
    // Here %1$@ asks for text but argument 1 is an integer, and %2$lld points past the end, so
    // both stay; only %1$lld is filled.
    const std::vector<Strings::Argument> integer{std::int64_t{-1234567}};
    EXPECT_EQ(detail::formatModuleText("%1$lld / %1$@ / %2$lld", integer, en), "-1,234,567 / %1$@ / %2$lld");
}

TEST(ModuleImages, CatalogueNamesEachAssetOnceAndKeepsTheUnderscore) {
    using Images = InboxSweepModuleAsset::Images::Images;
    EXPECT_EQ(Images(Images::emailCleanupDisabled).assetName(), "EmailCleanup_Disabled");
    EXPECT_EQ(InboxSweepModuleAsset::image(Images::emailCleanupDisabled).name(), "EmailCleanup_Disabled");
    EXPECT_EQ(InboxSweepModuleAsset::Images::image(Images::gmailMark), Images::image(Images::gmailMark));
    // The set drops repeated names, so two cases sharing an asset name would lower the final
    // count.
    std::set<std::string> names;
    for (const auto image : Images::allCases()) {
        names.insert(std::string(image.assetName()));
        EXPECT_TRUE(InboxSweepModuleResources::bundle().path("Images/" + std::string(image.assetName()), "svg"))
            << image.assetName();
    }
    EXPECT_EQ(names.size(), 26u);
}

} // namespace
