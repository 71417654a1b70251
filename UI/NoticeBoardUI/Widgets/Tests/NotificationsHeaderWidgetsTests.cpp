#include <NoticeBoardUI/Common/Sources/Header/Teaser/Widgets/NotificationsHeaderTeaserView.hpp>
#include <NoticeBoardUI/Common/Sources/Header/Widgets/NotificationsHeaderViewController.hpp>

#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>

#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Publishers/ImmediateScheduler.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Platform::Foundation::Date;
using Platform::ViewKit::NiblessView;
using Platform::Views::OffscreenApplication;
using Platform::Views::Size;
using State = TeaserState;

Notification notice(const std::string& id, const std::string& title, bool isRead = false) {
    const NotificationImageReference image{
        NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::promo)};
    DXNotification record{.id = id,
                          .title = {{{"en", title}}, std::nullopt},
                          .message = {{{"en", "A message"}}, std::nullopt},
                          .timestamp = Date(1),
                          .image = image,
                          .presentations = {NotificationPresentation::teaser}};
    Notification value{.id = id,
                       .title = title,
                       .message = "Large files you have not opened for a year take up 12 GB. Review them in a minute.",
                       .timestamp = Date(1),
                       .image = image,
                       .presentations = {NotificationPresentation::teaser},
                       .dxNotification = std::move(record)};
    value.isRead = isRead;
    return value;
}

/// Runs every transition to its end, the animation clock driven by the test; completions may start new ones.
void finishAnimations(NotificationsHeaderTeaserView& teaser) {
    for (int round = 0; round < 10; ++round) {
        bool any = false;
        for (auto* animation : teaser.animationDriver().findChildren<QVariantAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running) {
                any = true;
                animation->setCurrentTime(animation->totalDuration());
            }
        }
        if (!any) {
            return;
        }
    }
}

struct TeaserInWindow {
    QWidget window;
    NotificationsHeaderTeaserView* teaser;
    std::vector<Size> footprints;
    int exits = 0;
    int finished = 0;

    TeaserInWindow() : teaser(NiblessView::create<NotificationsHeaderTeaserView>().release()) {
        window.resize(480, 360);
        teaser->setParent(&window);
        teaser->setState(State::hidden);
        teaser->move(400, 20);
        teaser->onWindowFootprintChanged = [this](Size size) { footprints.push_back(size); };
        teaser->onMouseExited = [this] { ++exits; };
        teaser->onTransitionFinished = [this] { ++finished; };
        OffscreenApplication::show(window);
    }

    void expectGeometryOf(State state) const {
        const auto metrics = layoutMetrics(state, teaser->textMeasures());
        EXPECT_EQ(teaser->state(), state);
        EXPECT_FALSE(teaser->isHoverLocked());
        EXPECT_EQ(teaser->cardFrame().size(),
                  QSize(static_cast<int>(metrics.cardWidth), static_cast<int>(metrics.cardHeight)));
        EXPECT_EQ(teaser->size(), teaser->cardFrame().size() + QSize(NotificationsHeaderTeaserView::overhangLeft,
                                                                     NotificationsHeaderTeaserView::overhangTop));
        EXPECT_DOUBLE_EQ(NotificationsHeaderTeaserView::presentedOpacity(*teaser), metrics.teaserAlpha);
        EXPECT_DOUBLE_EQ(NotificationsHeaderTeaserView::presentedOpacity(teaser->descriptionLabel()),
                         metrics.detailsAlpha);
        EXPECT_DOUBLE_EQ(NotificationsHeaderTeaserView::presentedOpacity(teaser->footerView()), metrics.detailsAlpha);
        EXPECT_DOUBLE_EQ(teaser->closeButtonContainer().opacity(), metrics.detailsAlpha);
    }
};

