/*
 * Pins down the behaviour of the notification model: the kind of its action, change reports,
 * equality, image names, expiry and modal reloads. The fixture builds one fully filled
 * notification together with its wire record, and tests alter a fresh copy of it, so a differing
 * result comes from that one change. Time and the main loop are driven by hand: expiry reads a
 * local variable as its clock, and queued reloads run only when the test drains the loop.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/Notification.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::ActionKind;
using NoticeBoardUI::TestSupport::NoOpener;
using NoticeBoardUI::TestSupport::url;
using Platform::Foundation::Date;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::URL;
using Image = NotificationImageReference;

// Converts the teaser only when one is given, so std::nullopt stays an absent URL and does not
// become an empty one.
Image custom(const std::string& icon, std::optional<std::string> teaser) {
    std::optional<URL> teaserURL;
    if (teaser) {
        teaserURL = url(*teaser);
    }
    return Image{Image::ImageKind::custom({url(icon), teaserURL})};
}

Image predefined(NotificationImageInternalReference image) {
    return Image{Image::ImageKind::predefined(image)};
}

class NotificationModelTest : public ::testing::Test {
protected:
    Platform::FileKeeper::Testing::RecordingFileKeeperService files_;
    std::shared_ptr<NoOpener> opener_ = std::make_shared<NoOpener>();

    // The id and storage folder have defaults so that the equality table can vary them while the
    // reference stays the same.
    [[nodiscard]] NotificationAction action(NotificationActionReference reference, const std::string& id = "n1",
                                            const std::string& storage = "/store") const {
        return NotificationAction(std::move(reference), files_, opener_, nullptr, id, URL::fileURL(storage, true));
    }

    // Leaves the third member empty; the action kind test fills that one instead of the link to
    // get a modal action.
    [[nodiscard]] static NotificationActionReference linkTo(const std::string& link) {
        return {DXNotificationLocalizedString{{{"en", "Open"}}, std::nullopt}, url(link), std::nullopt};
    }

    // Each call returns an independent but equal value, which the equality test relies on.
    // Timestamp, image and presentations are copied from the record, so model and wire data agree
    // until a test changes one side.
    [[nodiscard]] Notification sample() const {
        DXNotification record{
            .id = "n1",
            .title = {{{"en", "Spring sale"}}, std::nullopt},
            .message = {{{"en", "Half off"}}, std::nullopt},
            .timestamp = Date::fromTimeIntervalSince1970(1'700'000'000),
            .expiration = Date::fromTimeIntervalSince1970(1'800'000'000),
            .image = predefined(NotificationImageInternalReference::sale),
            .presentations = {NotificationPresentation::teaser, NotificationPresentation::modal},
            .action = linkTo("https://example.com/sale"),
            .version = 3,
            .autoModal = true,
            .abTest = NotificationABTest{"T", "2", "B"},
        };
        return Notification{
            .id = "n1",
            .title = "Spring sale",
            .message = "Half off",
            .actionButtonTitle = "Open",
            .timestamp = record.timestamp,
            .image = record.image,
            .presentations = record.presentations,
            .autoModal = true,
            .action = action(linkTo("https://example.com/sale")),
            .dxNotification = record,
        };
    }
};

TEST_F(NotificationModelTest, ActionKindFollowsTheAction) {
    Notification notification = sample();
    // Without an action, hasAction() is false and the kind is none. The last row of the table
    // below reaches none differently: an action exists, but its reference holds neither URL, so
    // hasAction() is true.
    notification.action.reset();
    notification.actionButtonTitle.reset();
    EXPECT_FALSE(notification.hasAction());
    EXPECT_EQ(notification.actionKind(), ActionKind::none);

    const std::pair<NotificationActionReference, ActionKind> cases[] = {
        {linkTo("https://example.com"), ActionKind::link},
        {linkTo("sparrowick://open"), ActionKind::deeplink},
        {{{}, std::nullopt, url("https://cdn.example.com/p.zip")}, ActionKind::modal},
        {{{}, std::nullopt, std::nullopt}, ActionKind::none},
    };
    for (const auto& [reference, kind] : cases) {
        notification.action = action(reference);
        EXPECT_TRUE(notification.hasAction());
        EXPECT_EQ(notification.actionKind(), kind);
    }
}

TEST_F(NotificationModelTest, MarkOperationsStoreThenReportTheChangedValueAndAssignmentNeverReports) {
    Notification notification = sample();
    // Setting the state must also work while no handler is installed.
    notification.setReadState(true);
    EXPECT_TRUE(notification.isRead) << "no handler: only stored";

    std::vector<Notification> reported;
    notification.updateHandler = [&](const Notification& changed) { reported.push_back(changed); };
    // Plain assignment to the fields bypasses the handler, so the list is still empty afterwards.
    // It also sets isDismissed to true, which the first report must carry along.
    notification.isRead = false;
    notification.isDismissed = true;
    notification.isExpired = [] { return true; };
    EXPECT_TRUE(reported.empty());

    // The second identical call is reported too: setters do not filter out unchanged values, so
    // two read calls and one dismissal make three reports.
    notification.setReadState(true);
    notification.setReadState(true);
    notification.setDismissedState(false);
    ASSERT_EQ(reported.size(), 3U);
    // Each report is a copy taken at its call. The first still shows isDismissed as true, although
    // the last call has since cleared it, and the last keeps the read state set before.
    EXPECT_TRUE(reported[0].isRead);
    EXPECT_TRUE(reported[0].isDismissed);
    EXPECT_TRUE(reported[1].isRead);
    EXPECT_FALSE(reported[2].isDismissed);
    EXPECT_TRUE(reported[2].isRead);
    EXPECT_FALSE(notification.isDismissed);
}

TEST_F(NotificationModelTest, EqualityComparesTheListedFieldsOnly) {
    // A row makes one change to a fresh sample; equal tells whether the result must still match
    // the untouched one. Rows named "wire" alter only dxNotification.
    struct Row {
        const char* change;
        std::function<void(Notification&)> apply;
        bool equal;
    };
    // Declared before the rows because the publisher row captures it by reference and uses it when
    // applied.
    const Platform::Publishers::CurrentValueSubject<ModalPayload, Platform::Publishers::Never> subject(
        ModalPayload{NotificationModalStatus::idle(), [] {}});
    const std::vector<Row> rows{
        {"id", [](Notification& n) { n.id = "n2"; }, false},
        {"isRead", [](Notification& n) { n.isRead = true; }, false},
        {"isDismissed", [](Notification& n) { n.isDismissed = true; }, false},
        {"title", [](Notification& n) { n.title = "Summer sale"; }, false},
        {"message", [](Notification& n) { n.message = "Half price"; }, false},
        {"timestamp", [](Notification& n) { n.timestamp = n.timestamp.addingTimeInterval(1); }, false},
        {"image", [](Notification& n) { n.image = predefined(NotificationImageInternalReference::promo); }, false},
        {"presentations reordered",
         [](Notification& n) {
             // Same two elements, swapped: the order of presentations counts, not just the set.
             n.presentations = {NotificationPresentation::modal, NotificationPresentation::teaser};
         },
         false},
        {"presentations shorter", [](Notification& n) { n.presentations.pop_back(); }, false},
        {"autoModal", [](Notification& n) { n.autoModal = false; }, false},
        {"action removed", [](Notification& n) { n.action.reset(); }, false},
        {"action reference", [&](Notification& n) { n.action = action(linkTo("https://example.com/other")); }, false},
        {"action's id and storage only",
         [&](Notification& n) { n.action = action(linkTo("https://example.com/sale"), "other", "/elsewhere"); }, true},
        {"wire version", [](Notification& n) { n.dxNotification.version = 4; }, false},
        {"wire version absent", [](Notification& n) { n.dxNotification.version.reset(); }, false},
        {"wire experiment tier", [](Notification& n) { n.dxNotification.abTest->tier.reset(); }, false},
        {"wire experiment absent", [](Notification& n) { n.dxNotification.abTest.reset(); }, false},
        {"wire targeting",
         [](Notification& n) {
             // Targeting is one of the wire fields that do count, along with the version and the
             // experiment.
             n.dxNotification.appTargeting = NotificationAppTargeting::restricted({std::set<std::string>{"a"}, {}});
         },
         false},
        {"actionButtonTitle", [](Notification& n) { n.actionButtonTitle = "Go"; }, true},
        {"wasAutoPresented", [](Notification& n) { n.wasAutoPresented = true; }, true},
        {"isExpired", [](Notification& n) { n.isExpired = [] { return true; }; }, true},
        {"publisher", [&](Notification& n) { n.modalStatusPublisher = subject.eraseToAnyPublisher(); }, true},
        {"updateHandler", [](Notification& n) { n.updateHandler = [](const Notification&) {}; }, true},
        {"wire expiration", [](Notification& n) { n.dxNotification.expiration.reset(); }, true},
        {"wire texts",
         [](Notification& n) {
             // The wire texts may differ because the model's own title is compared instead, and
             // that one stays "Spring sale".
             n.dxNotification.title = {{{"de", "Verkauf"}}, "Sale"};
         },
         true},
        {"wire action", [](Notification& n) { n.dxNotification.action = linkTo("https://example.com/x"); }, true},
        {"wire timestamp and image",
         [](Notification& n) {
             // The same two fields on the notification itself do break equality, as the timestamp
             // and image rows above show; only the copies in the record are ignored.
             n.dxNotification.timestamp = Date();
             n.dxNotification.image = predefined(NotificationImageInternalReference::legal);
         },
         true},
    };
    const Notification base = sample();
    EXPECT_TRUE(base == sample());
    for (const Row& row : rows) {
        Notification changed = sample();
        row.apply(changed);
        // Both directions are checked so that the comparison cannot depend on which operand is on
        // the left.
        EXPECT_EQ(base == changed, row.equal) << row.change;
        EXPECT_EQ(changed == base, row.equal) << row.change << ", reversed";
    }
}

TEST(NotificationImageReference, EqualityComparesKindsAndEveryCustomURL) {
    struct Row {
        const char* name;
        Image a;
        Image b;
        bool equal;
    };
    const Row rows[] = {
        {"same built-in", predefined(NotificationImageInternalReference::legal),
         predefined(NotificationImageInternalReference::legal), true},
        {"other built-in", predefined(NotificationImageInternalReference::legal),
         predefined(NotificationImageInternalReference::generic), false},
        {"same custom", custom("https://a/i.png", "https://a/t.png"), custom("https://a/i.png", "https://a/t.png"),
         true},
        {"custom without teaser icon", custom("https://a/i.png", std::nullopt), custom("https://a/i.png", std::nullopt),
         true},
        {"teaser icon on one side only", custom("https://a/i.png", "https://a/t.png"),
         custom("https://a/i.png", std::nullopt), false},
        {"other teaser icon", custom("https://a/i.png", "https://a/t.png"),
         custom("https://a/i.png", "https://a/u.png"), false},
        {"other icon", custom("https://a/i.png", std::nullopt), custom("https://a/j.png", std::nullopt), false},
        {"icon with trailing slash", custom("https://a/i", std::nullopt), custom("https://a/i/", std::nullopt), false},
        {"fallback against custom", predefined(NotificationImageInternalReference::fallback),
         custom("https://a/fallback", std::nullopt), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.name;
        EXPECT_EQ(row.b == row.a, row.equal) << row.name << ", reversed";
    }
}

TEST(NotificationImageInternalReference, NamesItsAssetsAndAcceptsOnlyExactRawValues) {
    using enum NotificationImageInternalReference;
    const std::pair<NotificationImageInternalReference, const char*> cases[] = {
        {legal, "legal"},
        {generic, "generic"},
        {sale, "sale"},
        {promo, "promo"},
        {messageCloudRegular, "messageCloudRegular"},
        {messageCloudHeart, "messageCloudHeart"},
        {fallback, "fallback"},
    };
    for (const auto& [image, name] : cases) {
        EXPECT_EQ(fromRawValue<NotificationImageInternalReference>(name), image);
        EXPECT_EQ(iconName(image), name);
        // The teaser asset is the raw value plus a suffix, so sale gives "sale_teaser".
        EXPECT_EQ(teaserIconName(image), std::string(name) + "_teaser");
    }
    // "legal_teaser" is a valid asset name but not a raw value, so it must not parse back into an
    // image.
    for (const char* text : {"Fallback", "LEGAL", "legal_teaser", ""}) {
        EXPECT_EQ(fromRawValue<NotificationImageInternalReference>(text), std::nullopt) << text;
    }
    // Presentations use lower case here, unlike the analytics click source, whose raw value is
    // "Teaser".
    EXPECT_EQ(fromRawValue<NotificationPresentation>("Teaser"), std::nullopt);
    EXPECT_EQ(fromRawValue<NotificationPresentation>("teaser"), NotificationPresentation::teaser);
}

TEST(NotificationExpiry, ExpiresOnlyStrictlyAfterItsExpirationReadAtEachCall) {
    const Date expiration = Date::fromTimeIntervalSince1970(1'800'000'000);
    // The clock lambda captures this variable by reference, so assigning to it moves time for a
    // test that already exists.
    Date now = expiration.addingTimeInterval(-60);
    DXNotification record{.id = "n1",
                          .title = {},
                          .message = {},
                          .timestamp = Date(),
                          .image = predefined(NotificationImageInternalReference::generic),
                          .presentations = {}};
    record.expiration = expiration;
    const auto isExpired = Notification::expiryTest(record, [&] { return now; });

    EXPECT_FALSE(isExpired());
    now = expiration;
    EXPECT_FALSE(isExpired()) << "at the exact instant";
    // One millisecond past the expiration is enough, while the exact instant above still counts as
    // valid: the comparison is strictly greater.
    now = expiration.addingTimeInterval(0.001);
    EXPECT_TRUE(isExpired());

    // A new expiry test is built from the changed record; the earlier one is not called again.
    record.expiration.reset();
    EXPECT_FALSE(Notification::expiryTest(record, [&] { return now; })()) << "no expiration never expires";
}

TEST(ModalPayload, ReloadRunsOnTheMainThreadOnlyWhileTheProviderLives) {
    struct Provider {
        int reloads = 0;
        void reloadIfNeeded() { ++reloads; }
    };
    auto& mainLoop = Platform::Concurrency::MainRunLoop::main();
    // Drains work left by earlier tests, so that the count checked at the end covers only the
    // reload queued here.
    mainLoop.runUntilIdle();
    auto provider = std::make_shared<Provider>();
    const ModalPayload payload = ModalPayload::reloading(NotificationModalStatus::loading(), std::weak_ptr(provider));
    EXPECT_EQ(payload.status, NotificationModalStatus::loading());
    // The payload is still alive at this point, so a count of 1 shows that it does not own the
    // provider.
    EXPECT_EQ(provider.use_count(), 1) << "held weakly";

    payload.reloadIfNeeded();
    EXPECT_EQ(provider->reloads, 0) << "queued for the main thread, not run in the call";
    mainLoop.runUntilIdle();
    EXPECT_EQ(provider->reloads, 1);

    payload.reloadIfNeeded();
    // Drops the last owner after the reload is queued but before it runs. The block still executes
    // and is counted as 1, but has no provider left to call.
    provider.reset();
    EXPECT_EQ(mainLoop.runUntilIdle(), 1U) << "the queued reload runs and finds the provider gone";
}

} // namespace
} // namespace NoticeBoardUI
