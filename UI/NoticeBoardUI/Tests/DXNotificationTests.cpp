#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotification.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationError.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/Locale.hpp>
#include <Platform/Localization/LocalizationOverride.hpp>
#include <Platform/Localization/Testing/RecordingLocalizationOverride.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::ErrorKind;
using NoticeBoardUI::TestSupport::url;
using Platform::Foundation::Date;
using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using Platform::Foundation::Locale;
using Platform::Foundation::URL;
using ImageKind = NotificationImageReference::ImageKind;
using InternalImage = NotificationImageInternalReference;

DXNotificationLocalizedString text(std::map<std::string, std::string> localizations,
                                   std::optional<std::string> nonLocalized = std::nullopt) {
    return {std::move(localizations), std::move(nonLocalized)};
}

/// The members every row starts from, in this order; a row replaces, removes (none) or adds members.
using Members = std::vector<std::pair<std::string, std::optional<std::string>>>;
const Members baseMembers = {
    {"id", R"("spring-sale")"},
    {"title", R"({"localizations": {"en": "Spring sale"}})"},
    {"message", R"({"localizations": {}, "nonLocalized": "Save now"})"},
    {"timestamp", "1700000000"},
    {"image", R"("generic")"},
    {"presentations", R"(["teaser"])"},
};

std::string object(const Members& changes) {
    Members members = baseMembers;
    for (const auto& change : changes) {
        const auto found = std::ranges::find(members, change.first, &Members::value_type::first);
        if (found != members.end()) {
            found->second = change.second;
        } else {
            members.push_back(change);
        }
    }
    std::string json = "{";
    for (const auto& [key, value] : members) {
        if (value) {
            json += (json.size() > 1 ? ", \"" : "\"") + key + "\": " + *value;
        }
    }
    return json + "}";
}

DXNotification baseRecord() {
    return DXNotification{
        .id = "spring-sale",
        .title = text({{"en", "Spring sale"}}),
        .message = text({}, "Save now"),
        .timestamp = Date::fromTimeIntervalSince1970(1700000000),
        .image = {ImageKind::predefined(InternalImage::generic)},
        .presentations = {NotificationPresentation::teaser},
    };
}

struct DecodingFailure {
    DecodingError::Kind kind;
    std::string path;
};
using Outcome = std::variant<std::function<void(DXNotification&)>, DecodingFailure, ErrorKind>;

Outcome record(std::function<void(DXNotification&)> edit = [](DXNotification&) {}) {
    return edit;
}

struct ReadCase {
    std::string name;
    Members changes;
    Outcome expected;
};