TEST(NotificationsHeaderTeaserView, MovesThroughItsStatesWithTheGeometryOfTheMetrics) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    fixture.expectGeometryOf(State::hidden);

    teaser.update(notice("a", "Free up space"), nullptr);
    EXPECT_TRUE(teaser.isHoverLocked());
    EXPECT_EQ(teaser.titleLabel().stringValue(), "Free up space");
    finishAnimations(teaser);
    fixture.expectGeometryOf(State::collapsed);
    const auto collapsed = teaser.windowFootprint(std::vector{State::collapsed});
    EXPECT_EQ(collapsed, (Size{262, 68}));
    EXPECT_EQ(fixture.footprints, (std::vector<Size>{collapsed, collapsed}));
    // The trailing edge stays where it was.
    EXPECT_EQ(teaser.geometry().right(), 400 + NotificationsHeaderTeaserView::overhangLeft + 44 - 1);

    teaser.setState(State::expanded);
    finishAnimations(teaser);
    fixture.expectGeometryOf(State::expanded);
    EXPECT_EQ(fixture.footprints.back(), (Size{406, 306}));

    teaser.setState(State::hidden);
    finishAnimations(teaser);
    fixture.expectGeometryOf(State::hidden);
    EXPECT_EQ(fixture.footprints.back(), (Size{68, 68}));

    // The current state again: the completion at once and nothing reported.
    const auto reports = fixture.footprints.size();
    bool completed = false;
    teaser.setState(State::hidden, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(fixture.footprints.size(), reports);
}

TEST(NotificationsHeaderTeaserView, LeavingTheWindowMidTransitionDropsTheCompletionAndUnlocksHover) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    teaser.update(notice("a", "Free up space"), nullptr);
    finishAnimations(teaser);
    int completions = 0;
    teaser.setState(State::expanded, [&] { ++completions; });
    ASSERT_TRUE(teaser.isHoverLocked());
    fixture.window.hide();
    EXPECT_FALSE(teaser.isHoverLocked());
    finishAnimations(teaser);
    EXPECT_EQ(completions, 0);
}

TEST(NotificationsHeaderTeaserView, APointerMovingOntoTheOverhangingCloseButtonIsNoExit) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    teaser.update(notice("a", "Free up space"), nullptr);
    finishAnimations(teaser);
    auto& close = teaser.closeButtonContainer();
    ASSERT_FALSE(teaser.cardFrame().contains(close.geometry().topLeft()));

    QCursor::setPos(teaser.mapToGlobal(close.geometry().topLeft() + QPoint(2, 2)));
    OffscreenApplication::hoverLeave(teaser);
    EXPECT_EQ(fixture.exits, 0);
    EXPECT_TRUE(teaser.isPointerInside());
    QCursor::setPos(teaser.mapToGlobal(QPoint(-40, 200)));
    OffscreenApplication::hoverLeave(teaser);
    EXPECT_EQ(fixture.exits, 1);
    EXPECT_FALSE(teaser.isPointerInside());
}

TEST(NotificationsHeaderTeaserView, ASecondUpdateDuringTheHideEndsCollapsedWithTheSecond) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    teaser.update(notice("a", "First"), nullptr);
    finishAnimations(teaser);
    teaser.update(notice("b", "Second"), nullptr);
    teaser.update(notice("c", "Third"), nullptr);
    EXPECT_EQ(teaser.currentNotification()->id, "c");
    finishAnimations(teaser);
    EXPECT_EQ(teaser.state(), State::collapsed);
    EXPECT_EQ(teaser.titleLabel().stringValue(), "Third");
    // An equal notification changes nothing.
    const auto reports = fixture.footprints.size();
    teaser.update(notice("c", "Third"), nullptr);
    EXPECT_EQ(fixture.footprints.size(), reports);
}

