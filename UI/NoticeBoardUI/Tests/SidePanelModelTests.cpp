#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/SidePanel/NotificationCardModel.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/NotificationTimestamp.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/NotificationsSidePanelModel.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/SidePanelLayout.hpp>

#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>
#include <NoticeBoardUI/Testing/ScopedLocale.hpp>

#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Publishers/ImmediateScheduler.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using NoticeBoardUI::TestSupport::NoOpener;
using NoticeBoardUI::TestSupport::Tracker;
using NoticeBoardUI::TestSupport::TrackerOperation;
using namespace NoticeBoardUI;
using Platform::Foundation::Calendar;
using Platform::Foundation::Date;
using Platform::Foundation::URL;

Notification panelNotice(const std::string& id, bool isRead = false) {
    const NotificationImageReference image{
        NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::promo)};
    DXNotification record{.id = id,
                          .title = {{{"en", "Title " + id}}, std::nullopt},
                          .message = {{{"en", "Message " + id}}, std::nullopt},
                          .timestamp = Date(0),
                          .image = image,
                          .presentations = {NotificationPresentation::teaser}};
    Notification value{.id = id,
                       .title = "Title " + id,
                       .message = "Message " + id,
                       .timestamp = Date(0),
                       .image = image,
                       .presentations = {NotificationPresentation::teaser},
                       .dxNotification = std::move(record)};
    value.isRead = isRead;
    return value;
}

NotificationModalContent readyContent() {
    return NotificationModalContent{"Title",
                                    std::nullopt,
                                    std::nullopt,
                                    NotificationModalContentType::remote(*URL::parse("https://example.com/tour")),
                                    URL::fileURL("/store/icon.png", false),
                                    Platform::ModalVideo::ModalVideoFormat::none()};
}