const std::vector<ReadCase>& readCases() {
    using K = DecodingError::Kind;
    static const std::vector<ReadCase> cases = {
        {"base object", {}, record()},
        {"empty id", {{"id", R"("")"}}, record([](auto& n) { n.id = ""; })},
        {"missing id", {{"id", std::nullopt}}, DecodingFailure{K::keyNotFound, "id"}},
        {"title without localizations",
         {{"title", R"({"nonLocalized": "x"})"}},
         DecodingFailure{K::keyNotFound, "title.localizations"}},
        {"title with a non-string localization",
         {{"title", R"({"localizations": {"en": 5}})"}},
         DecodingFailure{K::typeMismatch, "title.localizations.en"}},
        {"null message", {{"message", "null"}}, DecodingFailure{K::valueNotFound, "message"}},
        // Image: a custom object first, then a built-in name.
        {"built-in image sale", {{"image", R"("sale")"}}, record([](auto& n) {
             n.image = {ImageKind::predefined(InternalImage::sale)};
         })},
        {"image name in another case", {{"image", R"("Sale")"}}, ErrorKind::invalidImageName},
        {"empty image name", {{"image", R"("")"}}, ErrorKind::invalidImageName},
        {"null image", {{"image", "null"}}, ErrorKind::noImageData},
        {"missing image", {{"image", std::nullopt}}, ErrorKind::noImageData},
        {"image as a number", {{"image", "5"}}, DecodingFailure{K::typeMismatch, "image"}},
        {"custom image with only an icon",
         {{"image", R"({"icon": "https://cdn.example.com/a.png"})"}},
         record([](auto& n) {
             n.image = {ImageKind::custom({url("https://cdn.example.com/a.png"), std::nullopt})};
         })},
        {"custom image with a teaser icon",
         {{"image", R"({"icon": "https://cdn.example.com/a.png", "teaserIcon": "https://cdn.example.com/t.png"})"}},
         record([](auto& n) {
             n.image = {
                 ImageKind::custom({url("https://cdn.example.com/a.png"), url("https://cdn.example.com/t.png")})};
         })},
        {"custom image with only a teaser icon",
         {{"image", R"({"teaserIcon": "https://cdn.example.com/t.png"})"}},
         DecodingFailure{K::typeMismatch, "image"}},
        {"custom image whose teaser icon is no URL",
         {{"image", R"({"icon": "https://cdn.example.com/a.png", "teaserIcon": "not a url"})"}},
         DecodingFailure{K::typeMismatch, "image"}},
        // Presentations.
        {"unknown presentations dropped, order and repeats kept",
         {{"presentations", R"(["modal", "banner", "teaser", "modal"])"}},
         record([](auto& n) {
             using enum NotificationPresentation;
             n.presentations = {modal, teaser, modal};
         })},
        {"no presentations", {{"presentations", "[]"}}, record([](auto& n) { n.presentations = {}; })},
        {"missing presentations", {{"presentations", std::nullopt}}, DecodingFailure{K::keyNotFound, "presentations"}},
        {"non-string presentation",
         {{"presentations", R"(["teaser", 1])"}},
         DecodingFailure{K::typeMismatch, "presentations.1"}},
        // Times are whole seconds as JSON integers.
        {"timestamp as a string", {{"timestamp", R"("1700000000")"}}, DecodingFailure{K::typeMismatch, "timestamp"}},
        {"timestamp with a fraction", {{"timestamp", "1.5"}}, DecodingFailure{K::dataCorrupted, "timestamp"}},
        {"expiration", {{"expiration", "1800000000"}}, record([](auto& n) {
             n.expiration = Date::fromTimeIntervalSince1970(1800000000);
         })},
        {"null expiration", {{"expiration", "null"}}, record()},
        {"expiration as a string", {{"expiration", R"("soon")"}}, DecodingFailure{K::typeMismatch, "expiration"}},
        // Action.
        {"deeplink action",
         {{"action", R"({"buttonTitle": {"localizations": {"en": "Open"}}, "deeplink": "sparrowick://sale"})"}},
         record([](auto& n) {
             n.action = NotificationActionReference{text({{"en", "Open"}}), url("sparrowick://sale"), std::nullopt};
         })},
        {"modal action",
         {{"action", R"({"buttonTitle": {"localizations": {}}, "modal": "https://cdn.example.com/m.zip"})"}},
         record([](auto& n) {
             n.action = NotificationActionReference{text({}), std::nullopt, url("https://cdn.example.com/m.zip")};
         })},
        {"null action", {{"action", "null"}}, record()},
        {"action with deeplink and modal",
         {{"action",
           R"({"buttonTitle": {"localizations": {}}, "deeplink": "https://a.example", "modal": "https://b.example"})"}},
         ErrorKind::actionIsBothModalAndDeeplink},
        {"action with neither link",
         {{"action", R"({"buttonTitle": {"localizations": {}}})"}},
         ErrorKind::actionIsEmpty},
        {"action without a button title, read before validation",
         {{"action", R"({"deeplink": "https://a.example", "modal": "https://b.example"})"}},
         DecodingFailure{K::keyNotFound, "action.buttonTitle"}},
        {"action link that is no URL",
         {{"action", R"({"buttonTitle": {"localizations": {}}, "deeplink": "a b"})"}},
         DecodingFailure{K::dataCorrupted, "action.deeplink"}},
        // Lenient metadata.
        {"version", {{"version", "7"}}, record([](auto& n) { n.version = 7; })},
        {"version of another type", {{"version", R"("7")"}}, record()},
        {"version with a fraction", {{"version", "7.5"}}, record()},
        {"autoModal true", {{"autoModal", "true"}}, record([](auto& n) { n.autoModal = true; })},
        {"autoModal as a number", {{"autoModal", "1"}}, record()},
        {"autoModal as a string", {{"autoModal", R"("true")"}}, record()},
        {"empty test id with a branch", {{"testID", R"("")"}, {"testBranch", R"("B")"}}, record()},
        {"test id alone", {{"testID", R"("exp-1")"}}, record([](auto& n) {
             n.abTest = NotificationABTest{"exp-1", std::nullopt, "Unknown"};
         })},
        {"empty tier, untrimmed branch",
         {{"testID", R"("exp-1")"}, {"testTier", R"("")"}, {"testBranch", R"(" b ")"}},
         record([](auto& n) {
             n.abTest = NotificationABTest{"exp-1", std::nullopt, " b "};
         })},
        {"whole tag",
         {{"testID", R"("exp-1")"}, {"testTier", R"("t2")"}, {"testBranch", R"("B")"}},
         record([](auto& n) {
             n.abTest = NotificationABTest{"exp-1", "t2", "B"};
         })},
        {"test fields of another type", {{"testID", "1"}, {"testTier", "[]"}, {"testBranch", "{}"}}, record()},
        // Targeting never fails the record.
        {"faulty targeting", {{"includedApps", R"("org.example.app")"}}, record([](auto& n) {
             n.appTargeting = NotificationAppTargeting::malformed(
                 NotificationAppTargeting::Malformation::notAList(NotificationAppTargeting::Key::includedApps));
         })},
        // The first failing step decides the error.
        {"title before image", {{"title", std::nullopt}, {"image", "5"}}, DecodingFailure{K::keyNotFound, "title"}},
        {"timestamp before image",
         {{"timestamp", R"("x")"}, {"image", R"("Sale")"}},
         DecodingFailure{K::typeMismatch, "timestamp"}},
        {"image before presentations",
         {{"image", std::nullopt}, {"presentations", std::nullopt}},
         ErrorKind::noImageData},
        {"presentations before action",
         {{"presentations", std::nullopt}, {"action", R"({"buttonTitle": {"localizations": {}}})"}},
         DecodingFailure{K::keyNotFound, "presentations"}},
    };
    return cases;
}

/// The record, or the failure as an outcome to compare.
std::variant<DXNotification, DecodingFailure, ErrorKind> readWire(std::string_view json) {
    try {
        return JSONDecoder().decode<DXNotification>(json);
    } catch (const DecodingError& error) {
        return DecodingFailure{error.kind(), error.codingPathText()};
    } catch (const DXNotificationError& error) {
        return error.kind();
    }
}

TEST(DXNotificationReading, EachKeyIsReadDefaultedOrRefusedInItsOrder) {
    for (const auto& c : readCases()) {
        SCOPED_TRACE(c.name);
        const auto got = readWire(object(c.changes));
        if (const auto* edit = std::get_if<0>(&c.expected)) {
            DXNotification expected = baseRecord();
            (*edit)(expected);
            const auto* record = std::get_if<DXNotification>(&got);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(*record, expected);
        } else if (const auto* failure = std::get_if<DecodingFailure>(&c.expected)) {
            const auto* error = std::get_if<DecodingFailure>(&got);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->kind, failure->kind);
            EXPECT_EQ(error->path, failure->path);
        } else {
            const auto* kind = std::get_if<ErrorKind>(&got);
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(*kind, std::get<ErrorKind>(c.expected));
        }
    }
}

TEST(DXNotificationReading, ANonObjectFailsWithThePlatformError) {
    EXPECT_EQ(std::get<DecodingFailure>(readWire("null")).kind, DecodingError::Kind::valueNotFound);
    EXPECT_EQ(std::get<DecodingFailure>(readWire(R"("spring-sale")")).kind, DecodingError::Kind::typeMismatch);
}

TEST(DXNotificationReading, OneBadRecordFailsTheWholeArray) {
    const std::string array =
        "[" + object({}) + ", " + object({{"image", R"("coupon")"}}) + ", " + object({{"id", R"("other")"}}) + "]";
    try {
        (void)JSONDecoder().decode<std::vector<DXNotification>>(array);
        FAIL() << "the array decoded";
    } catch (const DXNotificationError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::invalidImageName);
    }
    const auto good = JSONDecoder().decode<std::vector<DXNotification>>("[" + object({}) + "]");
    EXPECT_EQ(good, std::vector<DXNotification>{baseRecord()});
}

TEST(DXNotificationWriting, EveryDecodableRowReadsBackAsItsRecord) {
    const JSONEncoder encoder;
    for (const auto& c : readCases()) {
        const auto got = readWire(object(c.changes));
        const auto* record = std::get_if<DXNotification>(&got);
        if (!record) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const std::string written = encoder.encode(*record);
        const auto back = readWire(written);
        ASSERT_TRUE(std::holds_alternative<DXNotification>(back)) << written;
        const auto& reread = std::get<DXNotification>(back);
        if (record->appTargeting.malformation()) {
            // A faulty targeting is stored as an empty included list.
            EXPECT_EQ(reread.appTargeting,
                      NotificationAppTargeting::malformed(NotificationAppTargeting::Malformation::emptyList(
                          NotificationAppTargeting::Key::includedApps)));
            DXNotification normalised = *record;
            normalised.appTargeting = reread.appTargeting;
            EXPECT_EQ(reread, normalised);
        } else {
            EXPECT_EQ(reread, *record);
        }
        EXPECT_EQ(encoder.encode(reread), written);
    }
}

TEST(DXNotificationWriting, KeysAppearOnlyWhenPresentAndTimesAsWholeSeconds) {
    const JSONEncoder encoder({.escapesSlashes = false});
    DXNotification bare = baseRecord();
    bare.timestamp = Date::fromTimeIntervalSince1970(1700000000.9);
    EXPECT_EQ(encoder.encode(bare),
              R"({"id":"spring-sale","title":{"localizations":{"en":"Spring sale"}},)"
              R"("message":{"localizations":{},"nonLocalized":"Save now"},"timestamp":1700000000,"image":"generic",)"
              R"("presentations":["teaser"]})");

    DXNotification full = baseRecord();
    full.timestamp = Date::fromTimeIntervalSince1970(-1.5);
    full.expiration = Date::fromTimeIntervalSince1970(1800000000.5);
    full.image = {ImageKind::custom({url("https://cdn.example.com/a.png"), url("https://cdn.example.com/t.png")})};
    full.presentations = {NotificationPresentation::modal, NotificationPresentation::teaser};
    full.action = NotificationActionReference{text({}), std::nullopt, url("https://cdn.example.com/m.zip")};
    full.version = 3;
    full.autoModal = true;
    full.abTest = NotificationABTest{"exp-1", "t2", "B"};
    full.appTargeting = NotificationAppTargeting::restricted({std::set<std::string>{"b.app", "a.app"}, std::nullopt});
    EXPECT_EQ(encoder.encode(full),
              R"({"id":"spring-sale","title":{"localizations":{"en":"Spring sale"}},)"
              R"("message":{"localizations":{},"nonLocalized":"Save now"},"timestamp":-1,"expiration":1800000000,)"
              R"("image":{"icon":"https://cdn.example.com/a.png","teaserIcon":"https://cdn.example.com/t.png"},)"
              R"("presentations":["modal","teaser"],)"
              R"("action":{"buttonTitle":{"localizations":{}},"modal":"https://cdn.example.com/m.zip"},)"
              R"("version":3,"autoModal":true,"testID":"exp-1","testTier":"t2","testBranch":"B",)"
              R"("includedApps":["a.app","b.app"]})");

    const auto missingBranch = std::get<DXNotification>(readWire(object({{"testID", R"("exp-1")"}})));
    const std::string written = encoder.encode(missingBranch);
    EXPECT_NE(written.find(R"("testID":"exp-1","testBranch":"Unknown")"), std::string::npos) << written;
    EXPECT_EQ(std::get<DXNotification>(readWire(written)).abTest->branch, "Unknown");
}

TEST(DXNotificationWriting, AnActionWithoutExactlyOneTargetIsNotWritten) {
    const JSONEncoder encoder;
    for (const auto& [action, kind] :
         {std::pair{NotificationActionReference{text({}), url("https://a.example"), url("https://b.example")},
                    ErrorKind::actionIsBothModalAndDeeplink},
          std::pair{NotificationActionReference{text({}), std::nullopt, std::nullopt}, ErrorKind::actionIsEmpty}}) {
        DXNotification notification = baseRecord();
        notification.action = action;
        try {
            (void)encoder.encode(notification);
            ADD_FAILURE() << "written";
        } catch (const DXNotificationError& error) {
            EXPECT_EQ(error.kind(), kind);
            EXPECT_EQ(error.description(), error.message());
        }
    }
}

TEST(DXNotificationLocalizedText, ChoosesByIdentifierThenLanguageThenSmallestPrefixedKey) {
    struct Case {
        std::string name;
        std::map<std::string, std::string> localizations;
        std::optional<std::string> nonLocalized;
        std::string userLocale;
        std::optional<std::string> overrideLocale;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"smallest key beginning with the language",
         {{"pt-PT", "PT"}, {"pt-BR", "BR"}},
         std::nullopt,
         "pt_BR.UTF-8",
         std::nullopt,
         "BR"},
        {"non-localized when no key fits", {{"en", "EN"}}, "Plain", "de_DE.UTF-8", std::nullopt, "Plain"},
        {"empty without any text", {}, std::nullopt, "de_DE", std::nullopt, ""},
        {"underscore identifier, not the hyphenated tag",
         {{"pt-BR", "hyphen"}, {"pt_BR", "underscore"}},
         std::nullopt,
         "pt-BR",
         std::nullopt,
         "underscore"},
        {"identifier before language",
         {{"pt", "language"}, {"pt_BR", "identifier"}},
         std::nullopt,
         "pt_BR",
         std::nullopt,
         "identifier"},
        {"language before prefixed keys",
         {{"pt", "language"}, {"pt-AO", "prefixed"}},
         std::nullopt,
         "pt_BR",
         std::nullopt,
         "language"},
        {"prefixes are case-sensitive", {{"PT-br", "upper"}}, "Plain", "pt_BR", std::nullopt, "Plain"},
        {"C locale matches no key", {{"ar", "Arabic"}, {"en", "English"}}, "Plain", "C", std::nullopt, "Plain"},
        {"POSIX locale without a fallback", {{"ar", "Arabic"}}, std::nullopt, "POSIX", std::nullopt, ""},
        {"the override decides", {{"en", "EN"}, {"de", "DE"}}, std::nullopt, "en_US", "de", "DE"},
        {"override with a region",
         {{"pt-PT", "PT"}, {"pt_BR", "BR"}, {"en", "EN"}},
         std::nullopt,
         "en_US",
         "pt_BR",
         "BR"},
        {"override without a fitting key", {{"en", "EN"}}, "Plain", "en_US", "fr", "Plain"},
    };
    const auto center = Platform::Publishers::NotificationCenter::make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Localization::Testing::RecordingLocalizationOverride localizationOverride(*center);
        localizationOverride.setOverriddenLocalization(c.overrideLocale);
        const DXNotificationLocalizedString string{c.localizations, c.nonLocalized};
        EXPECT_EQ(string.resolvedValue(localizationOverride, Locale(c.userLocale)), c.expected);
    }
}

TEST(DXNotificationLocalizedText, ReadsTheProcessOverrideOnEveryCall) {
    auto& shared = Platform::Localization::LocalizationOverride::shared();
    const DXNotificationLocalizedString string{{{"de", "DE"}, {"fr", "FR"}}, "Plain"};
    shared.setOverriddenLocalization("de");
    EXPECT_EQ(string.resolvedValue(), "DE");
    shared.setOverriddenLocalization("fr");
    EXPECT_EQ(string.resolvedValue(), "FR");
    shared.setOverriddenLocalization(std::nullopt);
    EXPECT_EQ(string.resolvedValue(), string.resolvedValue(shared, Locale::current()));
}

} // namespace
} // namespace NoticeBoardUI