TEST(NotificationsHeaderTeaserView, TheCloseTapReportsAndMarksReadWithoutChangingTheState) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    std::vector<Notification> handled;
    auto shown = notice("a", "Free up space");
    shown.updateHandler = [&](const Notification& notification) { handled.push_back(notification); };
    teaser.update(shown, nullptr);
    finishAnimations(teaser);
    std::vector<std::string> taps;
    teaser.onCloseButtonTap = [&](const Notification& notification) { taps.push_back(notification.id); };
    teaser.closeButtonContainer().setOpacity(1);
    teaser.closeButtonContainer().button().click();
    EXPECT_EQ(taps, std::vector<std::string>{"a"});
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_TRUE(handled[0].isRead);
    EXPECT_FALSE(handled[0].isDismissed);
    EXPECT_EQ(teaser.state(), State::collapsed);
    EXPECT_FALSE(teaser.actionButton().isVisibleTo(&teaser)) << "no action, no button";
}

class RecordingLinkOpener final : public NotificationLinkOpenerType {
public:
    mutable std::vector<std::string> opened;

    [[nodiscard]] bool canOpen(const Platform::Foundation::URL&) const override { return true; }
    bool open(const Platform::Foundation::URL& link) const override {
        opened.push_back(link.absoluteString());
        return true;
    }
};

TEST(NotificationsHeaderTeaserView, TheActionButtonFollowsTheActionAndItsTapReportsPerformsAndMarksRead) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    auto opener = std::make_shared<RecordingLinkOpener>();
    const auto action = [&](std::optional<std::string> link, std::optional<std::string> modal) {
        const auto url = [](const std::optional<std::string>& text) {
            return text ? Platform::Foundation::URL::parse(*text) : std::nullopt;
        };
        return NotificationAction(NotificationActionReference{{{{"en", "Open"}}, std::nullopt}, url(link), url(modal)},
                                  files, opener, nullptr, "a", Platform::Foundation::URL::fileURL("/store", true));
    };

    std::vector<Notification> handled;
    auto linked = notice("a", "Free up space");
    linked.actionButtonTitle = "Review files";
    linked.action = action("https://example.com/review", std::nullopt);
    linked.updateHandler = [&](const Notification& notification) { handled.push_back(notification); };
    teaser.update(linked, nullptr);
    finishAnimations(teaser);
    auto& button = teaser.actionButton();
    EXPECT_TRUE(button.isVisibleTo(&teaser));
    EXPECT_EQ(button.title(), "Review files");
    EXPECT_TRUE(button.image().has_value()) << "a link shows the upward arrow";
    std::vector<std::string> taps;
    teaser.onActionButtonTap = [&](const Notification& notification) { taps.push_back(notification.id); };
    button.performClick();
    EXPECT_EQ(taps, std::vector<std::string>{"a"});
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/review"});
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_TRUE(handled[0].isRead);
    EXPECT_EQ(teaser.state(), State::collapsed);

    // A modal: no arrow; busy while idle or loading, disabled only while failed.
    Platform::Publishers::PassthroughSubject<ModalPayload> statuses;
    auto modal = notice("b", "Watch the tour");
    modal.actionButtonTitle = "Watch";
    modal.action = action(std::nullopt, "https://example.com/tour.zip");
    modal.modalStatusPublisher = statuses.eraseToAnyPublisher();
    teaser.update(modal, nullptr);
    finishAnimations(teaser);
    EXPECT_FALSE(button.image().has_value());
    const struct {
        NotificationModalStatus status;
        bool busy;
        bool enabled;
    } cases[] = {{NotificationModalStatus::idle(), true, true},
                 {NotificationModalStatus::loading(), true, true},
                 {NotificationModalStatus::failed(), false, false},
                 {NotificationModalStatus::idle(), true, true}};
    for (const auto& c : cases) {
        statuses.send(ModalPayload{c.status, nullptr});
        OffscreenApplication::drain();
        EXPECT_EQ(button.isBusy(), c.busy);
        EXPECT_EQ(button.isEnabled(), c.enabled);
    }
}

