/*
 * Checks the string and asset catalogues, the resource bundle and the text lookup of the notice
 * board. The catalogue tests compare complete ordered lists, so adding, dropping or reordering an
 * entry fails them until the expected list is updated too. The lookup tests run either over the
 * shipped bundle or over a fixture bundle whose tables differ in which keys they hold, so that
 * each fallback step gives a different text. The language comes from the process locale, which
 * ScopedLocale sets for a block, or from a Locale passed straight to the lookup.
 */
#include <NoticeBoardUI/Resources/NoticeBoardUIAsset.hpp>
#include <NoticeBoardUI/Resources/NoticeBoardUIResources.hpp>
#include <NoticeBoardUI/Resources/NoticeBoardUIStrings.hpp>
#include <NoticeBoardUI/Resources/NoticeBoardUIText.hpp>

#include <NoticeBoardUI/Testing/ScopedLocale.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Strings = NoticeBoardUIStrings;
using Images = NoticeBoardUIAsset::Assets::Images;
using Platform::Foundation::Bundle;
using Platform::Foundation::Locale;

// The bundle is built on the first call and shared by the later ones, so the returned reference
// stays valid while tests run. RUVO_TEST_DIR has to be defined by the build as a path.
const Bundle& textBundle() {
    static const Bundle bundle(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "TextBundle");
    return bundle;
}

TEST(NoticeBoardUIStrings, CatalogueEqualsTheKeysAndArgumentCountsOfTheTables) {
    // Pairs of key and number of arguments. The vectors are compared element by element, so the
    // order counts: the five keys with one argument come first, then the nine without.
    const std::vector<std::pair<std::string, std::size_t>> golden{
        {"NotificationCenter_Card_Timestamp_Day_abbreviation", 1},
        {"NotificationCenter_Card_Timestamp_Generic", 1},
        {"NotificationCenter_Card_Timestamp_Month_abbreviation", 1},
        {"NotificationCenter_Card_Timestamp_Week_abbreviation", 1},
        {"NotificationCenter_Card_Timestamp_Year_abbreviation", 1},
        {"NotificationCenter_Card_Timestamp_Today", 0},
        {"NotificationCenter_Card_Timestamp_Yesterday", 0},
        {"NotificationCenter_Panel_Empty_Subtitle", 0},
        {"NotificationCenter_Panel_Empty_Title", 0},
        {"NotificationCenter_Panel_ReadSection_Title", 0},
        {"NotificationCenter_Panel_Title", 0},
        {"NotificationCenter_Panel_UnreadSection_Empty_Subtitle", 0},
        {"NotificationCenter_Panel_UnreadSection_Empty_Title", 0},
        {"NotificationCenter_Panel_UnreadSection_Title", 0},
    };
    std::vector<std::pair<std::string, std::size_t>> reported;
    for (const auto& entry : Strings::keyEntries()) {
        reported.emplace_back(std::string(entry.key), entry.argumentCount);
    }
    EXPECT_EQ(reported, golden);
    EXPECT_EQ(Strings::table, "Localizable");
    // The key uses underscores and capitals while the case name below follows the C++ spelling;
    // the two are checked apart because neither is a plain copy of the other.
    EXPECT_EQ(Strings(Strings::notificationCenterPanelUnreadSectionTitle).key(),
              "NotificationCenter_Panel_UnreadSection_Title");
    // The argument is kept as the raw string "3"; it is put into a text only at lookup, which is
    // why the same value can later give "3d", "3 days" or "3 j".
    const auto day = Strings::notificationCenterCardTimestampDayAbbreviation("3");
    EXPECT_EQ(day.caseName(), "notificationCenterCardTimestampDayAbbreviation");
    EXPECT_EQ(day.arguments(), std::vector<std::string>{"3"});
    EXPECT_TRUE(Strings(Strings::notificationCenterPanelReadSectionTitle).arguments().empty());
}

TEST(NoticeBoardUIAsset, CatalogueEqualsTheSeventeenAssetNames) {
    // Pairs of case name and asset name. They often differ, and not by one rule: saleTeaser maps
    // to sale_teaser, but closeTeaserXmark maps to close-teaser-xmark.
    const std::vector<std::pair<std::string, std::string>> golden{
        {"fallback", "fallback"},
        {"fallbackTeaser", "fallback_teaser"},
        {"generic", "generic"},
        {"genericTeaser", "generic_teaser"},
        {"legal", "legal"},
        {"legalTeaser", "legal_teaser"},
        {"messageCloudHeart", "messageCloudHeart"},
        {"messageCloudHeartTeaser", "messageCloudHeart_teaser"},
        {"messageCloudRegular", "messageCloudRegular"},
        {"messageCloudRegularTeaser", "messageCloudRegular_teaser"},
        {"promo", "promo"},
        {"promoTeaser", "promo_teaser"},
        {"sale", "sale"},
        {"saleTeaser", "sale_teaser"},
        {"closeTeaserXmark", "close-teaser-xmark"},
        {"emptyStateBell", "empty-state-bell"},
        {"icon", "icon"},
    };
    std::vector<std::pair<std::string, std::string>> reported;
    for (const auto image : Images::allCases()) {
        reported.emplace_back(std::string(image.caseName()), std::string(image.assetName()));
    }
    EXPECT_EQ(reported, golden);
    // The three accessors give the same handle.
    for (const auto image : {Images(Images::icon), Images(Images::closeTeaserXmark), Images(Images::emptyStateBell)}) {
        EXPECT_EQ(NoticeBoardUIAsset::image(image).name(), image.assetName());
        EXPECT_EQ(NoticeBoardUIAsset::Assets::image(image), NoticeBoardUIAsset::image(image));
        EXPECT_EQ(Images::image(image), NoticeBoardUIAsset::image(image));
    }
}