// Days from a fixed afternoon in one zone, so that day boundaries do not depend on the machine.
TEST(NotificationTimestamp, GivesTheRelativeFormsOfTheEnglishTable) {
    NoticeBoardUI::Testing::ScopedLocale english("en_US.UTF-8");
    const Calendar calendar("Europe/Berlin");
    const Date now = *Date::fromISO8601("2026-06-15T13:00:00Z");
    constexpr double day = 86400;
    const struct {
        const char* name;
        Date date;
        const char* expected;
    } cases[] = {
        {"earlier today", now.addingTimeInterval(-3 * 3600), "Today"},
        {"yesterday", now.addingTimeInterval(-day), "Yesterday"},
        {"3 days", now.addingTimeInterval(-3 * day), "3d ago"},
        {"13 days", now.addingTimeInterval(-13 * day), "1w ago"},
        {"29 days", now.addingTimeInterval(-29 * day), "4w ago"},
        {"45 days", now.addingTimeInterval(-45 * day), "1mo ago"},
        {"400 days", now.addingTimeInterval(-400 * day), "1y ago"},
        {"7 days", now.addingTimeInterval(-7 * day), "1w ago"},
        {"800 days", now.addingTimeInterval(-800 * day), "2y ago"},
        {"future, not today", now.addingTimeInterval(3 * day), "0d ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timestampText(c.date, now, calendar), c.expected) << c.name;
    }
}

TEST(NotificationCardConfiguration, ChangesTextsOnlyForANewIDAndTheLookForANewIDOrReadFlag) {
    NotificationCardConfiguration configuration;
    EXPECT_EQ(configuration.lastConfiguredIsRead(), std::nullopt);
    const struct {
        Notification notification;
        CardConfigurationSteps expected;
    } steps[] = {
        {panelNotice("a"), {.setsTexts = true, .configuresIconAndLook = true}},
        // Same id twice: nothing but the action button.
        {panelNotice("a"), {.setsTexts = false, .configuresIconAndLook = false}},
        // Read flag flips: icon and look, texts stay.
        {panelNotice("a", true), {.setsTexts = false, .configuresIconAndLook = true}},
        {panelNotice("a", false), {.setsTexts = false, .configuresIconAndLook = true}},
        {panelNotice("b", false), {.setsTexts = true, .configuresIconAndLook = true}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(configuration.configure(step.notification), step.expected)
            << step.notification.id << " read " << step.notification.isRead;
        EXPECT_EQ(configuration.lastConfiguredID(), step.notification.id);
        EXPECT_EQ(configuration.lastConfiguredIsRead(), step.notification.isRead);
    }
    EXPECT_TRUE(configuration.showAsRead());
    EXPECT_FALSE(configuration.showAsRead());
    // Read already: the next read configuration changes no look.
    EXPECT_FALSE(configuration.configure(panelNotice("b", true)).configuresIconAndLook);
}

TEST(NotificationCardModel, ActionButtonByKindAndModalStatus) {
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    const auto withAction = [&files](std::optional<URL> deeplink, std::optional<URL> modal, bool title = true) {
        Notification n = panelNotice("a");
        if (title) {
            n.actionButtonTitle = "Open";
        }
        n.action = NotificationAction(NotificationActionReference{{}, std::move(deeplink), std::move(modal)}, files,
                                      std::make_shared<NoOpener>(), nullptr, "a", URL::fileURL("/store", true));
        return n;
    };
    auto modal = withAction(std::nullopt, URL::parse("https://example.com/modal.zip"));
    auto modalWithStatus = modal;
    modalWithStatus.modalStatusPublisher =
        Platform::Publishers::Just(ModalPayload{NotificationModalStatus::idle(), nullptr}).eraseToAnyPublisher();
    const struct {
        const char* name;
        Notification notification;
        CardActionButton expected;
    } cases[] = {
        {"link", withAction(URL::parse("https://example.com"), std::nullopt), {true, "Open", true, false}},
        {"deeplink", withAction(URL::parse("app://settings"), std::nullopt), {true, "Open", false, false}},
        {"modal without status", modal, {true, "Open", false, false}},
        {"modal with status", modalWithStatus, {true, "Open", false, true}},
        {"no title", withAction(URL::parse("https://example.com"), std::nullopt, false), {}},
        {"no action", panelNotice("a"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardActionButton(c.notification), c.expected) << c.name;
    }

    const struct {
        NotificationModalStatus status;
        CardActionButtonActivity expected;
    } statuses[] = {
        {NotificationModalStatus::idle(), {.isBusy = true, .isEnabled = true}},
        {NotificationModalStatus::loading(), {.isBusy = true, .isEnabled = true}},
        {NotificationModalStatus::ready(readyContent()), {.isBusy = false, .isEnabled = true}},
        {NotificationModalStatus::failed(), {.isBusy = false, .isEnabled = false}},
    };
    for (const auto& s : statuses) {
        EXPECT_EQ(cardActionButtonActivity(s.status), s.expected);
    }
}

TEST(NotificationCardModel, LooksByReadFlagAndHover) {
    using Platform::ViewKit::Color;
    using Platform::ViewKit::ColorPalette;
    const auto white = [](double alpha) { return Color{255, 255, 255, alpha}; };
    const Color black{0, 0, 0, 0.08};
    const struct {
        bool isRead;
        bool isHovered;
        CardLook expected;
    } cases[] = {
        {true, false, {{black, black, black}, 0, {white(0.08), white(0)}, ColorPalette::white0_90()}},
        {true, true, {{black, black, black}, 1, {white(0.08), white(0)}, ColorPalette::white0_90()}},
        {false,
         true,
         {{white(0.18), white(0.12), white(0.06)}, 1, {white(0.1), white(0.05)}, ColorPalette::Text::primaryOnDark()}},
        {false,
         false,
         {{white(0.12), white(0.095), white(0.07)}, 0, {white(0.1), white(0.05)}, ColorPalette::Text::primaryOnDark()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardLook(c.isRead, c.isHovered), c.expected) << "read " << c.isRead << " hovered " << c.isHovered;
    }
}

TEST(NotificationCardModel, HoverCountsOverTheCardOrTheOverhangingCloseButtonWhileVisible) {
    const Platform::Views::Rect bounds{14, 8, 332, 100};
    const Platform::Views::Rect close{6, 6, 20, 20};
    EXPECT_TRUE(isCardHovered(true, {100, 50}, bounds, close));
    EXPECT_TRUE(isCardHovered(true, {8, 7}, bounds, close));
    EXPECT_FALSE(isCardHovered(true, {2, 50}, bounds, close));
    EXPECT_FALSE(isCardHovered(false, {100, 50}, bounds, close));
}

TEST(SidePanelLayout, SectionVisibilityAndAnchorsForTheFourListKinds) {
    const struct {
        bool hasUnread;
        bool hasRead;
        SidePanelSectionVisibility visibility;
        SidePanelAnchor heading;
        SidePanelAnchor bottom;
    } cases[] = {
        {false,
         false,
         {false, false, false, false, true},
         SidePanelAnchor::completelyEmptyView,
         SidePanelAnchor::completelyEmptyView},
        {false,
         true,
         {false, true, true, true, false},
         SidePanelAnchor::readSectionEmptyView,
         SidePanelAnchor::readSection},
        {true,
         false,
         {true, false, false, false, false},
         SidePanelAnchor::unreadSection,
         SidePanelAnchor::unreadSection},
        {true, true, {true, false, true, true, false}, SidePanelAnchor::unreadSection, SidePanelAnchor::readSection},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sidePanelSectionVisibility(c.hasUnread, c.hasRead), c.visibility) << c.hasUnread << c.hasRead;
        EXPECT_EQ(readSectionTitleAnchor(c.hasUnread, c.hasRead), c.heading) << c.hasUnread << c.hasRead;
        EXPECT_EQ(contentBottomAnchor(c.hasUnread, c.hasRead), c.bottom) << c.hasUnread << c.hasRead;
    }
}

TEST(SidePanelLayout, VisibilityChangesOnlyWhenTheViewIsNotAlreadyThere) {
    using enum SidePanelVisibilityChange;
    const struct {
        bool isHidden;
        double alpha;
        bool visible;
        SidePanelVisibilityChange expected;
    } cases[] = {
        {true, 1, false, none},   {false, 1, true, none},       {true, 1, true, fadeIn},
        {false, 0, true, fadeIn}, {false, 0.5, false, fadeOut}, {false, 0, false, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sidePanelVisibilityChange(c.isHidden, c.alpha, c.visible), c.expected)
            << c.isHidden << " " << c.alpha << " " << c.visible;
    }
}

TEST(SidePanelLayout, HeightAndClosedOffset) {
    EXPECT_EQ(sidePanelHeight(true, 100, 44), 296);
    EXPECT_EQ(sidePanelHeight(false, 800, 0), 800 - 56 - 12);
    EXPECT_EQ(sidePanelHeight(false, std::nullopt, 500), 500 - 12);
    EXPECT_EQ(sidePanelHeight(false, 68, 0), std::nullopt);
    EXPECT_EQ(sidePanelHeight(false, 60, 0), std::nullopt);
    EXPECT_EQ(sidePanelClosedOffset(364, 100), 364 + 12 + 4);
    EXPECT_EQ(sidePanelClosedOffset(0, 364), 364 + 12 + 4);
}

/// Records what the panel is asked to do; fades are finished by the test.
struct RecordingSurface final : SidePanelSurface {
    struct FakeCard final : SidePanelCard {
        std::vector<std::string> configured;
        int showAsReadCalls = 0;
        bool animating = false;
        std::function<void()> onAction;
        std::function<void()> onDismiss;

        void configure(const Notification& notification) override {
            configured.push_back(notification.id + (notification.isRead ? ":read" : ""));
        }
        void showAsRead() override { ++showAsReadCalls; }
        [[nodiscard]] bool isBeingAnimated() const override { return animating; }
        void setHandlers(std::function<void()> action, std::function<void()> dismiss) override {
            onAction = std::move(action);
            onDismiss = std::move(dismiss);
        }
    };

    std::vector<std::shared_ptr<FakeCard>> made;
    std::vector<Card> unread;
    std::vector<Card> read;
    std::vector<std::pair<bool, bool>> sections;
    std::vector<bool> scrollable;
    std::vector<bool> heightUpdates;
    std::vector<std::string> calls;
    /// Completions of moves and removals, finished by the test.
    std::vector<std::pair<std::shared_ptr<FakeCard>, std::function<void()>>> fades;

    Card makeCard() override {
        made.push_back(std::make_shared<FakeCard>());
        return made.back();
    }
    void setContentScrollable(bool value) override { scrollable.push_back(value); }
    void updatePanelHeight(bool animated) override { heightUpdates.push_back(animated); }
    void setSections(const std::vector<Card>& u, const std::vector<Card>& r) override {
        unread = u;
        read = r;
    }
    void updateSections(bool hasUnread, bool hasRead) override { sections.emplace_back(hasUnread, hasRead); }
    void moveCardToReadSection(const Card& card, std::function<void()> completion) override {
        calls.push_back("move");
        auto fake = std::static_pointer_cast<FakeCard>(card);
        fake->animating = true;
        fades.emplace_back(fake, std::move(completion));
    }
    void removeCard(const Card& card, std::function<void()> completion) override {
        calls.push_back("remove");
        auto fake = std::static_pointer_cast<FakeCard>(card);
        fake->animating = true;
        fades.emplace_back(fake, std::move(completion));
    }
    void setOutsideClickMonitorInstalled(bool installed) override {
        calls.push_back(installed ? "monitor on" : "monitor off");
    }
    void applyPanelVisibility(bool open, bool animated) override {
        calls.push_back(std::string(open ? "slide in" : "slide out") + (animated ? " animated" : ""));
    }

    /// Ends the fade of `index` as the panel view does: the flag first, then the completion.
    void finishFade(std::size_t index) {
        auto [card, completion] = fades.at(index);
        card->animating = false;
        completion();
    }
    [[nodiscard]] SidePanelCard* cardOf(const NotificationsSidePanelModel& model, const std::string& id) const {
        return model.cardsByID().at(id).get();
    }
};

struct SidePanelModelTest : ::testing::Test {
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    RecordingSurface surface;
    std::shared_ptr<NotificationsSidePanelModel> model = NotificationsSidePanelModel::create(tracker);
    Platform::Publishers::PassthroughSubject<std::vector<Notification>> lists;

    SidePanelModelTest() {
        model->attach(surface);
        model->bind(lists.eraseToAnyPublisher(), Platform::Publishers::ImmediateScheduler::shared());
    }

    [[nodiscard]] std::vector<SidePanelCard*> ids(const std::vector<SidePanelSurface::Card>& cards) const {
        std::vector<SidePanelCard*> result;
        for (const auto& card : cards) {
            result.push_back(card.get());
        }
        return result;
    }
    [[nodiscard]] SidePanelCard* card(const std::string& id) const { return surface.cardOf(*model, id); }
    [[nodiscard]] RecordingSurface::FakeCard& fake(const std::string& id) const {
        return static_cast<RecordingSurface::FakeCard&>(*model->cardsByID().at(id));
    }
};

TEST_F(SidePanelModelTest, EmptyAllReadAndNoReadLists) {
    lists.send(std::vector<Notification>{});
    EXPECT_TRUE(model->isPanelContentEmpty());
    EXPECT_EQ(surface.scrollable, std::vector<bool>{false});
    EXPECT_EQ(surface.sections.back(), std::pair(false, false));
    EXPECT_EQ(surface.heightUpdates, std::vector<bool>{false});

    lists.send({panelNotice("a", true), panelNotice("b", true)});
    EXPECT_FALSE(model->isPanelContentEmpty());
    EXPECT_EQ(surface.scrollable.back(), true);
    EXPECT_EQ(surface.sections.back(), std::pair(false, true));
    EXPECT_EQ(ids(surface.read), (std::vector{card("a"), card("b")}));
    EXPECT_TRUE(surface.unread.empty());

    lists.send({panelNotice("c"), panelNotice("a")});
    EXPECT_EQ(surface.sections.back(), std::pair(true, false));
    EXPECT_EQ(ids(surface.unread), (std::vector{card("c"), card("a")}));
    EXPECT_TRUE(surface.read.empty());
}

TEST_F(SidePanelModelTest, KeepsCardsByIDMovesThemByReadFlagAndDropsVanishedOnes) {
    lists.send({panelNotice("a"), panelNotice("b"), panelNotice("c")});
    auto* a = card("a");
    auto* b = card("b");
    EXPECT_EQ(surface.made.size(), 3U);
    lists.send({panelNotice("b", true), panelNotice("a")});
    EXPECT_EQ(surface.made.size(), 3U);
    EXPECT_EQ(card("a"), a);
    EXPECT_EQ(card("b"), b);
    EXPECT_FALSE(model->cardsByID().contains("c"));
    EXPECT_EQ(ids(surface.unread), std::vector{a});
    EXPECT_EQ(ids(surface.read), std::vector{b});
    EXPECT_EQ(fake("b").configured, (std::vector<std::string>{"b", "b:read"}));
}

TEST_F(SidePanelModelTest, ListsDuringAnAnimationWaitForItsEndAndOnlyTheLastIsApplied) {
    lists.send({panelNotice("a"), panelNotice("b")});
    fake("a").onAction();
    ASSERT_EQ(surface.fades.size(), 1U);
    const auto applied = surface.sections.size();
    lists.send({panelNotice("a", true), panelNotice("b"), panelNotice("x")});
    lists.send({panelNotice("a", true), panelNotice("b"), panelNotice("y")});
    EXPECT_EQ(surface.sections.size(), applied);
    EXPECT_TRUE(model->hasPendingUpdate());
    // Kept for analytics even while put off.
    EXPECT_EQ(model->notificationsForAnalytics().back().id, "y");

    surface.finishFade(0);
    EXPECT_FALSE(model->hasPendingUpdate());
    EXPECT_TRUE(model->cardsByID().contains("y"));
    EXPECT_FALSE(model->cardsByID().contains("x"));
}

TEST_F(SidePanelModelTest, AListPutOffAgainWhileASecondCardAnimatesIsAppliedWhenThatCardFinishes) {
    lists.send({panelNotice("a"), panelNotice("b"), panelNotice("c")});
    fake("a").onAction();
    fake("b").onDismiss();
    ASSERT_EQ(surface.fades.size(), 2U);
    lists.send({panelNotice("a", true), panelNotice("c")});

    surface.finishFade(0);
    EXPECT_TRUE(model->hasPendingUpdate());
    EXPECT_TRUE(model->cardsByID().contains("b"));

    surface.finishFade(1);
    EXPECT_FALSE(model->hasPendingUpdate());
    EXPECT_FALSE(model->cardsByID().contains("b"));
    EXPECT_EQ(surface.sections.back(), std::pair(true, true));
}

TEST_F(SidePanelModelTest, CardClicksReportTheirPositionAndAnimate) {
    lists.send({panelNotice("r", true), panelNotice("u1"), panelNotice("u2")});
    fake("u2").onAction();
    fake("r").onDismiss();
    EXPECT_EQ(fake("u2").showAsReadCalls, 1);
    EXPECT_EQ(surface.calls, (std::vector<std::string>{"move", "remove"}));
    ASSERT_EQ(tracker->calls.size(), 2U);
    EXPECT_EQ(tracker->calls[0], (Tracker::Call{.operation = TrackerOperation::trackActionButtonClick,
                                                .notificationIDs = {"u2"},
                                                .source = NotificationsAnalyticsClickSource::card,
                                                .position = 2}));
    // Unread ones first: the read card is third.
    EXPECT_EQ(tracker->calls[1], (Tracker::Call{.operation = TrackerOperation::trackClickClose,
                                                .notificationIDs = {"r"},
                                                .source = NotificationsAnalyticsClickSource::card,
                                                .position = 3}));
}

TEST_F(SidePanelModelTest, ACardWhoseNotificationLeftTheLastListHasNoPosition) {
    lists.send({panelNotice("a"), panelNotice("b")});
    fake("a").onAction();
    // Put off while "a" fades, yet kept for analytics.
    lists.send({panelNotice("a", true)});
    fake("b").onDismiss();
    ASSERT_EQ(tracker->calls.size(), 2U);
    EXPECT_EQ(tracker->calls[1].operation, TrackerOperation::trackClickClose);
    EXPECT_EQ(tracker->calls[1].position, std::nullopt);
}

TEST_F(SidePanelModelTest, TheActionOfAModalNotificationClosesTheOpenPanel) {
    auto modal = panelNotice("m");
    modal.presentations = {NotificationPresentation::modal};
    lists.send({modal, panelNotice("t")});
    std::vector<bool> states;
    auto subscription = model->isSidePanelOpenPublisher().sink([&states](bool open) { states.push_back(open); });

    model->togglePanelVisibility();
    EXPECT_TRUE(model->isSidePanelOpen());
    fake("t").onAction();
    EXPECT_TRUE(model->isSidePanelOpen());
    fake("m").onAction();
    EXPECT_FALSE(model->isSidePanelOpen());
    EXPECT_EQ(states, (std::vector{false, true, false}));
    EXPECT_EQ(surface.calls, (std::vector<std::string>{"monitor on", "slide in animated", "move", "move", "monitor off",
                                                       "slide out animated"}));
    EXPECT_EQ(tracker->calls.front(),
              (Tracker::Call{.operation = TrackerOperation::trackOpen, .notificationIDs = {"m", "t"}}));
}

TEST_F(SidePanelModelTest, HeightFollowsTheListAnimatedWhileOpen) {
    lists.send({panelNotice("a")});
    model->togglePanelVisibility();
    lists.send(std::vector<Notification>{});
    EXPECT_EQ(surface.heightUpdates, (std::vector{false, true}));
    EXPECT_TRUE(model->isPanelContentEmpty());
}

} // namespace