// Until the hide before a swap ends, the teaser shows the old notification and holds the new one: a tap then acts on
// neither. A window hidden during that hide drops its end; the swap is made when the teaser shows again.
TEST(NotificationsHeaderTeaserView, TextsAndTapsBelongToOneNotificationAcrossASwapCutShortByAHiddenWindow) {
    TeaserInWindow fixture;
    auto& teaser = *fixture.teaser;
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    auto opener = std::make_shared<RecordingLinkOpener>();
    std::vector<std::string> log;
    const auto linked = [&](const std::string& id, const std::string& title) {
        auto notification = notice(id, title);
        notification.actionButtonTitle = "Open";
        notification.action = NotificationAction(
            NotificationActionReference{{}, Platform::Foundation::URL::parse("https://example.com/" + id), {}}, files,
            opener, nullptr, id, Platform::Foundation::URL::fileURL("/store", true));
        notification.updateHandler = [&log](const Notification& changed) { log.push_back("read " + changed.id); };
        return notification;
    };
    teaser.onActionButtonTap = [&log](const Notification& notification) { log.push_back("tap " + notification.id); };
    teaser.onCloseButtonTap = [&log](const Notification& notification) { log.push_back("close " + notification.id); };
    teaser.update(linked("a", "First"), nullptr);
    finishAnimations(teaser);

    teaser.update(linked("b", "Second"), nullptr);
    ASSERT_EQ(teaser.titleLabel().stringValue(), "First");
    teaser.actionButton().performClick();
    teaser.closeButtonContainer().setOpacity(1);
    teaser.closeButtonContainer().button().click();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(opener->opened.empty());

    fixture.window.hide();
    finishAnimations(teaser);
    OffscreenApplication::show(fixture.window);
    finishAnimations(teaser);
    EXPECT_EQ(teaser.state(), State::collapsed);
    EXPECT_EQ(teaser.titleLabel().stringValue(), "Second");
    EXPECT_EQ(teaser.currentNotification()->id, "b");
    teaser.actionButton().performClick();
    EXPECT_EQ(log, (std::vector<std::string>{"tap b", "read b"}));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/b"});
}

TEST(NotificationsHeaderViewController, NamesItsViewsAndShowsTheBadgeOnlyWhileSomethingIsUnread) {
    Platform::Publishers::PassthroughSubject<std::vector<Notification>> lists;
    Platform::Publishers::PassthroughSubject<bool> panel;
    int bellActions = 0;
    NotificationsHeaderViewController controller(
        lists.eraseToAnyPublisher(), panel.eraseToAnyPublisher(),
        std::make_shared<Testing::RecordingNotificationsAnalyticsTracker>(), [&] { ++bellActions; }, nullptr,
        Platform::Publishers::ImmediateScheduler::shared());
    auto& root = controller.view();
    root.resize(NotificationsHeaderViewController::preferredWindowContentSize.width,
                NotificationsHeaderViewController::preferredWindowContentSize.height);
    EXPECT_EQ(controller.windowFootprint(), (Size{68, 68}));
    EXPECT_EQ(controller.bellButtonView().badgeAnimationCount(), 1) << "the first build shrinks the badge once";
    EXPECT_EQ(controller.bellButtonView().size(), QSize(40, 40));
    EXPECT_EQ(controller.bellButtonView().button().geometry(), QRect(4, 4, 32, 32));
    EXPECT_EQ(controller.bellButtonView().badge().geometry(), QRect(26, 3, 12, 12));
    // The bell stands on the teaser's slot.
    const auto& slot = controller.teaserView().embeddedButtonSlotView();
    OffscreenApplication::show(root);
    EXPECT_EQ(QRectF(controller.bellButtonView().geometry()).center(),
              QRectF(slot.geometry().translated(controller.teaserView().pos())).center());
    EXPECT_EQ(controller.teaserView().geometry().right() + 1,
              root.width() - NotificationsHeaderViewController::windowContentMargin);

    EXPECT_NE(OffscreenApplication::findByIdentifier(root, "NotificationCenter.bellButton"), nullptr);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(root, "NotificationCenter.bellBadgeView"), nullptr);
    for (const char* identifier :
         {"NotificationCenter.teaserActionButton", "NotificationCenter.teaserImageView",
          "NotificationCenter.teaserTitleLabel", "NotificationCenter.teaserDescriptionLabel"}) {
        EXPECT_NE(OffscreenApplication::findByIdentifier(root, identifier), nullptr) << identifier;
    }

    lists.send({notice("a", "Free up space")});
    EXPECT_TRUE(controller.bellButtonView().isBadgeVisible());
    EXPECT_NE(OffscreenApplication::findByIdentifier(root, "NotificationCenter.bellBadgeView"), nullptr);
    EXPECT_EQ(controller.teaserView().state(), State::collapsed);
    EXPECT_EQ(controller.bellButtonView().badgeAnimationCount(), 2);
    controller.bellButtonView().setBadgeVisible(true);
    EXPECT_EQ(controller.bellButtonView().badgeAnimationCount(), 2) << "no change, no animation";
    lists.send({notice("a", "Free up space", true)});
    EXPECT_EQ(OffscreenApplication::findByIdentifier(root, "NotificationCenter.bellBadgeView"), nullptr);
    EXPECT_EQ(controller.bellButtonView().badgeAnimationCount(), 3);
    EXPECT_EQ(controller.teaserView().state(), State::hidden) << "a read notification is never the teaser";

    panel.send(true);
    EXPECT_EQ(controller.teaserView().state(), State::hidden);
    controller.viewWillDisappear();
    EXPECT_EQ(bellActions, 1);
    OffscreenApplication::click(controller.bellButtonView().button());
    EXPECT_EQ(bellActions, 2);
}