TEST(NoticeBoardUIResources, BundleIsFoundOnceBesideTheLibrary) {
    const auto& first = NoticeBoardUIResources::bundle();
    // Addresses are compared, not contents: a second call has to return the very same object.
    EXPECT_EQ(&first, &NoticeBoardUIResources::bundle());
    // One file from each resource folder is looked up on disk, so a bundle path that exists but
    // lacks its contents fails here.
    EXPECT_TRUE(std::filesystem::is_regular_file(first.resourcePath() / "Localizable" / "en.json"));
    EXPECT_TRUE(std::filesystem::is_regular_file(first.resourcePath() / "Images" / "close-teaser-xmark.svg"));
}

TEST(NoticeBoardUIStrings, ShippedEnglishTextsFormatTheirArgument) {
    // Strings::text gets no locale argument, so the process locale is pinned for the whole test.
    Testing::ScopedLocale english("en_US.UTF-8");
    EXPECT_EQ(Strings::text(Strings::notificationCenterCardTimestampDayAbbreviation("3")), "3d");
    // The texts nest: the week text turns "2" into "2w", and that result is the argument of the
    // generic text, giving "2w ago".
    EXPECT_EQ(Strings::text(Strings::notificationCenterCardTimestampGeneric(
                  Strings::text(Strings::notificationCenterCardTimestampWeekAbbreviation("2")))),
              "2w ago");
    EXPECT_EQ(Strings::text(Strings::notificationCenterPanelTitle), "Notifications");
    EXPECT_EQ(Strings::englishText(Strings::notificationCenterCardTimestampYesterday), "Yesterday");
}

// Over a bundle that holds French: the process's language picks the table, a French override does not.
TEST(NoticeBoardUIStrings, OverriddenLocaleChangesNothing) {
    const auto day = Strings::notificationCenterCardTimestampDayAbbreviation("3");
    // The lambda does the lookup anew on each call, so the same expression can be repeated under
    // different locales and overrides.
    const auto lookUp = [&] { return detail::centreText(day, textBundle()); };
    {
        Testing::ScopedLocale french("fr_FR.UTF-8");
        // This is an ASSERT because the checks below mean nothing unless the fixture really has a
        // French text: an answer of "3 days" under a French override would then prove nothing.
        ASSERT_EQ(lookUp(), "3 j") << "the bundle answers in French for a French user";
    }
    Testing::ScopedLocale english("en_US.UTF-8");
    EXPECT_EQ(lookUp(), "3 days");
    EXPECT_EQ(Strings::withOverriddenLocale(Locale("fr_FR"), lookUp), "3 days");
    // The provider is set through a static function and outlasts this test body, so the last
    // statement replaces it with one that returns no locale.
    Strings::setOverriddenLocaleStrorage([] { return std::optional<Locale>(Locale("fr_FR")); });
    EXPECT_EQ(lookUp(), "3 days");
    EXPECT_EQ(Strings::text(day), detail::centreText(day, NoticeBoardUIResources::bundle()))
        << "the centre's own texts go the same way";
    Strings::setOverriddenLocaleStrorage([] { return std::optional<Locale>(); });
}

TEST(NoticeBoardUIStrings, LookupFallsBackFromTheUserLanguageToEnglishToTheKey) {
    const auto day = Strings::notificationCenterCardTimestampDayAbbreviation("3");
    const auto generic = Strings::notificationCenterCardTimestampGeneric("5d");
    // One lookup with its two expected results: text prefers the language of locale, englishText
    // prefers English. For day under fr_FR these are "3 j" and "3 days". The preference is not
    // absolute: a key found only in the French table gives "Rien" for both.
    struct Case {
        const char* name;
        Strings string;
        Locale locale;
        std::string text;
        std::string englishText;
    } cases[] = {
        {"user's language", day, Locale("fr_FR"), "3 j", "3 days"},
        {"English for a key the user's table lacks", Strings::notificationCenterPanelTitle, Locale("fr_FR"),
         "All notices", "All notices"},
        {"the user's table when the English one lacks the key", Strings::notificationCenterPanelEmptyTitle,
         Locale("fr_FR"), "Rien", "Rien"},
        // "%%" stays one percent sign, also beside an argument.
        {"English", generic, Locale("en_US"), "5d ago (100%)", "5d ago (100%)"},
        {"no language", day, Locale("C"), "3 days", "3 days"},
        {"a key no table holds comes back as itself", Strings::notificationCenterPanelReadSectionTitle, Locale("fr_FR"),
         "NotificationCenter_Panel_ReadSection_Title", "NotificationCenter_Panel_ReadSection_Title"},
    };
    for (const auto& c : cases) {
        // The locale is passed in here, so these cases do not depend on the process locale.
        EXPECT_EQ(detail::centreText(c.string, textBundle(), c.locale), c.text) << c.name;
        EXPECT_EQ(detail::englishCentreText(c.string, textBundle(), c.locale), c.englishText) << c.name;
    }
}

} // namespace