TEST(NotificationsHeaderViewController, TheBellsGlyphStandsOutFromItsTileInEveryStateAndScheme) {
    // Hidden, the bell's tile lies on the window; collapsed and expanded, on the card, dark in both schemes.
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        for (const auto& [state, name] : {std::pair{State::hidden, "hidden"}, std::pair{State::collapsed, "collapsed"},
                                          std::pair{State::expanded, "expanded"}}) {
            SCOPED_TRACE(std::string(scheme == Platform::Views::ColorScheme::dark ? "dark " : "light ") + name);
            OffscreenApplication::setColorScheme(scheme);
            Platform::Publishers::PassthroughSubject<std::vector<Notification>> lists;
            Platform::Publishers::PassthroughSubject<bool> panel;
            NotificationsHeaderViewController controller(
                lists.eraseToAnyPublisher(), panel.eraseToAnyPublisher(),
                std::make_shared<Testing::RecordingNotificationsAnalyticsTracker>(), [] {}, nullptr,
                Platform::Publishers::ImmediateScheduler::shared());
            auto& root = controller.view();
            root.resize(NotificationsHeaderViewController::preferredWindowContentSize.width,
                        NotificationsHeaderViewController::preferredWindowContentSize.height);
            root.setAutoFillBackground(true);
            OffscreenApplication::show(root);
            auto& teaser = controller.teaserView();
            if (state != State::hidden) {
                lists.send({notice("a", "Free up space")});
                finishAnimations(teaser);
            }
            if (state == State::expanded) {
                controller.setTeaserAvailable(false);
                teaser.setState(State::expanded);
                finishAnimations(teaser);
            }
            ASSERT_EQ(teaser.state(), state);
            const QImage image = root.grab().toImage();
            const auto& button = controller.bellButtonView().button();
            const QPoint origin = button.mapTo(&root, QPoint());
            const QColor tile = image.pixelColor(origin + QPoint(3, button.height() / 2));
            double best = 1;
            const QRect glyph = button.imageRect().translated(origin);
            const auto& badge = controller.bellButtonView().badge();
            const QRect dot(badge.mapTo(&root, QPoint()), badge.size());
            for (int y = glyph.top(); y <= glyph.bottom(); ++y) {
                for (int x = glyph.left(); x <= glyph.right(); ++x) {
                    if (dot.contains(x, y)) {
                        continue;
                    }
                    best = std::max(best, RuvoDesignKit::contrastRatio(image.pixelColor(x, y), tile));
                }
            }
            EXPECT_GE(best, RuvoDesignKit::symbolContrast) << tile.name().toStdString();
        }
    }
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
}

} // namespace
